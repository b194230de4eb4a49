// What a file manager shows for a file: the first icon at the size asked,
// or a sheet of a collection's first icons.

#include "EngineHelpers.h"
#include "icons/Png.h"
#include "icons/PngWriter.h"
#include "icons/Thumbnail.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QtEndian>

using namespace fixtures;

namespace {

QByteArray Collection(int icons)
{
    QByteArray bytes;
    for (int i = 0; i < icons; ++i)
        bytes += SolidRecord(qRgb(40 * (i % 6), 200, 100));
    return bytes + Trailer();
}

// The thumbnail's picture, decoded from its PNG file where it is one.
Picture PictureOf(const ThumbnailPicture &thumbnail)
{
    if (thumbnail.png.isEmpty())
        return thumbnail.picture;
    const auto decoded = DecodePng(AsBytes(thumbnail.png));
    return decoded ? *decoded : Picture();
}

} // namespace

TEST(Thumbnail, FirstIconAtTheSizeAskedOrItsOwnSizeOrTheStandardSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto program = [&](const QString &name, std::vector<ResourceImage> images) {
        IconResources resources;
        resources.images = std::move(images);
        std::vector<std::uint16_t> ids;
        for (const ResourceImage &image : resources.images)
            ids.push_back(image.id);
        resources.groups = {{std::nullopt, 1, ids}};
        return ::WriteFile(dir.filePath(name), MakePe(resources));
    };
    const QString withLarge = program("large.exe", {{1, SolidDib(16, 8, 0xFFFF0000)},
                                                    {2, PngBytes(SolidImage(256, 0xFF00FF00))}});
    const QString withMiddle = program("middle.dll", {{1, SolidDib(16, 8, 0xFFFF0000)}, {2, SolidDib(48, 32, 0xFF0000FF)}});
    const QString withSmall = program("small.dll", {{1, SolidDib(16, 8, 0xFFFF0000)}});
    const QString ico = ::WriteFile(dir.filePath("one.ico"), MakeIcoFile({{1, SolidDib(64, 32, 0xFF00FFFF)}}));
    const QString sheet5 = ::WriteFile(dir.filePath("five.ics"), Collection(5));
    const QString sheet12 = ::WriteFile(dir.filePath("twelve.ics"), Collection(12));

    const struct {
        QString file;
        int size;
        QSize expected;
    } cases[] = {
        {withLarge, 128, {128, 128}}, {withLarge, 256, {256, 256}}, {withLarge, 512, {256, 256}},
        {withMiddle, 128, {48, 48}},  {withMiddle, 32, {32, 32}},   {withSmall, 128, {32, 32}},
        {withSmall, 16, {16, 16}},    {ico, 128, {64, 64}},         {sheet5, 128, {96, 64}},
        {sheet12, 128, {96, 96}},     {sheet12, 48, {48, 48}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QFileInfo(test.file).fileName()).arg(test.size).toStdString());
        const auto thumbnail = MakeThumbnail(test.file, test.size);
        ASSERT_TRUE(thumbnail) << thumbnail.error().what.toStdString();
        const Picture picture = PictureOf(*thumbnail);
        EXPECT_EQ(QSize(picture.width(), picture.height()), test.expected);
    }
}

// The first icon that draws: a group whose images are all missing is no
// icon, and an icon whose only image does not decode is passed over for the
// next, as the extractor counts and draws them.
TEST(Thumbnail, FirstIconThatDrawsPastGroupsWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray damagedPng = PngBytes(SolidImage(32, 0xFF0000FF)).left(33) + ChunkBytes("IDAT", "not deflated")
                                  + ChunkBytes("IEND", {});
    IconResources resources;
    resources.images = {{1, damagedPng}, {2, SolidDib(32, 32, 0xFF00FF00)}, {3, SolidDib(32, 32, 0xFFFF0000)}};
    const auto groups = [&](std::vector<ResourceGroup> list) {
        resources.groups = std::move(list);
        static int n = 0;
        return ::WriteFile(dir.filePath(QStringLiteral("%1.dll").arg(++n)), MakePe(resources));
    };
    const struct {
        const char *name;
        QString file;
        QRgb expected;
    } cases[] = {
        {"the first draws", groups({{std::nullopt, 1, {3}}, {std::nullopt, 2, {2}}}), 0xFFFF0000},
        {"missing images, then one that does not decode",
         groups({{std::nullopt, 1, {9}}, {std::nullopt, 2, {1}}, {std::nullopt, 3, {2}}, {std::nullopt, 4, {3}}}),
         0xFF00FF00},
        {"a named group first", groups({{QStringLiteral("FIRST"), 0, {3}}, {std::nullopt, 1, {2}}}), 0xFFFF0000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto thumbnail = MakeThumbnail(c.file, 32);
        ASSERT_TRUE(thumbnail) << thumbnail.error().what.toStdString();
        const Picture picture = PictureOf(*thumbnail);
        ASSERT_EQ(picture.width(), 32);
        EXPECT_EQ(picture.row(16)[16], Argb(c.expected));
    }
    const QString none = groups({{std::nullopt, 1, {9}}, {std::nullopt, 2, {1}}});
    const auto thumbnail = MakeThumbnail(none, 32);
    ASSERT_FALSE(thumbnail);
    EXPECT_TRUE(thumbnail.error().what.contains("PNG")) << thumbnail.error().what.toStdString();
}

TEST(Thumbnail, NoneForFilesWithoutIcons)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cases[] = {
        ::WriteFile(dir.filePath("notes.txt"), "just text"),
        ::WriteFile(dir.filePath("empty.ics"), Trailer()),
        ::WriteFile(dir.filePath("noicons.dll"), MakePe({})),
        dir.filePath("missing.exe"),
    };
    for (const QString &file : cases) {
        const auto thumbnail = MakeThumbnail(file);
        EXPECT_FALSE(thumbnail) << file.toStdString();
        if (!thumbnail) {
            EXPECT_FALSE(thumbnail.error().what.isEmpty()) << file.toStdString();
        }
    }
}

// The chunks of a PNG file, whole (length, type, data, CRC), in order.
QList<QByteArray> ChunksOf(const QByteArray &png)
{
    QList<QByteArray> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype whole = qFromBigEndian<quint32>(png.constData() + at) + 12;
        chunks << png.mid(at, whole);
        at += whole;
    }
    return chunks;
}

// A PNG image stored at the size asked gives the thumbnail its own chunks
// (header, data, end) as they are, when every reader sees its pixels as the
// engine decodes them; nothing else the file carries goes with them. Otherwise
// the drawn picture is written. Either way the pixels are those of the drawing.
TEST(Thumbnail, StoredPngAtTheSizeAskedGivesItsImageChunksAsTheyAre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Picture soft(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            soft.row(y)[x] = ArgbOf(4 * x, 4 * y, 100, 4 * (x + y) / 2); // alpha from 0 to 252
    const QByteArray plain = PngOfPicture(soft);
    // A chunk inserted after the header chunk (8 bytes of signature, 25 of header).
    const auto with = [&](const QByteArray &chunk) { return plain.left(33) + chunk + plain.mid(33); };
    const struct {
        const char *name;
        QByteArray png;
        int size;
        bool asItIs;
    } cases[] = {
        {"plain", plain, 64, true},
        {"with text", with(ChunkBytes("tEXt", QByteArray("Comment\0made here", 17))), 64, true},
        {"with sRGB's gamma and chromaticities, a background and a private chunk",
         with(ChunkBytes("gAMA", QByteArray::fromHex("0000B18F"))
              + ChunkBytes("cHRM", QByteArray::fromHex("00007A2600008084" "0000FA00000080E8" "00007530"
                                                       "0000EA60" "00003A98" "00001770"))
              + ChunkBytes("bKGD", QByteArray::fromHex("00FF00FF00FF")) + ChunkBytes("caNv", QByteArray(16, '\0'))),
         64, true},
        {"with another gamma", with(ChunkBytes("gAMA", QByteArray::fromHex("000186A0"))), 64, false},
        {"with a colour profile", with(ChunkBytes("iCCP", QByteArray("p\0\0", 3))), 64, false},
        {"asked smaller", plain, 48, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IconResources resources;
        resources.images = {{1, SolidDib(16, 8, 0xFFFF0000)}, {2, c.png}};
        resources.groups = {{std::nullopt, 1, {1, 2}}};
        const QString file = ::WriteFile(dir.filePath(QStringLiteral("%1.exe").arg(++n)), MakePe(resources));
        const auto thumbnail = MakeThumbnail(file, c.size);
        ASSERT_TRUE(thumbnail) << thumbnail.error().what.toStdString();
        EXPECT_EQ(thumbnail->png.isEmpty(), !c.asItIs);
        if (c.asItIs) {
            EXPECT_TRUE(thumbnail->png.startsWith(c.png.left(8)));
            QByteArray types;
            for (const QByteArray &chunk : ChunksOf(thumbnail->png)) {
                EXPECT_TRUE(c.png.contains(chunk)); // copied, not made again
                if (!types.endsWith(chunk.mid(4, 4) + ' '))
                    types += chunk.mid(4, 4) + ' ';
            }
            EXPECT_EQ(types, "IHDR IDAT IEND "); // data in one chunk or several
        }
        IconExtractor extractor;
        const ExtractResult drawn = extractor.Draw(file, 0, c.size);
        ASSERT_TRUE(drawn.hasIcon());
        EXPECT_EQ(PictureOf(*thumbnail), drawn.icon.color());
    }
}
