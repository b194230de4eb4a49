// What a file manager shows for a file: the first icon at the size asked,
// or a sheet of a collection's first icons.

#include "EngineHelpers.h"
#include "icons/Thumbnail.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

using namespace fixtures;

namespace {

QByteArray Collection(int icons)
{
    QByteArray bytes;
    for (int i = 0; i < icons; ++i)
        bytes += SolidRecord(qRgb(40 * (i % 6), 200, 100));
    return bytes + Trailer();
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
        EXPECT_EQ(QSize(thumbnail->width(), thumbnail->height()), test.expected);
    }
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
