// What one small input may cost: the pictures and icon files it gives, and
// the pixels decoded for it. An input that reaches a budget is named, the
// run goes on with the next one, and identical images are decoded once.

#include "CliSupport.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QImage>

namespace {

using namespace clitest;

// A program whose `icons` groups each name an image of their own, a PNG of
// 1024 x 1024; with `distinct`, each of another colour, else all alike.
QByteArray LargePngIcons(int icons, bool distinct)
{
    fixtures::IconResources resources;
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(qRgb(1, 2, 3));
    const QByteArray alike = fixtures::PngBytes(image);
    for (int i = 1; i <= icons; ++i) {
        if (distinct)
            image.fill(qRgb(i % 256, i / 256, 7));
        resources.images.push_back({std::uint16_t(i), distinct ? fixtures::PngBytes(image) : alike});
        resources.groups.push_back({std::nullopt, std::uint16_t(i), {std::uint16_t(i)}});
    }
    return fixtures::MakePe(resources);
}

TEST_F(CommandLine, DecodingOneInputStaysWithinItsBudgetAndIdenticalImagesAreDecodedOnce)
{
    const QString alike = write("alike.exe", LargePngIcons(200, false));
    const QString distinct = write("distinct.exe", LargePngIcons(130, true));
    const QString small = write("small.exe", program(2));

    const CliRun run = cli({"count", alike, distinct, small});
    EXPECT_EQ(run.status, 2);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[0], "200\t" + alike);
    // 128 of the 1024 x 1024 images fit the budget of 128 Mi pixels.
    EXPECT_EQ(lines[1], "128\t" + distinct);
    EXPECT_EQ(lines[2], "2\t" + small);
    EXPECT_EQ(run.err.toStdString(), ("pictaro-cli: " + distinct
                                      + ": its images reached the 134 million pixels that one input may decode; "
                                        "the icons past them are left out\n")
                                         .toStdString());
}

TEST_F(CommandLine, TheFilesOneInputWritesStayWithinItsBudget)
{
    // 300 icons naming one image of 4 MB: 1.2 GB of icon files without a
    // budget.
    fixtures::IconResources resources;
    resources.images.push_back({1, fixtures::SolidDib(1024, 32, qRgb(9, 9, 9))});
    for (int i = 1; i <= 300; ++i)
        resources.groups.push_back({std::nullopt, std::uint16_t(i), {1}});
    const QString large = write("large.exe", fixtures::MakePe(resources));
    const QString small = write("small.exe", program(2));
    const QString out = dir.filePath("ico");

    const CliRun run = cli({"extract", "--ico", out, large, small});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("pictaro-cli: " + large
                                   + ": its pictures and icon files reached the 1024 MB that one input may write; "
                                     "the rest were not written\n"))
        << run.err.toStdString();
    qint64 written = 0;
    int files = 0;
    for (const QFileInfo &file : QDir(out).entryInfoList({"large.exe-*"}, QDir::Files)) {
        written += file.size();
        ++files;
    }
    EXPECT_LE(written, qint64(1) << 30);
    EXPECT_GT(files, 200);
    EXPECT_LT(files, 300);
    EXPECT_TRUE(QFile::exists(out + "/small.exe-1.ico")); // the run went on
}

} // namespace
