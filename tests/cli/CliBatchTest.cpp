// Batches: folders walked, files run in parallel with the same output as one
// at a time, JSON answers, progress on a terminal, and single failures that
// do not stop the batch.

#include "CliSupport.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace clitest;

// One tree serves a run each of count, extract and list, and then two extractions that fail, one
// before it writes and one in part. The name a.exe stands both at the top and in sub, so the
// expected answers hold only while the path below the given folder is kept.
TEST_F(CommandLine, FoldersAreWalkedAndOutputNamesKeepThePathBelowThem)
{
    const QString root = dir.filePath("root");
    ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
    write("root/a.exe", program(2));
    write("root/sub/a.exe", program(1));
    write("root/sub/deeper/b.ico", fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 32, qRgb(1, 2, 3))}}));
    write("root/sub/notes.txt", "hello");
    // Passed over quietly and counted: a link back into the walked path, a
    // dangling link, a pipe.
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + "/sub/up").constData()), 0);
    ASSERT_EQ(::symlink("missing", QFile::encodeName(root + "/dangling").constData()), 0);
    // Opening a pipe for reading waits until something opens it for writing, so a walk that
    // treated it as a file would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);

    const CliRun count = cli({"count", "-r", root});
    EXPECT_EQ(count.status, 0) << count.err.toStdString();
    // Files come in name order with the content of a folder in its place: deeper/b.ico stands
    // between a.exe and notes.txt. A file without icons still gets its line, with 0.
    EXPECT_EQ(count.out.toStdString(), QStringLiteral("2\t%1/a.exe\n1\t%1/sub/a.exe\n1\t%1/sub/deeper/b.ico\n"
                                                      "0\t%1/sub/notes.txt\n")
                                           .arg(root)
                                           .toStdString());
    EXPECT_EQ(count.err.toStdString(), "");

    const QString out = dir.filePath("png");
    const CliRun extract = cli({"extract", "--recursive", "--png", out, root});
    EXPECT_EQ(extract.status, 0) << extract.err.toStdString();
    // The icons are 2 + 1 + 1 + 0 = 4. The text file counts among the 4 files though no picture
    // comes from it, and the 3 entries skipped are sub/up, dangling and pipe. Skipping them leaves
    // the status at 0.
    EXPECT_EQ(extract.err.toStdString(),
              "4 icons from 4 files\n3 entries skipped: neither files nor folders, links to folders, or links that loop\n");
    EXPECT_EQ(tree(out), QStringList({"a.exe-0.png", "a.exe-1.png", "sub/", "sub/a.exe-0.png", "sub/deeper/",
                                      "sub/deeper/b.ico-0.png"}));

    // Found files that hold nothing readable are passed over by list, not refused.
    const CliRun list = cli({"list", "-r", root + "/sub"});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith(root + "/sub/a.exe:\n0\t#1\n")) << list.out.toStdString();
    EXPECT_FALSE(list.out.contains("notes.txt"));

    // Equal paths below two folders given would collide: refused before anything is written.
    write("other/a.exe", program(1));
    // Both folders hold an a.exe directly below them, so both would write a.exe-0.png into the
    // same place.
    const CliRun twice = cli({"extract", "-r", "--png", dir.filePath("png2"), root, dir.filePath("other")});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(twice.err.startsWith("pictaro-cli: extract: two files are named a.exe;")) << twice.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("png2")));

    // An output folder that cannot be made is said once; the rest is written.
    const QString blocked = dir.filePath("blocked");
    // Both sub/a.exe and sub/deeper/b.ico need blocked/sub as a folder. Two files thus meet the
    // same obstacle, which is what makes the single message below worth counting, while a.exe at
    // the top needs no folder of its own.
    write("blocked/sub", "a file where a folder would go");
    const CliRun partly = cli({"extract", "-r", "--png", blocked, root});
    EXPECT_EQ(partly.status, 2);
    EXPECT_EQ(partly.err.count("cannot create the folder"), 1) << partly.err.toStdString();
    EXPECT_TRUE(QFile::exists(blocked + "/a.exe-1.png"));
}

// The unreadable folder must give three things at once: a message with the system's reason, status
// 2, and the count of the file beside it.
TEST_F(CommandLine, AFolderThatCannotBeReadIsNamedAndTheWalkGoesOn)
{
    write("root/a.exe", program(1));
    write("root/shut/b.exe", program(1));
    const QString shut = dir.filePath("root/shut");
    // The mode is taken away only after b.exe is in place, since nothing could be created in the
    // folder afterwards without root's rights.
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0), 0);
    // Permissions do not hold for root: run as root, the tool runs as a user
    // they hold for, let into the test's folder.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Another user has to pass through the test's folder to reach root below it, which takes
        // read and search permission for others.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // The help text needs no input file, so if it does not appear the tool itself cannot be
        // started as that user, and the checks below would say nothing about walking.
        if (!cliAsNobody({"--help"}).out.startsWith("Usage: pictaro-cli"))
            GTEST_SKIP() << "the tool cannot be run as nobody from where it was built";
    }
    const QStringList arguments = {"count", "-r", dir.filePath("root")};
    const CliRun run = asRoot ? cliAsNobody(arguments) : cli(arguments);
    ::chmod(QFile::encodeName(shut).constData(), 0700);
    // The folder has its permissions back by now, before any check, so that it can be emptied and
    // removed whatever the checks find.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.toStdString(),
              QStringLiteral("pictaro-cli: %1: cannot read the folder: Permission denied\n").arg(shut).toStdString());
    EXPECT_EQ(run.out.toStdString(), QStringLiteral("1\t%1\n").arg(dir.filePath("root/a.exe")).toStdString());
}

// A walk stays in the tree it was given: links to folders it meets are not
// followed (a link named is), links to files are. With --follow they are,
// each folder once, so that a tree of links does not multiply the walk.
TEST_F(CommandLine, AWalkStaysInItsTreeUnlessToldToFollowLinks)
{
    write("root/a.exe", program(1));
    write("outside/b.exe", program(1));
    // The target is stored as given, so a relative one is resolved from the folder the link lies
    // in, while the name is taken below the test's folder. ASSERT_EQ returns from the function it
    // stands in, which is why the lambda returns nothing.
    const auto link = [&](const QString &target, const QString &name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(name)).constData()), 0);
    };
    link("../outside", "root/outside");
    link("../outside/b.exe", "root/file.exe");
    // Twelve levels, each with two links to the next: 4,096 paths to the last.
    constexpr int kLevels = 12;
    // Level 0 links to level 1 as both a and b, and so on; the last level has no links. A walk
    // that took each path would visit 1 + 2 + 4 + ... + 2,048 = 4,095 folders, against 12 that
    // exist.
    for (int level = 0; level < kLevels; ++level) {
        write(QStringLiteral("levels/%1/x.exe").arg(level), program(1));
        if (level + 1 < kLevels) {
            link(QStringLiteral("../%1").arg(level + 1), QStringLiteral("levels/%1/a").arg(level));
            link(QStringLiteral("../%1").arg(level + 1), QStringLiteral("levels/%1/b").arg(level));
        }
    }
    link("../levels/0", "root/levels");
    // This link is given on the command line itself, unlike the ones in root, which the walk meets
    // on its way.
    link("root", "named");

    const CliRun stays = cli({"count", "--json", "-r", dir.filePath("named")});
    EXPECT_EQ(stays.status, 0);
    const QJsonObject answer = QJsonDocument::fromJson(stays.rawOut).object();
    QStringList files;
    // Cuts off the test's folder and the slash after it. What is left begins with "named" and not
    // "root": the answer keeps the path as the user gave it, without resolving the link.
    for (const QJsonValue &file : answer["files"].toArray())
        files << file.toObject()["file"].toString().mid(dir.path().size() + 1);
    EXPECT_EQ(files, (QStringList{"named/a.exe", "named/file.exe"}));
    // The two are root/outside and root/levels, links to folders. The link file.exe leads to a
    // file and is therefore counted as one.
    EXPECT_EQ(answer["skipped"].toInt(), 2);

    const CliRun follows = cli({"count", "-r", "--follow", dir.filePath("root")});
    EXPECT_EQ(follows.status, 0);
    const QStringList lines = follows.out.split('\n', Qt::SkipEmptyParts);
    // The 3 are a.exe, file.exe and outside/b.exe, and each level adds one x.exe. The program
    // b.exe appears under two names, since the limit of one visit holds for folders and not for
    // files.
    EXPECT_EQ(lines.size(), 3 + kLevels) << follows.out.toStdString();
    EXPECT_TRUE(lines.contains("1\t" + dir.filePath("root/outside/b.exe")));
    // Eleven steps lead from level 0 to level 11. Of the two links at each level the walk takes a,
    // the first by name, so the path reported does not depend on chance.
    EXPECT_TRUE(lines.contains("1\t" + dir.filePath("root/levels/a/a/a/a/a/a/a/a/a/a/a/x.exe")));
}

// A run with one job is first checked against known numbers and then serves as the measure for 2,
// 4 and 5 jobs: the same status, the same text on both outputs, the same names and the same bytes
// in each file written.
TEST_F(CommandLine, ParallelRunsGiveWhatOneJobGives)
{
    // Many files of very different weights, so that workers finish out of
    // order, with failures among them.
    QStringList mixed;
    for (int i = 0; i < 24; ++i) {
        // Two digits with a leading zero, f00 to f23, so that name order and number order agree.
        const QString name = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        switch (i % 6) {
        // For i = 0, 6, 12 and 18 this gives 1, 4, 7 and 10 icons, the first terms of the sum in
        // the table of cases.
        case 0: mixed << write(name + ".exe", program(1 + i % 5 * 3)); break;
        case 1: {
            // The first collection is large enough to be split, with a record that is not an icon.
            QList<QByteArray> records;
            // Only f01.ics gets 20 records, of which the one at 9 is damaged, leaving 19. The
            // other three collections have 2 each. The damaged record has the full 766 bytes, so
            // the records after it stay in their places.
            for (int r = 0; r < (i == 1 ? 20 : 2); ++r)
                records << (i == 1 && r == 9 ? QByteArray(766, '\x7f') : fixtures::SolidRecord(qRgb(i, r, 0)));
            mixed << write(name + ".ics", fixtures::CollectionFile(records));
            break;
        }
        case 2: mixed << dir.filePath(name + ".missing"); break;
        case 3: mixed << write(name + ".txt", "not an icon"); break;
        // Two images of different size and depth belong to one icon, so each of these files adds 1
        // to the sum and not 2.
        case 4: mixed << write(name + ".ico", fixtures::MakeIcoFile({{1, fixtures::SolidDib(48, 32, qRgb(0, 0, i))},
                                                                     {2, fixtures::SolidDib(16, 4, qRgb(i, i, 0))}}));
            break;
        default: mixed << write(name + ".dll", program(20)); break;
        }
    }
    // One file split into many parts, which the workers share: a library
    // of many groups, and a collection of many records with damaged ones.
    const QString library = write("large.dll", program(300));
    QList<QByteArray> records;
    // Damaged are r = 5, 102, 199 and so on up to 1460, 16 in all. The colour differs for each r,
    // as r % 256 and r / 256 together give r back, so records written in the wrong order would
    // change the bytes.
    for (int r = 0; r < 1500; ++r)
        records << (r % 97 == 5 ? QByteArray(766, '\x7f') : fixtures::SolidRecord(qRgb(r % 256, r / 256, 7)));
    const QString collection = write("large.ics", fixtures::CollectionFile(records));

    const struct {
        const char *name;
        QStringList files;
        int status;
        // The mixed files give 131 icons: 22 from programs, 19 + 6 from collections, 4 from icon
        // files and 80 from libraries. At 766 bytes a record plus 13 for the whole file, that is
        // 100,359 bytes. Missing files make the status 2, while damaged records in a collection
        // leave it at 0.
        qsizetype collectionBytes; // what -o writes: every file's records in the order of the files
    } cases[] = {
        {"many small files", mixed, 2, (1 + 4 + 7 + 10 + 19 + 3 * 2 + 4 * 1 + 4 * 20) * 766 + 13},
        {"one large library", {library}, 0, 300 * 766 + 13},
        {"one large collection", {collection}, 0, (1500 - 16) * 766 + 13},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const auto run = [&](const QString &jobs) {
            const QString out = dir.filePath("out" + jobs);
            // The cases share the folders out1, out2 and so on, so files of the case before must
            // go or they would show up in the comparison.
            QDir(out).removeRecursively();
            QStringList arguments{"extract", "-j", jobs, "-o", out + "/all.ics", "--png", out + "/png", "--all-sizes",
                                  "--ico", out + "/ico", "--json"};
            CliRun result = cli(arguments + test.files);
            // The folder's name contains the number of jobs and appears in messages and in the
            // JSON answer. With a common word in its place, the texts of two runs can be compared
            // as they are.
            result.err.replace(out, "OUT");
            result.out.replace(out, "OUT");
            return result;
        };
        const CliRun one = run("1");
        EXPECT_EQ(one.status, test.status);
        // Comparing runs with each other would not notice an error they share; this size ties the
        // first run to the number of icons put in.
        EXPECT_EQ(read(dir.filePath("out1/all.ics")).size(), test.collectionBytes);
        for (const QString jobs : {"2", "4", "5"}) {
            SCOPED_TRACE("-j " + jobs.toStdString());
            const CliRun many = run(jobs);
            EXPECT_EQ(many.status, one.status);
            EXPECT_EQ(many.out.toStdString(), one.out.toStdString());
            EXPECT_EQ(many.err.toStdString(), one.err.toStdString());
            const QString a = dir.filePath("out1");
            const QString b = dir.filePath("out" + jobs);
            // Ends the test on a difference, because the loop below reads each name in both trees
            // and relies on finding it there.
            ASSERT_EQ(tree(a), tree(b));
            for (const QString &name : tree(a)) {
                if (!name.endsWith('/')) {
                    EXPECT_TRUE(read(a + '/' + name) == read(b + '/' + name)) << name.toStdString();
                }
            }
            // These two write no files, so their whole result is the text, in which the order of
            // the files must survive the parallel work.
            for (const QString command : {"count", "list"}) {
                const CliRun single = cli(QStringList{command, "-j1"} + test.files);
                const CliRun parallel = cli(QStringList{command, "-j", jobs} + test.files);
                EXPECT_EQ(parallel.out.toStdString(), single.out.toStdString()) << command.toStdString();
                EXPECT_EQ(parallel.err.toStdString(), single.err.toStdString()) << command.toStdString();
            }
        }
    }
}

TEST_F(CommandLine, JsonAnswersCarryTheSameFacts)
{
    const QString exe = write("three.exe", program(3));
    const QString missing = dir.filePath("missing.exe");
    // A name that is not UTF-8 keeps its bytes as escapes.
    const QByteArray oddName = QFile::encodeName(dir.path()) + "/caf\xe9.exe";
    // Qt cannot remove a name it cannot decode: the test does.
    const struct Remove {
        QByteArray name;
        // As a destructor this also runs when an ASSERT leaves the test early, and before the
        // fixture goes, as locals are destroyed first.
        ~Remove() { ::unlink(name.constData()); }
    } remove{oddName};
    {
        // The system call takes the name as bytes, so no decoding can alter it on the way.
        const int fd = ::open(oddName.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray bytes = program(1);
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
    }

    const CliRun count = cli({"count", "--json", "-r", exe, missing, dir.path()});
    EXPECT_EQ(count.status, 2);
    // Looks at the bytes as printed, since after parsing the escape itself would no longer be
    // visible.
    EXPECT_TRUE(count.rawOut.contains("/caf\\udce9.exe\", \"icons\": 1}")) << count.out.toStdString();
    QJsonParseError error;
    const QJsonObject counted = QJsonDocument::fromJson(count.rawOut, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << count.out.toStdString();
    const QJsonArray files = counted["files"].toArray();
    // The program named, the missing file, and the two programs found in the folder. Thus
    // three.exe is answered twice, once as named and once as found, and the sum below is 3 + 1 + 3
    // = 7.
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0].toObject()["icons"].toInt(), 3);
    EXPECT_TRUE(files[1].toObject()["error"].toString().endsWith("No such file or directory"));
    EXPECT_EQ(counted["icons"].toInt(), 3 + 1 + 3);
    // The error also goes to standard error, as without --json.
    EXPECT_TRUE(count.err.contains("missing.exe"));

    const QString out = dir.filePath("out");
    // Pictures and icon files may share a folder because their names differ in the extension.
    const CliRun extract = cli({"extract", "--json", "-o", out + "/all.ics", "--png", out, "--ico", out, exe, missing});
    EXPECT_EQ(extract.status, 2);
    EXPECT_EQ(extract.err.count('\n'), 2) << extract.err.toStdString(); // the error and the summary
    const QJsonObject summary = QJsonDocument::fromJson(extract.rawOut, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << extract.out.toStdString();
    // The missing file is left out of this number and appears under "failed" instead.
    EXPECT_EQ(summary["files"].toInt(), 1);
    EXPECT_EQ(summary["failed"].toInt(), 1);
    EXPECT_EQ(summary["icons"].toInt(), 3);
    EXPECT_EQ(summary["pictures"].toInt(), 3);
    EXPECT_EQ(summary["icon_files"].toInt(), 3);
    EXPECT_EQ(summary["collection"].toString(), out + "/all.ics");
    const QJsonArray errors = summary["errors"].toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toObject()["file"].toString(), missing);
}

TEST_F(CommandLine, ProgressShowsOnATerminalOnly)
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << write(QStringLiteral("p%1.exe").arg(i), program(2));
    const QStringList arguments = QStringList{"extract", "--png", dir.filePath("png")} + files;
    // With a delay of 0 the progress line appears at once; the last run of this test leaves the
    // delay as it is and ends before anything is shown.
    const QByteArray shown = cliOnTerminal(arguments, {"PICTARO_CLI_PROGRESS_DELAY_MS=0"});
    EXPECT_TRUE(shown.startsWith("\rpictaro-cli: ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(" of 5 files, ")) << shown.toStdString();
    // Wiped before the summary, which stands alone on its line.
    EXPECT_TRUE(shown.endsWith("\r\x1b[K10 icons from 5 files\r\n")) << shown.toStdString();
    // A short run shows none.
    EXPECT_EQ(cliOnTerminal(arguments, {}).toStdString(), "10 icons from 5 files\r\n");
}

TEST_F(CommandLine, OddFileNamesMakeTheirOwnOutputNames)
{
    // Placeholders in a name are text, not places for numbers.
    const QString exe = write("a%1b%2.exe", program(2));
    const QString out = dir.filePath("png");
    EXPECT_EQ(cli({"extract", "--png", out, "--ico", out, exe}).status, 0);
    EXPECT_EQ(tree(out), QStringList({"a%1b%2.exe-0.ico", "a%1b%2.exe-0.png", "a%1b%2.exe-1.ico", "a%1b%2.exe-1.png"}));
}

TEST_F(CommandLine, OptionsAreCheckedBeforeAnythingIsDone)
{
    const QString exe = write("one.exe", program(1));
    const QString png = dir.filePath("png");
    const QString thumb = dir.filePath("thumb.png");
    // In the case with --ico the path of the program is taken as the folder, so no file remains. A
    // value such as -5 is read as the option's value and not as another option, and so gets the
    // message about the range.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"extract", "--size", "48", exe}, "extract: --size needs --png"},
        {{"extract", "--all-sizes", exe}, "extract: --all-sizes needs --png"},
        {{"extract", "--png", png, "--size", "48", "--all-sizes", exe}, "extract: --size and --all-sizes exclude each other"},
        {{"extract", "--png", png, "--size", "0", exe}, "extract: --size takes a number from 1 to 1024 or 'max', not '0'"},
        {{"extract", "--png", png, "--size=big", exe}, "extract: --size takes a number from 1 to 1024 or 'max', not 'big'"},
        {{"extract", "--png", "", exe}, "extract: --png needs a folder"},
        {{"extract", "--ico", exe}, "extract: no file given"},
        {{"count", "-j", "0", exe}, "count: --jobs takes a number from 1 to 256, not '0'"},
        {{"list", "--id", "", exe}, "list: --id takes a resource id or name"},
        {{"list", "--frobnicate", exe}, "list: unknown option --frobnicate"},
        {{"list"}, "list: no file given"},
        {{"count", "--json=yes", exe}, "count: unknown option --json=yes"},
        {{"count", "--json", "--json-lines", exe}, "count: --json and --json-lines exclude each other"},
        {{"thumbnail", "-s", "0", exe, thumb}, "thumbnail: --size takes a number from 1 to 1024, not '0'"},
        {{"thumbnail", "-s", "-5", exe, thumb}, "thumbnail: --size takes a number from 1 to 1024, not '-5'"},
        {{"thumbnail", "--size=1025", exe, thumb},
         "thumbnail: --size takes a number from 1 to 1024, not '1025'"},
        {{"thumbnail", "-sbig", exe, thumb}, "thumbnail: --size takes a number from 1 to 1024, not 'big'"},
        {{"thumbnail", exe, thumb, "-s"}, "thumbnail: -s needs a value"},
        {{"thumbnail", "-t", "-1", exe, thumb}, "thumbnail: --time-limit takes a number of milliseconds, not '-1'"},
        {{"thumbnail", exe}, "thumbnail: give a file and an output file"},
        {{"thumbnail", exe, thumb, thumb}, "thumbnail: give a file and an output file"},
    };
    for (const auto &c : cases) {
        const CliRun run = cli(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        // The whole text is compared, so a second message or a missing hint would fail too.
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("pictaro-cli: %1\nTry 'pictaro-cli --help' for more information.\n")
                      .arg(c.message)
                      .toStdString())
            << what;
        EXPECT_EQ(run.out.toStdString(), "") << what;
    }
    // The cases share these two paths, so one look after the loop shows that none of the refused
    // runs wrote there.
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_FALSE(QFile::exists(thumb));
    // After "--", a name that starts with a dash is a file.
    const QString dashed = write("-r", program(1));
    // The name must be given without a folder, as a full path would begin with a slash and never
    // look like an option.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(cli({"count", "--", "-r"}).out.toStdString(), "1\t-r\n");
}

} // namespace
