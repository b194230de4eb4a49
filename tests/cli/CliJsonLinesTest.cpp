// JSON Lines: the answers of runs over the parts of a corpus, concatenated,
// are one valid stream with the same files and totals as one run over the
// whole, whether the parts are run one after another or shared out by GNU
// parallel as the README shows; extract says each error on the line of the
// file it belongs to.

#include "CliSupport.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace clitest;

// A stream split into the lines of its files, kept as bytes, and the sums of
// its totals lines.
struct Stream {
    QByteArrayList files;
    QJsonObject totals;   // each number summed over the totals lines
    int totalsLines = 0;
    bool endsWithTotals = false;
};

// Every line must be one JSON object, either a file's or a run's totals.
Stream ReadStream(const QByteArray &output)
{
    Stream stream;
    EXPECT_TRUE(output.isEmpty() || output.endsWith('\n')) << output.toStdString();
    const QByteArrayList lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "line " << i + 1 << ": " << line.toStdString();
        EXPECT_TRUE(document.isObject()) << line.toStdString();
        const QJsonObject object = document.object();
        stream.endsWithTotals = object.contains("totals");
        if (object.contains("file")) {
            stream.files << line;
            continue;
        }
        EXPECT_TRUE(stream.endsWithTotals) << line.toStdString();
        ++stream.totalsLines;
        const QJsonObject totals = object["totals"].toObject();
        for (auto it = totals.begin(); it != totals.end(); ++it)
            stream.totals[it.key()] = stream.totals[it.key()].toInt() + it.value().toInt();
    }
    return stream;
}

class JsonLines : public CommandLine {
protected:
    // A small corpus in a few folders: programs with and without icons, an
    // icon file, a collection, a file of another kind, the inputs that once
    // made a reader fail, and the name of a file that is not there.
    QStringList corpus()
    {
        QStringList files;
        for (int i = 0; i < 7; ++i)
            files << write(QStringLiteral("corpus/p%1/app%2.exe").arg(i % 3).arg(i), program(i));
        files << write("corpus/icons/one.ico", fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 32, qRgb(9, 8, 7))}}));
        files << write("corpus/notes.txt", "not an icon");
        EXPECT_EQ(cli({"extract", "-o", dir.filePath("corpus/icons/some.ics"), files[3], files[5]}).status, 0);
        files << dir.filePath("corpus/icons/some.ics");
        QDirIterator regressions(QStringLiteral(PICTARO_TEST_DATA "/regressions"), QDir::Files,
                                 QDirIterator::Subdirectories);
        while (regressions.hasNext()) {
            const QString from = regressions.next();
            if (from.endsWith(".md"))
                continue;
            const QString to = dir.filePath("corpus/hostile/" + QFileInfo(from).fileName());
            EXPECT_TRUE(QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to)) << to.toStdString();
            files << to;
        }
        files << dir.filePath("corpus/gone.exe");
        return files;
    }
};

TEST_F(JsonLines, SplitRunsConcatenateToTheFilesAndTotalsOfOneRun)
{
    const QStringList files = corpus();
    const QList<QStringList> commands = {
        {"count"},
        {"list", "-j", "3"},
        {"extract", "--png", "png", "--ico", "ico", "-o", "all.ics"},
    };
    for (const QStringList &command : commands) {
        const std::string what = command.first().toStdString();
        // Each run writes its pictures and collection into a folder of its own.
        const auto run = [&](const QString &name, const QStringList &part) {
            QStringList arguments = command;
            for (QString &argument : arguments)
                if (argument == "png" || argument == "ico" || argument == "all.ics")
                    argument = dir.filePath(name + "/" + argument);
            return cli(arguments + QStringList{"--json-lines", "--"} + part);
        };
        const CliRun whole = run("whole", files);
        EXPECT_EQ(whole.status, 2) << what; // the missing file
        const Stream one = ReadStream(whole.rawOut);
        EXPECT_EQ(one.totalsLines, 1) << what;
        EXPECT_TRUE(one.endsWithTotals) << what;
        EXPECT_EQ(one.files.size(), files.size()) << what;
        EXPECT_EQ(one.totals["files"].toInt() + one.totals["failed"].toInt(), one.files.size()) << what;
        EXPECT_TRUE(one.files.last().contains("\"error\": \"Cannot open file ")) << what;
        if (what != "list") {
            EXPECT_GE(one.totals["icons"].toInt(), 0 + 1 + 2 + 3 + 4 + 5 + 6 + 1 + 3 + 5) << what;
        }

        // Parts of three sizes, one of them empty of icons.
        QByteArray concatenated;
        const qsizetype cuts[] = {0, 1, 6, files.size()};
        for (int part = 0; part < 3; ++part) {
            const QStringList partFiles = files.mid(cuts[part], cuts[part + 1] - cuts[part]);
            concatenated += run(QStringLiteral("part%1").arg(part), partFiles).rawOut;
        }
        const Stream joined = ReadStream(concatenated);
        EXPECT_EQ(joined.totalsLines, 3) << what;
        EXPECT_EQ(joined.files, one.files) << what;
        EXPECT_EQ(joined.totals, one.totals) << what;
    }
    // The collections of the parts, taken in turn, are the one run's collection.
    const CliRun join = cli({"extract", "-o", dir.filePath("joined.ics"), dir.filePath("part1/all.ics"),
                             dir.filePath("part2/all.ics")});
    EXPECT_EQ(join.status, 0) << join.err.toStdString();
    EXPECT_EQ(read(dir.filePath("joined.ics")), read(dir.filePath("whole/all.ics")));
}

TEST_F(JsonLines, ExtractSaysEachErrorOnTheLineOfItsFile)
{
    const QString a = write("a.exe", program(2));
    const QString b = write("b.exe", program(1));
    const QString gone = dir.filePath("gone.exe");
    const QString png = dir.filePath("png");
    // A folder where a.exe's first picture would go: that picture cannot be written.
    ASSERT_TRUE(QDir().mkpath(png + "/a.exe-0.png"));
    // A collection in a folder that does not exist: an error of the run.
    const QString collection = dir.filePath("none/all.ics");

    const CliRun run = cli({"extract", "--json-lines", "--png", png, "-o", collection, a, gone, b});
    EXPECT_EQ(run.status, 2);
    const QByteArrayList lines = run.rawOut.split('\n');
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString(); // three files, the totals, and the end of the last line
    const auto object = [&](int i) { return QJsonDocument::fromJson(lines[i]).object(); };

    const QJsonArray aErrors = object(0)["errors"].toArray();
    ASSERT_EQ(aErrors.size(), 1) << lines[0].toStdString();
    EXPECT_EQ(aErrors[0].toObject()["file"].toString(), png + "/a.exe-0.png");
    EXPECT_EQ(object(0)["pictures"].toInt(), 1);
    EXPECT_FALSE(object(0).contains("error"));
    // An unreadable file says why as its "error", once.
    EXPECT_TRUE(object(1)["error"].toString().startsWith("Cannot open file ")) << lines[1].toStdString();
    EXPECT_TRUE(object(1)["errors"].toArray().isEmpty());
    EXPECT_TRUE(object(2)["errors"].toArray().isEmpty()) << lines[2].toStdString();
    EXPECT_EQ(object(2)["pictures"].toInt(), 1);

    const QJsonObject closing = object(3);
    EXPECT_EQ(closing["totals"].toObject(), (QJsonObject{{"files", 2}, {"failed", 1}, {"icons", 3}, {"skipped", 0},
                                                         {"pictures", 2}, {"icon_files", 0}}));
    EXPECT_TRUE(closing["collection"].isNull());
    const QJsonArray runErrors = closing["errors"].toArray();
    ASSERT_EQ(runErrors.size(), 1) << lines[3].toStdString();
    EXPECT_EQ(runErrors[0].toObject()["file"].toString(), collection);
}

TEST_F(JsonLines, TheReadmesGnuParallelRecipeGivesTheAnswerOfOneRun)
{
    const QString parallel = QStandardPaths::findExecutable("parallel");
    if (parallel.isEmpty())
        GTEST_SKIP() << "GNU parallel is not installed";
    corpus();
    // The README's recipe, with this machine as the only login (":" runs
    // without ssh) and small batches so that the corpus makes several jobs.
    const QString recipe = QStringLiteral(
        "set -euo pipefail\n"
        "find corpus -type f -print0 | sort -z |\n"
        "  parallel -0 -k -n 3 --sshlogin 4/: pictaro-cli count --json-lines -j 1 -- {} > counts.jsonl\n"
        "find corpus -type f -print0 | sort -z | xargs -0 pictaro-cli count --json-lines -- > one.jsonl\n");
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QFileInfo(PICTARO_CLI).path() + ":" + environment.value("PATH"));
    environment.insert("HOME", dir.path()); // parallel keeps its state in ~/.parallel
    shell.setProcessEnvironment(environment);
    shell.start("bash", {"-c", recipe});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    const Stream shared = ReadStream(read(dir.filePath("counts.jsonl")));
    const Stream one = ReadStream(read(dir.filePath("one.jsonl")));
    EXPECT_GT(shared.totalsLines, 1);
    EXPECT_EQ(one.totalsLines, 1);
    EXPECT_FALSE(one.files.isEmpty());
    EXPECT_EQ(shared.files, one.files);
    EXPECT_EQ(shared.totals, one.totals);
}

} // namespace
