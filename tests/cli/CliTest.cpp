// The command-line tool, run as a user runs it: its output, the files it
// writes and its exit status.

#include "CliSupport.h"
#include "icons/Collection.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace clitest;

TEST_F(CommandLine, CountsIconsPerFile)
{
    // The text file is a valid input that holds no icons: it gets a line with 0 and leaves the
    // status at 0. Lines follow the order of the arguments.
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
    // One run writes both kinds of output, so the collection and the pictures come from the same
    // three icons.
    const CliRun run = cli({"extract", "-o", ics, "--png", dir.path(), exe});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "3 icons from 1 files\n");
    const QByteArray collection = read(ics);
    // A record is a whole icon file of 32 x 32 pixels at 4 bits: 6 + 16 bytes of directory, 40 of
    // header, 64 of palette, 512 of pixels and 128 of mask make 766. The 13 bytes after the
    // records are the name checked next, padded with spaces.
    ASSERT_EQ(collection.size(), 3 * 766 + 13);
    EXPECT_TRUE(collection.endsWith("Icons.ics    "));
    // Pictures are numbered from 0, so "-1" is the icon with id 2, whose red is 40 * 2 = 80.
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
    // Index 2 is the third record, which starts at byte 1532. It leaves unchanged because a record
    // already has the layout of an icon file.
    EXPECT_EQ(read(ico), collection.mid(2 * 766, 766));
    const QString bmp = dir.filePath("one.bmp");
    EXPECT_EQ(cli({"export", ics, "0", bmp}).status, 0);
    EXPECT_TRUE(read(bmp).startsWith("BM"));
}

TEST_F(CommandLine, ExitStatusTellsWhatHappened)
{
    const QString text = write("notes.txt", "hello");
    const QString exe = write("one.exe", program(1));
    // Status 0 means success, 1 that the inputs were read but held no icons, and 2 a wrong command
    // line or a file error. The error wins when both a missing file and a good one are given.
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
    // A missing file does not stop the run: the program after it is still read and its one icon
    // counted.
    const CliRun missing = cli({"extract", dir.filePath("missing.exe"), exe});
    EXPECT_TRUE(missing.err.contains("missing.exe"));
    EXPECT_TRUE(missing.err.contains("1 icons from"));

    // No icons: no collection is made, and an earlier one stays.
    EXPECT_EQ(cli({"extract", "-o", dir.filePath("new.ics"), text}).status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("new.ics")));
    const QString earlier = write("earlier.ics", "earlier");
    // The same run as above, but with a file already at the output path, which must not be emptied
    // before it is known that there are icons to write.
    EXPECT_EQ(cli({"extract", "-o", earlier, text}).status, 1);
    EXPECT_EQ(read(earlier), "earlier");
}

// Every option a command's help names is described in the manual page.
TEST_F(CommandLine, TheManualDescribesEveryOptionTheHelpNames)
{
    QFile page(QStringLiteral(PICTARO_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    for (const char *command : {"count", "extract", "list", "export", "thumbnail"}) {
        const CliRun help = cli({command, "--help"});
        ASSERT_EQ(help.status, 0) << command;
        // The lookbehind keeps a match from starting inside a word or a longer row of hyphens, and
        // the last letter class leaves out a trailing hyphen.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
        for (auto it = option.globalMatch(help.out); it.hasNext();) {
            const QString name = it.next().captured();
            QString written = name;
            // Manual page source writes a literal hyphen as a backslash and a hyphen, so
            // "--time-limit" is looked for as "\-\-time\-limit".
            written.replace('-', QStringLiteral("\\-"));
            EXPECT_TRUE(manual.contains(written)) << command << ": " << name.toStdString();
        }
    }
    // And the budgets of one input that the help of count, list and extract
    // states.
    for (const char *command : {"count", "extract", "list"}) {
        const QString help = cli({command, "--help"}).out;
        // The help may break lines between the two figures, so the dot has to match newlines as
        // well. The lazy gap stops at the first number of MB after the pixels.
        const QRegularExpression budget(QStringLiteral("(\\d+) million pixels.*?(\\d+) MB"),
                                        QRegularExpression::DotMatchesEverythingOption);
        const auto match = budget.match(help);
        // Without a match the captures would be empty and the searches below would look for text
        // with no number in it.
        ASSERT_TRUE(match.hasMatch()) << command;
        // The number must directly follow the bold macro, so the wording of the page and of the
        // help have to change together.
        EXPECT_TRUE(manual.contains(".B " + match.captured(1) + " million decoded pixels")) << command;
        EXPECT_TRUE(manual.contains(".B " + match.captured(2) + " MB of pictures")) << command;
    }
}

TEST_F(CommandLine, ACollectionThatCannotBeCreatedIsAnErrorOnlyWithIconsForIt)
{
    const QString exe = write("three.exe", program(3));
    const QString text = write("notes.txt", "hello");
    // Built with filePath rather than write(), which would create the missing parent folder and
    // with it remove the failure under test.
    const QString nowhere = dir.filePath("missing/all.ics");

    // Nothing would go into it: no error, as when the folder is there.
    const CliRun none = cli({"extract", "-o", nowhere, text});
    EXPECT_EQ(none.status, 1);
    // The exact text shows that the unusable output path is not mentioned at all when there is
    // nothing to put into it.
    EXPECT_EQ(none.err.toStdString(), "0 icons from 1 files\nNo icons found !\n");

    // Icons would: it is named with the reason, and the pictures are still written.
    const CliRun some = cli({"extract", "--json", "-o", nowhere, "--png", dir.filePath("png"), exe});
    EXPECT_EQ(some.status, 2);
    EXPECT_TRUE(some.err.contains(QStringLiteral("Cannot create file %1: No such file or directory").arg(nowhere)))
        << some.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    QJsonParseError error;
    // The raw bytes are parsed, as QJsonDocument takes UTF-8. The parse is checked before any
    // field is, because a failed one gives an empty object whose numbers read as 0.
    const QJsonObject summary = QJsonDocument::fromJson(some.rawOut, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << some.out.toStdString();
    EXPECT_EQ(summary["icons"].toInt(), 3);
    EXPECT_EQ(summary["pictures"].toInt(), 3);
    // A key that is absent reads as undefined, not null, so this also requires the summary to
    // contain "collection".
    EXPECT_TRUE(summary["collection"].isNull());
    const QJsonArray errors = summary["errors"].toArray();
    // The failed collection is the only error; the three pictures written beside it add none.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toObject()["file"].toString(), nowhere);
}

TEST_F(CommandLine, AFullDiskIsAnErrorAndKeepsTheEarlierFile)
{
    const QString exe = write("three.exe", program(3));
    // Written by the test process, where no limit applies, so the input itself is whole.
    const QString ics = write("blue.ics", fixtures::CollectionFile({fixtures::SolidRecord(qRgb(0, 0, 255))}));
    // Smaller than any of the files written: each write fails part way.
    constexpr rlim_t kLimit = 40;
    const struct {
        QStringList arguments; // "OUT" stands for the folder written into
        QString earlier;       // the file already there, in that folder
    } cases[] = {
        {{"export", ics, "0", "OUT/one.ico"}, "one.ico"},
        {{"export", ics, "0", "OUT/one.bmp"}, "one.bmp"},
        {{"export", ics, "0", "OUT/one.png"}, "one.png"},
        {{"extract", "--png", "OUT", exe}, "three.exe-1.png"},
        {{"extract", "-o", "OUT/all.ics", exe}, "all.ics"},
    };
    for (const auto &c : cases) {
        // Each case gets a folder of its own, such as "one.ico.out", so that the listing at the
        // end sees only what that run left.
        const QString out = dir.filePath(c.earlier + ".out");
        ASSERT_TRUE(QDir().mkpath(out));
        write(c.earlier + ".out/" + c.earlier, "earlier");
        QStringList arguments = c.arguments;
        // Replaces the placeholder inside each argument, both where it stands alone after --png
        // and where a file name follows it.
        arguments.replaceInStrings(QStringLiteral("OUT"), out);
        const CliRun run = cli(arguments, kLimit);
        const std::string what = arguments.join(' ').toStdString();
        // Status 2 also shows that the tool outlived the signal sent for exceeding the limit, as a
        // killed run would give -1. Its message still arrives because the limit applies to files,
        // not to the pipes the test reads.
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_TRUE(run.err.contains(c.earlier)) << what << ": " << run.err.toStdString();
        // The new content must not reach the old name until it is complete. In the --png case the
        // earlier file is the second of three pictures, so the listing below also rules out
        // remains of the first and third.
        EXPECT_EQ(read(QDir(out).filePath(c.earlier)), "earlier") << what;
        // Nothing else is left behind: no half-written pictures, no temporary files.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{c.earlier}) << what;
    }
}

TEST_F(CommandLine, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    const QString fifo = dir.filePath("pipe.ics");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a tool
    // that opened it without care would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = dir.filePath("loop.ics");
    // The relative target resolves to the link itself, so following it never ends and the system
    // gives up with ELOOP.
    ASSERT_EQ(::symlink("loop.ics", QFile::encodeName(loop).constData()), 0);
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("missing.ics"), "No such file or directory"},
        {loop, "Too many levels of symbolic links"},
        {dir.path(), "is a folder"},
        {fifo, "not a regular file"}, // and the tool does not wait for a writer
    };
    for (const auto &c : cases) {
        // The path appears twice, as the prefix of the line and within the reason; passing both
        // values in one arg() call fills every %1.
        const QString message = QStringLiteral("pictaro-cli: %1: Cannot open file %1: %2\n").arg(c.path, c.reason);
        for (const QString command : {"count", "extract", "list"}) {
            const CliRun run = cli({command, c.path});
            EXPECT_EQ(run.status, 2) << command.toStdString();
            // Only the start is compared, as a command may print more after the error, such as the
            // summary line of extract.
            EXPECT_TRUE(run.err.startsWith(message)) << command.toStdString() << ": " << run.err.toStdString();
        }
    }
}

TEST_F(CommandLine, APictureFolderThatCannotBeMadeIsAFileError)
{
    const QString exe = write("one.exe", program(1));
    // "plain" is a regular file, so a folder below it cannot be made, even by root, and the system
    // reports "Not a directory".
    const QString folder = write("plain", "not a folder") + "/png";
    const CliRun run = cli({"extract", "--png", folder, exe});
    EXPECT_EQ(run.status, 2);
    // Comparing the whole text shows that no icon summary follows: the run ends with this error.
    EXPECT_EQ(run.err.toStdString(),
              QStringLiteral("pictaro-cli: %1: cannot create the folder: Not a directory\n").arg(folder).toStdString());
}

TEST_F(CommandLine, ListCountAndExportAgreeOnEveryRecord)
{
    const QByteArray allZero(766, '\0');
    QByteArray notAnIcon(766, '\0');
    // Offset 2 holds the type word of the directory, which this record sets to a value of neither
    // kind while the rest stays zero.
    fixtures::Put16(notAnIcon, 2, 5); // neither an application (0) nor an icon (1)
    QByteArray damaged = fixtures::SolidRecord(qRgb(0, 128, 0));
    // Offset 22 is where the bitmap starts, after 6 bytes of header and one entry of 16; its first
    // field is the size of its own header.
    fixtures::Put32(damaged, 22, 7); // a bitmap header of no known size
    const QString ics = write(
        "mixed.ics", fixtures::CollectionFile({allZero, fixtures::SolidRecord(qRgb(0, 0, 255)), notAnIcon, damaged}));

    // An all-zero record is an application without an icon of its own: the
    // program shows its default picture, so it counts.
    const CliRun count = cli({"count", ics});
    // Three of the four records count, while list below still prints a line for each of the four,
    // so that its indexes match those export takes.
    EXPECT_EQ(count.out.toStdString(), QStringLiteral("3\t%1\n").arg(ics).toStdString());
    const CliRun list = cli({"list", ics});
    EXPECT_EQ(list.status, 0);
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    // Stops the test here if lines are missing, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 4) << list.out.toStdString();
    EXPECT_EQ(lines[0], "0\tdefault application icon");
    EXPECT_EQ(lines[1], "1\t32 x 32\t4 bpp");
    EXPECT_EQ(lines[2], "2\tunreadable");
    EXPECT_TRUE(lines[3].startsWith("3\tdamaged: ")) << lines[3].toStdString();

    const struct {
        int index;
        QString extension;
        int status;
    } exports[] = {
        {0, ".ico", 0}, {0, ".png", 0}, {1, ".ico", 0}, {2, ".ico", 2}, {2, ".png", 2}, {3, ".ico", 2}, {3, ".bmp", 2},
    };
    // Extensions vary as well as records, so a bad record is refused whether it would be copied as
    // an icon or converted to a picture.
    for (const auto &e : exports) {
        const QString out = dir.filePath(QStringLiteral("record-%1%2").arg(e.index).arg(e.extension));
        const CliRun run = cli({"export", ics, QString::number(e.index), out});
        const std::string what = out.toStdString() + ": " + run.err.toStdString();
        EXPECT_EQ(run.status, e.status) << what;
        if (e.status != 0) {
            // The refusal names the collection and the record, not the output, since the input is
            // what is at fault.
            const QString refusal = QStringLiteral("pictaro-cli: %1: record %2: ").arg(ics).arg(e.index);
            EXPECT_TRUE(run.err.startsWith(refusal)) << what;
            EXPECT_FALSE(QFile::exists(out)) << what;
        }
    }
    // The all-zero record leaves as an icon file of its picture, which reads back.
    const QByteArray ico = read(dir.filePath("record-0.ico"));
    ASSERT_EQ(ico.size(), 766);
    // The source record had 0 here; the exported file must say 1 to be taken as an icon by other
    // readers, and by the count that follows.
    EXPECT_EQ(fixtures::Get16(ico, 2), 1);
    EXPECT_EQ(cli({"count", dir.filePath("record-0.ico")}).out.toStdString(),
              QStringLiteral("1\t%1\n").arg(dir.filePath("record-0.ico")).toStdString());
}

TEST_F(CommandLine, ADamagedPngImageLeavesNoLibraryLinesOnStandardError)
{
    QByteArray png = fixtures::PngBytes(fixtures::SolidImage(32, qRgb(1, 2, 3)));
    // Skips the four letters of the chunk type to reach its data. The change lands two bytes
    // further on, past the zlib header, and the image header before it stays whole, so the file is
    // still recognised as a PNG.
    const qsizetype data = png.indexOf("IDAT") + 4;
    png[data + 2] = char(png[data + 2] ^ 0x55); // the compressed pixels no longer inflate
    const QString ico = write("damaged.ico", fixtures::MakeIcoFile({{1, png}}));
    const CliRun count = cli({"count", ico});
    EXPECT_EQ(count.out.toStdString(), QStringLiteral("0\t%1\n").arg(ico).toStdString());
    // The image library would print its own complaint here; the damaged image should show only as
    // a count of 0.
    EXPECT_EQ(count.err.toStdString(), "");
    const CliRun extract = cli({"extract", "--png", dir.filePath("png"), ico});
    // Damage inside a readable file counts as finding no icons, status 1, not as a file error,
    // status 2.
    EXPECT_EQ(extract.status, 1);
    EXPECT_EQ(extract.err.toStdString(), "0 icons from 1 files\nNo icons found !\n");

    // A collection record may hold a small PNG image too; the record reader
    // decodes it through the image library, whose complaint must not show.
    QByteArray record = fixtures::MakeIconFile(png);
    // The image must fit before it is padded, because resize() would cut a longer one and the test
    // would then meet a different kind of damage.
    ASSERT_LE(record.size(), 766);
    record.resize(766, '\0');
    const QString ics =
        write("damaged.ics", fixtures::CollectionFile({record, fixtures::SolidRecord(qRgb(0, 0, 255))}));
    const CliRun list = cli({"list", ics});
    EXPECT_TRUE(list.out.startsWith("0\tdamaged: PNG image")) << list.out.toStdString();
    EXPECT_EQ(list.err.toStdString(), "");
    // The intact blue record beside the damaged one still gives a picture, hence status 0. The
    // time limit of 0 lifts the limit, so a slow build cannot fail here.
    const CliRun thumbnail = cli({"thumbnail", "--time-limit", "0", ics, dir.filePath("sheet.png")});
    EXPECT_EQ(thumbnail.status, 0);
    EXPECT_EQ(thumbnail.err.toStdString(), "");
}

} // namespace
