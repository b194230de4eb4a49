// Files that change under the reader, crafted files that multiply its work,
// and structures that end exactly at the end of a file or one byte past it.

#include "EngineHelpers.h"
#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/FileKind.h"
#include "icons/Limits.h"
#include "icons/Png.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "support/ChangingSource.h"
#include "support/HostileFiles.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace fixtures;

namespace {

IconResources ThreeGroups()
{
    IconResources resources;
    resources.images = {{1, SolidDib(16, 8, 0xFFFF0000)},
                        {2, SolidDib(32, 32, 0xFF00FF00)},
                        {3, SolidDib(48, 4, 0xFF0000FF)},
                        {4, PngBytes(SolidImage(32, 0xFFFFFF00))}};
    resources.groups = {{std::nullopt, 1, {1, 2, 3}}, {std::nullopt, 2, {3}}, {std::nullopt, 3, {4, 1}}};
    return resources;
}

// The icons the extraction gives for `bytes` written to a file, as the
// program takes them.
int DrawnIcons(const QString &path)
{
    IconExtractor extractor;
    int icons = 0;
    ForEachIconOfFile(extractor, path, [&](const IconGraphic &) { ++icons; });
    return icons;
}

class EngineHostile : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

// However many reads go by before the file is cut, and wherever it is cut,
// the reader gives fewer icons or a reason, never a crash or a wrong picture.
TEST(EngineShrinking, CutBetweenAnyTwoReadsGivesFewerIconsOrAReason)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"PE", MakePe(ThreeGroups())},
        {"NE", MakeNe(ThreeGroups())},
        {"icon file", MakeIcoFile({{1, SolidDib(16, 8, 0xFFFF0000)}, {2, SolidDib(32, 32, 0xFF00FF00)}})},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        const Bytes bytes(reinterpret_cast<const std::uint8_t *>(file.bytes.constData()), std::size_t(file.bytes.size()));
        const MemorySource whole(file.bytes);
        const auto full = ReadIconSet(whole);
        ASSERT_TRUE(full);
        const std::uint64_t readsOfWholeRun = whole.readsDone() + 3 * full->icons.size();
        for (const std::uint64_t cutTo : {std::uint64_t(0), std::uint64_t(file.bytes.size() / 2),
                                          std::uint64_t(file.bytes.size() - 1)}) {
            for (int reads = 0; reads <= int(readsOfWholeRun); ++reads) {
                const ChangingSource shrinking(bytes, reads, cutTo);
                const auto set = ReadIconSet(shrinking);
                if (!set)
                    continue; // not recognised any more: a reason, no icons
                EXPECT_LE(set->icons.size(), full->icons.size());
                for (std::size_t i = 0; i < set->icons.size(); ++i) {
                    const auto drawn = DecodeFileIcon(shrinking, set->icons[i]);
                    if (!drawn)
                        EXPECT_FALSE(drawn.error().what.isEmpty());
                    else
                        EXPECT_EQ(drawn->size(), QSize(32, 32));
                }
            }
        }
    }
}

TEST(EngineShrinking, ImageReadAfterTheCutSaysTheFileIsShorter)
{
    const QByteArray bytes = MakeIcoFile({{1, SolidDib(32, 32, 0xFF00FF00)}});
    MemorySource source(bytes);
    const auto set = ReadIconSet(source);
    ASSERT_TRUE(set);
    source.shrinkTo(std::uint64_t(bytes.size() - 10));
    const auto drawn = DecodeFileIcon(source, set->icons.front());
    ASSERT_FALSE(drawn);
    EXPECT_TRUE(drawn.error().what.contains(QLatin1String("shorter than when it was opened")))
        << drawn.error().what.toStdString();
}

TEST_F(EngineHostile, FileTruncatedOnDiskBetweenCountAndExtract)
{
    const QByteArray bytes = MakePe(ThreeGroups());
    const QString file = WriteFile(path("shrinks.dll"), bytes);
    IconExtractor extractor;
    ASSERT_EQ(extractor.Count(file), 3);
    ASSERT_TRUE(QFile::resize(file, bytes.size() / 2));
    for (int index = 0; index < 3; ++index)
        (void)extractor.Extract(file, index); // fewer icons or reasons; above all no signal
    EXPECT_LE(extractor.Count(file), 3);
}

// An icon reads the one image it draws, not every image of its group.
TEST(EngineReads, AnIconReadsOnlyTheImageItDraws)
{
    const QByteArray bytes = MakePe(ThreeGroups());
    const MemorySource source(bytes);
    const auto set = ReadIconSet(source);
    ASSERT_TRUE(set);
    const FileIcon &first = set->icons.front();
    ASSERT_EQ(first.candidates.size(), 3u);
    const std::uint64_t reads = source.readsDone();
    const std::uint64_t bytesRead = source.bytesRead();
    ASSERT_TRUE(DecodeFileIcon(source, first));
    EXPECT_EQ(source.readsDone() - reads, 1u);
    EXPECT_EQ(source.bytesRead() - bytesRead, first.candidates[1].extent.size) << "the 32 x 32 image";
}

TEST_F(EngineHostile, CraftedShapesGiveEveryDrawableIconWithinBudgets)
{
    const struct {
        const char *name;
        QByteArray bytes;
        int count; // what the engine counts
        int drawn; // what the extraction gives
    } shapes[] = {
        {"65,535 groups sharing one group naming one image 256 times", SharedGroupDataPe(), 65535, 65535},
        {"groups ranking 255 cut PNG images before a good one", TruncatedPngGroupsPe(2000), 2000, 2000},
        {"icon file of 255 cut PNG images and a good one", TruncatedPngIco(), 1, 1},
        {"six groups sharing one language directory", SharedLanguageDirectoryPe(), kSharedDirectoryGroups,
         kSharedDirectoryGroups},
        {"a group entry pointing at the image type's directory", GroupEntryAtIconTypePe(), 2, 2},
        {"an undecodable group between two good ones", UndecodableMiddleGroupPe(), 3, 2},
    };
    int number = 0;
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString file = WriteFile(path(QStringLiteral("shape%1.exe").arg(number++)), shape.bytes);
        IconExtractor extractor;
        EXPECT_EQ(extractor.Count(file), shape.count);
        EXPECT_EQ(DrawnIcons(file), shape.drawn);
    }
}

TEST_F(EngineHostile, UndecodableGroupIsSkippedWithItsReason)
{
    const QString file = WriteFile(path("middle.dll"), UndecodableMiddleGroupPe());
    IconExtractor extractor;
    ASSERT_EQ(extractor.Count(file), 3);
    EXPECT_TRUE(extractor.Extract(file, 0).hasIcon());
    const ExtractResult middle = extractor.Extract(file, 1);
    EXPECT_EQ(middle.status, ExtractStatus::NoSuchIcon);
    EXPECT_TRUE(middle.reason.contains(QLatin1String("past the end"))) << middle.reason.toStdString();
    EXPECT_TRUE(extractor.Extract(file, 2).hasIcon());
}

// The last image of each format ending exactly at the end of the file is
// read; one byte less and that image is lost, with the rest of the file kept.
TEST_F(EngineHostile, ImageEndingAtTheEndOfTheFileOrOneBytePast)
{
    const QByteArray image = SolidDib(32, 8, 0xFF00FF00);
    IconResources resources;
    resources.images = {{1, SolidDib(32, 8, 0xFFFF0000)}, {2, image}};
    resources.groups = {{std::nullopt, 1, {1}}, {std::nullopt, 2, {2}}};
    PeLayout pe;
    const QByteArray peFile = MakePe(resources, PeKind::Pe32, &pe);
    NeLayout ne;
    const QByteArray neFile = MakeNe(resources, false, &ne);
    const QByteArray icoFile = MakeIcoFile({{1, image}});

    // An NE image puts the groups after the images: its last group, of one
    // entry, ends the data.
    const int neDataEnd = (Get16(neFile, ne.groupRecords.back()) << ne.alignShift) + 6 + 14;
    const struct {
        const char *name;
        QByteArray file;
        int imageEnd;    // where the last image's (or group's) bytes end
        int drawnWhole;  // icons when the file ends there
    } formats[] = {
        {"PE", peFile, pe.imageData.back() + int(image.size()), 2},
        {"NE", neFile, neDataEnd, 2},
        {"icon file", icoFile, int(icoFile.size()), 1},
    };
    for (const auto &format : formats) {
        SCOPED_TRACE(format.name);
        ASSERT_LE(format.imageEnd, format.file.size());
        const QString exact = WriteFile(path(QStringLiteral("exact-%1").arg(format.name)), format.file.left(format.imageEnd));
        const QString short1 = WriteFile(path(QStringLiteral("short-%1").arg(format.name)), format.file.left(format.imageEnd - 1));
        EXPECT_EQ(DrawnIcons(exact), format.drawnWhole);
        EXPECT_EQ(DrawnIcons(short1), format.drawnWhole - 1);
    }
}

// Programs without icons look for a stand-in beside their folder; the
// parent is read through once however many programs ask.
TEST_F(EngineHostile, StandInLookupListsEachFolderOnce)
{
    ASSERT_TRUE(QDir().mkpath(path("disk/System32")));
    ASSERT_TRUE(QDir().mkpath(path("disk/systemresources")));
    for (int i = 0; i < 300; ++i)
        WriteFile(path(QStringLiteral("disk/entry%1.txt").arg(i)), "x");
    WriteFile(path("disk/systemresources/five.dll.mun"), MakePe(ThreeGroups()));
    IconExtractor extractor;
    for (int i = 0; i < 5; ++i) {
        const QString program = WriteFile(path(QStringLiteral("disk/System32/prog%1.dll").arg(i)), MakePe({}));
        EXPECT_EQ(extractor.Count(program), 0);
    }
    const QString five = WriteFile(path("disk/System32/FIVE.DLL"), MakePe({}));
    EXPECT_EQ(extractor.Count(five), 3);
    // The crowded parent is read through once; the small resources folder
    // once for each name looked for there.
    EXPECT_EQ(extractor.foldersListed(), 1 + 6);
}

TEST_F(EngineHostile, FifoIsNeverOpenedForReading)
{
    const QString fifo = path("pipe.ics");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    IconExtractor extractor;
    EXPECT_EQ(extractor.Count(fifo), -1);
    EXPECT_EQ(extractor.Extract(fifo, 0).reason, QStringLiteral("not a regular file"));
    EXPECT_EQ(ClassifyFile(fifo).kind, FileKind::Special);
    try {
        ClassifyFile(fifo).throwFailure();
        ADD_FAILURE() << "a FIFO was taken for a file";
    } catch (const EFOpenError &error) {
        EXPECT_EQ(error.Reason(), QStringLiteral("not a regular file"));
    }
}

// A name that is not UTF-8 is opened under exactly its bytes.
TEST_F(EngineHostile, NameThatIsNotUtf8)
{
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xE9.exe";
    QFile file;
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray bytes = MakePe(ThreeGroups());
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    const QString kept = DecodeFileName(name);
    IconExtractor extractor;
    EXPECT_EQ(extractor.Count(kept), 3);
    EXPECT_TRUE(extractor.Extract(kept, 0).hasIcon());
}

// A damaged PNG gives a reason and prints nothing: a folder of damaged
// pictures must not fill standard error with a library's complaints.
TEST(EnginePng, DamagedImageGivesAReasonAndPrintsNothing)
{
    QByteArray png = PngBytes(ColourfulIcon(3, 48));
    const qsizetype data = png.indexOf("IDAT");
    ASSERT_GT(data, 0);
    for (qsizetype i = data + 8; i < data + 24; ++i)
        png[i] = char(png[i] ^ 0x5A);

    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(captured.handle(), STDERR_FILENO);
    const auto decoded = DecodeIconImage(Bytes(reinterpret_cast<const std::uint8_t *>(png.constData()),
                                               std::size_t(png.size())));
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    EXPECT_FALSE(decoded);
    EXPECT_TRUE(captured.readAll().isEmpty());
}

// However much the data of a PNG inflates to, the engine inflates no more
// than the declared rows need and its slack, and no compressed chunk but
// the image data reaches the decoder.
TEST(EnginePng, InflatesNoFurtherThanTheRowsNeed)
{
    constexpr std::uint64_t kOnePixelRow = 5; // filter byte and 4 bytes of RGBA
    for (const InflateShape &shape : InflateShapes(1u << 30)) {
        SCOPED_TRACE(shape.name);
        const QByteArray png = shape.ico.mid(6 + 16); // after the icon file's header and entry
        std::uint64_t inflated = 0;
        const auto copy = InflatePngData(AsBytes(png), &inflated);
        EXPECT_LE(inflated, kOnePixelRow + kPngInflateSlackBytes);
        ASSERT_EQ(bool(copy), shape.draws) << (copy ? "" : copy.error().describe().toStdString());
        if (copy) {
            EXPECT_EQ(inflated, kOnePixelRow);
            EXPECT_FALSE(copy->contains("zTXt") || copy->contains("iCCP"));
            const auto image = DecodeIconImage(AsBytes(png));
            ASSERT_TRUE(image);
            EXPECT_EQ(PixelAt(*image, 0, 0), 0xFFFF0000u);
        }
    }

    // The slack's edge: a sound image whose stream ends that far past its
    // rows still decodes; a byte more is refused.
    for (const auto &[extra, decodes] : {std::pair{kPngInflateSlackBytes, true}, {kPngInflateSlackBytes + 1, false}}) {
        SCOPED_TRACE(extra);
        const QByteArray rows = QByteArray("\x00\xFF\x00\x00\xFF", 5) + QByteArray(qsizetype(extra), '\0');
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(0xFFFF0000u);
        QByteArray png = PngBytes(image);
        const qsizetype idat = png.indexOf("IDAT") - 4;
        const qsizetype end = png.indexOf("IEND") - 4;
        QByteArray data = qCompress(rows, 9).mid(4); // a zlib stream without Qt's length prefix
        QByteArray chunk;
        for (const int shift : {24, 16, 8, 0})
            chunk += char((data.size() >> shift) & 0xFF);
        const QByteArray typed = "IDAT" + data;
        chunk += typed;
        const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
        for (const int shift : {24, 16, 8, 0})
            chunk += char((crc >> shift) & 0xFF);
        png.replace(idat, end - idat, chunk);
        EXPECT_EQ(bool(DecodeIconImage(AsBytes(png))), decodes);
    }
}

// The checksum at the end of the image data decides nothing once the rows
// are complete; where the data ends short of them, a wrong one is the reason
// given.
TEST(EnginePng, ChecksumAfterTheDataMattersOnlyForRowsCutShort)
{
    const auto pngOf = [](const QByteArray &rows, bool wrongChecksum) {
        QByteArray data = qCompress(rows, 9).mid(4); // a zlib stream without Qt's length prefix
        if (wrongChecksum)
            data[data.size() - 1] = char(data[data.size() - 1] ^ 1);
        const QByteArray header = QByteArray::fromHex("0000000200000002" "0806000000"); // 2 x 2 RGBA
        return QByteArray::fromHex("89504E470D0A1A0A") + ChunkBytes("IHDR", header) + ChunkBytes("IDAT", data)
            + ChunkBytes("IEND", {});
    };
    const QByteArray row = QByteArray(1, '\0') + QByteArray::fromHex("FF0000FF00FF00FF");
    const struct {
        const char *name;
        QByteArray png;
        const char *reason; // nothing: decodes
    } cases[] = {
        {"complete", pngOf(row + row, false), nullptr},
        {"complete, wrong checksum", pngOf(row + row, true), nullptr},
        {"one row of two", pngOf(row, false), "ends after 9 of the 18 bytes"},
        {"one row of two, wrong checksum", pngOf(row, true), "incorrect data check"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodePng(AsBytes(c.png));
        ASSERT_EQ(bool(decoded), c.reason == nullptr);
        if (c.reason)
            EXPECT_TRUE(decoded.error().what.contains(QLatin1String(c.reason))) << decoded.error().what.toStdString();
        else
            EXPECT_EQ(decoded->pixel(1, 1), 0xFF00FF00u);
    }
}
