// The command-line tool, run as a user runs it: its output, the files it
// writes and its exit status.

#include "icons/Collection.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(PICTARO_CLI), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray program(int icons)
{
    fixtures::IconResources resources;
    for (std::uint16_t id = 1; id <= icons; ++id) {
        resources.images.push_back({id, fixtures::SolidDib(32, 24, qRgb(40 * id, 0, 0))});
        resources.groups.push_back({std::nullopt, id, {id}});
    }
    return fixtures::MakePe(resources);
}

class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(CommandLine, CountsIconsPerFile)
{
    const QString exe = write("three.exe", program(3));
    const QString text = write("notes.txt", "hello");
    const CliRun run = cli({"count", exe, text});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.toStdString(), QStringLiteral("3\t%1\n0\t%2\n").arg(exe, text).toStdString());
}

TEST_F(CommandLine, ExtractsIntoACollectionAndPictures)
{
    const QString exe = write("three.exe", program(3));
    const QString ics = dir.filePath("out.ics");
    const CliRun run = cli({"extract", "-o", ics, "--png", dir.path(), exe});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "3 icons from 1 files\n");
    const QByteArray collection = read(ics);
    ASSERT_EQ(collection.size(), 3 * 766 + 13);
    EXPECT_TRUE(collection.endsWith("Icons.ics    "));
    QImage second(dir.filePath("three.exe-1.png"));
    ASSERT_EQ(second.size(), QSize(32, 32));
    EXPECT_EQ(second.pixel(16, 16), qRgb(80, 0, 0));

    // The collection is read back as a collection: same records, same order.
    const QString again = dir.filePath("again.ics");
    EXPECT_EQ(cli({"extract", "-o", again, ics}).status, 0);
    EXPECT_EQ(read(again), collection);

    const CliRun listed = cli({"list", ics});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.toStdString(), "0\t32 x 32\t4 bpp\n1\t32 x 32\t4 bpp\n2\t32 x 32\t4 bpp\n");

    const QString ico = dir.filePath("one.ico");
    EXPECT_EQ(cli({"export", ics, "2", ico}).status, 0);
    EXPECT_EQ(read(ico), collection.mid(2 * 766, 766));
    const QString bmp = dir.filePath("one.bmp");
    EXPECT_EQ(cli({"export", ics, "0", bmp}).status, 0);
    EXPECT_TRUE(read(bmp).startsWith("BM"));
}

TEST_F(CommandLine, ExitStatusTellsWhatHappened)
{
    const QString text = write("notes.txt", "hello");
    const QString exe = write("one.exe", program(1));
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"extract", text}, 1},
        {{"extract", dir.filePath("missing.exe"), exe}, 2},
        {{"count"}, 2},
        {{"frobnicate"}, 2},
        {{}, 2},
        {{"export", write("short.ics", "12345"), "0", dir.filePath("x.ico")}, 2},
        {{"--help"}, 0},
        {{"extract", "--help"}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cli(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();

    const CliRun none = cli({"extract", text});
    EXPECT_TRUE(none.err.contains("No icons found !"));
    const CliRun missing = cli({"extract", dir.filePath("missing.exe"), exe});
    EXPECT_TRUE(missing.err.contains("missing.exe"));
    EXPECT_TRUE(missing.err.contains("1 icons from"));
}

} // namespace
