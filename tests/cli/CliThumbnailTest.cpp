// The thumbnail command as a file manager runs it: a PNG picture of the size
// asked, or a non-zero status, one line on standard error and no file.
// The runs here lift the time limit: a slow, sanitized build on a busy
// machine must not turn into a failure; the limit itself is tested on its own.

#include "CliSupport.h"
#include "support/HostileFiles.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace clitest;

constexpr QRgb kGreen = 0xFF00FF00;

// A program whose one icon offers a 16 x 16 bitmap and a 256 x 256 green PNG.
QByteArray LargeIconProgram()
{
    fixtures::IconResources resources;
    resources.images = {{1, fixtures::SolidDib(16, 8, 0xFFFF0000)},
                        {2, fixtures::PngBytes(fixtures::SolidImage(256, kGreen))}};
    resources.groups = {{std::nullopt, 1, {1, 2}}};
    return fixtures::MakePe(resources);
}

QRgb RecordColour(int i)
{
    return qRgb(20 * i, 0, 255 - 20 * i);
}

TEST_F(CommandLine, ThumbnailIsAPngOfTheSizeAsked)
{
    const QString exe = write("large.exe", LargeIconProgram());
    QList<QByteArray> records;
    for (int i = 0; i < 12; ++i)
        records << fixtures::SolidRecord(RecordColour(i));
    const QString ics = write("twelve.ics", fixtures::CollectionFile(records));
    // 255 truncated 1024 x 1024 PNG images before a good 16 x 16 one.
    const QString hostile = write("hostile.ico", fixtures::TruncatedPngIco());

    const struct {
        QStringList options;
        QString file;
        QSize size;
    } cases[] = {
        {{}, exe, {128, 128}},
        {{"-s", "48"}, exe, {48, 48}},
        {{"--size=256"}, exe, {256, 256}},
        {{"-s1024"}, exe, {256, 256}}, // never larger than its largest image
        {{}, hostile, {128, 128}},
        {{}, ics, {96, 96}}, // 3 x 3 records at 32 x 32
        {{"--size", "48"}, ics, {48, 48}},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString out = dir.filePath(QStringLiteral("out-%1.png").arg(n++));
        const QStringList arguments = QStringList{"thumbnail", "--time-limit", "0"} + c.options + QStringList{c.file, out};
        const std::string what = arguments.join(' ').toStdString();
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 0) << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.toStdString(), "") << what;
        const QByteArray png = read(out);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << what;
        const QImage picture = QImage::fromData(png, "PNG");
        EXPECT_EQ(picture.size(), c.size) << what;
        if (c.file == exe) {
            EXPECT_EQ(picture.pixel(c.size.width() / 2, c.size.height() / 2), kGreen) << what;
        }
    }
    // The sheet at its own size: the first nine records, row by row.
    const QImage sheet(dir.filePath("out-5.png"));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sheet.pixel(i % 3 * 32 + 16, i / 3 * 32 + 16), RecordColour(i)) << "record " << i;
}

TEST_F(CommandLine, ThumbnailOfWhatHoldsNoPictureIsAnErrorAndNoFile)
{
    const QString fifo = dir.filePath("pipe.exe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray damagedPng = fixtures::PngBytes(fixtures::SolidImage(32, kGreen));
    damagedPng[damagedPng.indexOf("IDAT") + 6] ^= 0x55; // the pixels no longer inflate
    QByteArray noise(64 * 1024, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(i * 7919 >> 3);
    const struct {
        QString file;
        int status;
        QString message; // after "pictaro-cli: FILE: "
    } cases[] = {
        {dir.filePath("missing.exe"), 2, "Cannot open file %1: No such file or directory"},
        {dir.path(), 2, "Cannot open file %1: is a folder"},
        {fifo, 2, "Cannot open file %1: not a regular file"}, // and nothing waits for a writer
        {"/dev/zero", 2, "Cannot open file %1: not a regular file"},
        {write("empty.exe", {}), 1, "no picture: "},
        {write("noise.dll", noise), 1, "no picture: "},
        {write("calendar.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n"), 1, "no picture: "},
        {write("noicons.dll", fixtures::MakePe({})), 1, "no picture: "},
        {write("damaged.ico", fixtures::MakeIcoFile({{1, damagedPng}})), 1, "no picture: "},
    };
    const QStringList before = tree(dir.path());
    const QString out = dir.filePath("out.png");
    for (const auto &c : cases) {
        const CliRun run = cli({"thumbnail", "--time-limit", "0", c.file, out});
        const std::string what = c.file.toStdString() + ": " + run.err.toStdString();
        EXPECT_EQ(run.status, c.status) << what;
        // One line of the tool's own, no library's complaint about the damaged PNG.
        const QString message =
            QStringLiteral("pictaro-cli: %1: ").arg(c.file) + QString(c.message).replace("%1", c.file);
        EXPECT_TRUE(run.err.startsWith(message)) << what;
        EXPECT_EQ(run.err.count('\n'), 1) << what;
        EXPECT_EQ(tree(dir.path()), before) << what;
    }
    // An earlier file of the output's name stays as it was.
    const QString earlier = write("earlier.png", "earlier");
    EXPECT_EQ(cli({"thumbnail", "--time-limit", "0", dir.filePath("empty.exe"), earlier}).status, 1);
    EXPECT_EQ(read(earlier), "earlier");
}

TEST_F(CommandLine, ThumbnailThatCannotBeWrittenLeavesNothingBehind)
{
    const QString exe = write("large.exe", LargeIconProgram());
    const struct {
        QString out;
        QString message; // after "pictaro-cli: OUT: ", with the system's reason
        std::optional<rlim_t> fileSizeLimit;
    } cases[] = {
        {dir.filePath("missing/out.png"), "Cannot create file %1: No such file or directory", {}},
        {dir.filePath("folder"), "Cannot create file %1: Is a directory", {}},
        {exe, "is the same file as the input %2", {}},
        {dir.filePath("full.png"), "Stream write error: File too large", 40}, // a full disk
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QStringList before = tree(dir.path());
    for (const auto &c : cases) {
        const CliRun run = cli({"thumbnail", "--time-limit", "0", exe, c.out}, c.fileSizeLimit);
        const std::string what = c.out.toStdString() + ": " + run.err.toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_TRUE(run.err.startsWith(
            QStringLiteral("pictaro-cli: %1: %2").arg(c.out, QString(c.message).replace("%1", c.out).replace("%2", exe))))
            << what;
        // No picture, no temporary file, and the program is whole.
        EXPECT_EQ(tree(dir.path()), before) << what;
    }
    EXPECT_EQ(read(exe), LargeIconProgram());
}

} // namespace
