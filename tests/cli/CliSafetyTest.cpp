// What no run may do to the user's files: write over one of its inputs,
// leave a temporary file behind when it is interrupted, or fail without
// saying why; and the icons a file gives, decided alike by every command.

#include "CliSupport.h"
#include "support/DamagedFiles.h"
#include "support/HostileFiles.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace clitest;

// Where a writer's output goes, given the folder it is written into.
struct Writer {
    const char *name;
    bool fromCollection; // its input is a collection, else a program
    QString output;      // the output's name in that folder
    std::function<QStringList(const QString &input, const QString &folder)> arguments;
    bool namedOutput;    // the output is named on the command line (it can be the input's own name)
};

TEST_F(CommandLine, NoWriterWritesOverAnInput)
{
    const Writer writers[] = {
        {"export", true, "out.ico", [](const QString &in, const QString &f) {
             return QStringList{"export", in, "0", f + "/out.ico"};
         }, false},
        {"extract -o", false, "out.ics", [](const QString &in, const QString &f) {
             return QStringList{"extract", "-o", f + "/out.ics", in};
         }, true},
        {"extract --png", false, "app.exe-0.png", [](const QString &in, const QString &f) {
             return QStringList{"extract", "--png", f, in};
         }, false},
        {"extract --ico", false, "app.exe-0.ico", [](const QString &in, const QString &f) {
             return QStringList{"extract", "--ico", f, in};
         }, false},
        {"thumbnail", false, "out.png", [](const QString &in, const QString &f) {
             return QStringList{"thumbnail", "--time-limit", "0", in, f + "/out.png"};
         }, true},
    };
    enum class Link { SameName, Symbolic, Hard, SymbolicFromElsewhere, HardFromElsewhere };
    const struct {
        const char *name;
        Link link;
    } links[] = {{"same name", Link::SameName},
                 {"symbolic link", Link::Symbolic},
                 {"hard link", Link::Hard},
                 {"symbolic link in another folder", Link::SymbolicFromElsewhere},
                 {"hard link in another folder", Link::HardFromElsewhere}};

    const QByteArray exeBytes = program(2);
    const QByteArray icsBytes = fixtures::CollectionFile({fixtures::SolidRecord(qRgb(0, 0, 255))});
    int number = 0;
    for (const Writer &writer : writers) {
        for (const auto &link : links) {
            if (link.link == Link::SameName && !writer.namedOutput)
                continue; // its output's name is not the user's to choose
            SCOPED_TRACE(std::string(writer.name) + ", " + link.name);
            const QString folder = dir.filePath(QString::number(number++));
            ASSERT_TRUE(QDir().mkpath(folder + "/elsewhere"));
            const QString input = folder + (writer.fromCollection ? "/lib.ics" : "/app.exe");
            const QByteArray inputBytes = writer.fromCollection ? icsBytes : exeBytes;
            fixtures::WriteFile(input, inputBytes);
            const bool elsewhere = link.link == Link::SymbolicFromElsewhere || link.link == Link::HardFromElsewhere;
            const QString outFolder = elsewhere ? folder + "/elsewhere" : folder;
            QStringList arguments = writer.arguments(input, outFolder);
            if (link.link == Link::SameName) {
                arguments.replace(arguments.indexOf(outFolder + "/" + writer.output), input);
            } else {
                const QByteArray at = QFile::encodeName(outFolder + "/" + writer.output);
                const bool symbolic = link.link == Link::Symbolic || link.link == Link::SymbolicFromElsewhere;
                const QByteArray target = elsewhere ? "../" + QFile::encodeName(QFileInfo(input).fileName())
                                                    : QFile::encodeName(QFileInfo(input).fileName());
                ASSERT_EQ(symbolic ? ::symlink(target.constData(), at.constData())
                                   : ::link(QFile::encodeName(input).constData(), at.constData()),
                          0);
            }
            const QStringList before = tree(folder);
            const CliRun run = cli(arguments);
            EXPECT_EQ(run.status, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("is the same file as the input %1").arg(input)))
                << run.err.toStdString();
            EXPECT_EQ(read(input), inputBytes);
            // A picture of another icon may be written; nothing else is.
            QStringList after = tree(folder);
            const QString prefix = elsewhere ? "elsewhere/" : "";
            after.removeAll(prefix + "app.exe-1.png");
            after.removeAll(prefix + "app.exe-1.ico");
            EXPECT_EQ(after, before);
        }
    }
}

// Runs `arguments` and sends `signal` once the tool has its output open in
// `outputs`; returns how it ended (its exit status, or -signal).
int InterruptWhileWriting(const QStringList &arguments, const QString &outputs, int signal)
{
    QProcess process;
    process.start(QStringLiteral(PICTARO_CLI), arguments);
    if (!process.waitForStarted())
        return -1000;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(process.processId());
    QElapsedTimer waited;
    waited.start();
    bool writing = false;
    while (!writing && process.state() == QProcess::Running && waited.elapsed() < 60000) {
        for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::Files))
            writing = writing || fd.symLinkTarget().startsWith(outputs + "/");
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!writing)
        return -2000; // finished (or never started writing) before it could be interrupted
    ::kill(pid_t(process.processId()), signal);
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -signal;
}

// Whether files made in `folder` can be written without a name and linked
// in when complete; only then does even SIGKILL leave nothing behind.
bool FolderTakesUnnamedFiles(const QString &folder)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDWR | O_TMPFILE, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST_F(CommandLine, InterruptedRunsLeaveNoFileBehind)
{
    // Enough records that the run is still writing when it is interrupted.
    QList<QByteArray> records;
    for (int i = 0; i < 40000; ++i)
        records.push_back(fixtures::SolidRecord(qRgb(i % 256, i / 256 % 256, 7), i % 2 == 1));
    const QString input = write("many.ics", fixtures::CollectionFile(records));
    const QString outputs = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(outputs));
    const QString earlier = write("out/earlier.ics", "earlier");
    // Elsewhere (some overlay, network and FUSE file systems) files are
    // written under a hidden name that nothing can remove after SIGKILL.
    QList<int> signals_ = {SIGINT, SIGTERM, SIGHUP};
    if (FolderTakesUnnamedFiles(outputs))
        signals_ << SIGKILL;
    for (const int signal : signals_) {
        for (const QStringList &arguments : {QStringList{"extract", "-o", outputs + "/new.ics", input},
                                             QStringList{"extract", "-o", earlier, input},
                                             QStringList{"extract", "--png", outputs + "/png", input}}) {
            SCOPED_TRACE(std::to_string(signal) + ": " + arguments.join(' ').toStdString());
            // Replacing a picture left by an earlier run passes through a
            // hidden name for an instant (a name cannot be linked over
            // another), which only a signal that can be caught removes.
            if (signal == SIGKILL) {
                ASSERT_TRUE(QDir(outputs + "/png").removeRecursively());
            }
            const int ended = InterruptWhileWriting(arguments, outputs, signal);
            EXPECT_EQ(ended, signal == SIGKILL ? -SIGKILL : 128 + signal);
            // No temporary file, no new collection, the earlier one whole;
            // pictures already complete may stay.
            for (const QString &name : tree(outputs))
                EXPECT_TRUE(name == "earlier.ics" || name == "png/" || (name.startsWith("png/many.ics-") && name.endsWith(".png")))
                    << name.toStdString();
            EXPECT_EQ(read(earlier), "earlier");
        }
    }
}

// count, list, extract and thumbnail take the same icons from every damaged
// file the engine's tests know: list shows what count counts and says why it
// left the others out.
TEST_F(CommandLine, ListShowsTheIconsCountCounts)
{
    QStringList files;
    std::vector<int> expected; // icons each file gives
    QString shortBitFields;    // a file whose one image is refused
    for (const fixtures::DamagedFile &damaged : fixtures::DamagedFiles(64u << 20)) {
        files << write(QStringLiteral("case%1.bin").arg(files.size()), damaged.make());
        expected.push_back(damaged.iconCount());
        if (QByteArray(damaged.name).contains("bit-field image is 12 bytes short"))
            shortBitFields = files.last();
    }
    files << write("undecodable-middle-group.exe", fixtures::UndecodableMiddleGroupPe());
    expected.push_back(2);
    files << write("truncated-png.ico", fixtures::TruncatedPngIco());
    expected.push_back(1); // drawn from its one good image
    ASSERT_FALSE(shortBitFields.isEmpty());

    const CliRun count = cli(QStringList{"count", "--json"} + files);
    const CliRun list = cli(QStringList{"list", "--json"} + files);
    // A file of no kind the engine reads counts 0 icons, and list names it
    // as an error (status 2) with what it is not.
    ASSERT_EQ(count.status, 0) << count.err.toStdString();
    ASSERT_EQ(list.status, 2) << list.err.toStdString();
    const QJsonArray counted = QJsonDocument::fromJson(count.rawOut)["files"].toArray();
    const QJsonArray listed = QJsonDocument::fromJson(list.rawOut)["files"].toArray();
    ASSERT_EQ(counted.size(), files.size());
    ASSERT_EQ(listed.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const int icons = counted[i]["icons"].toInt();
        EXPECT_EQ(icons, expected[std::size_t(i)]);
        EXPECT_EQ(listed[i]["icons"].toArray().size(), icons);
        // A file the engine reads but that gives fewer icons than it holds
        // says why in the list.
        if (icons == 0 && !listed[i]["error"].isString() && listed[i]["format"].isString()) {
            EXPECT_FALSE(listed[i]["skipped"].toArray().isEmpty());
        }
        const CliRun thumbnail = cli({"thumbnail", "--time-limit", "0", files[i], dir.filePath("t.png")});
        EXPECT_EQ(thumbnail.status, icons > 0 ? 0 : 1) << thumbnail.err.toStdString();
    }

    // Text list says why, and exits as count does, for a file of no usable icon.
    const CliRun text = cli({"list", shortBitFields});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.startsWith("skipped: icon 0 does not draw: ")) << text.out.toStdString();
    const CliRun extract = cli({"extract", "-o", dir.filePath("none.ics"), shortBitFields});
    EXPECT_EQ(extract.status, 1);
}

// Every failure to create or write a file says the system's reason, and the
// JSON answer keeps the bytes of the names in its error texts.
TEST_F(CommandLine, FailuresSayWhyAndKeepTheNames)
{
    const QString longName = write(QString(250, 'a') + ".exe", program(1));
    const CliRun tooLong = cli({"extract", "--png", dir.filePath("pictures"), longName});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_TRUE(tooLong.err.contains(": File name too long\n")) << tooLong.err.toStdString();

    // A picture's place taken by a folder, for an input whose name is not UTF-8.
    const QByteArray oddName = QFile::encodeName(dir.filePath("in")) + "/caf\xe9.exe";
    ASSERT_TRUE(QDir().mkpath(dir.filePath("in")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
    const QByteArray oddPicture = QFile::encodeName(dir.filePath("out")) + "/caf\xe9.exe-0.png";
    ASSERT_EQ(::mkdir(oddPicture.constData(), 0700), 0);
    const int fd = ::open(oddName.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = program(1);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
    const CliRun run = cli({"extract", "--json", "-r", "--png", dir.filePath("out"), dir.filePath("in")});
    ::unlink(oddName.constData());
    ::rmdir(oddPicture.constData());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.rawOut.contains("\"error\": \"Cannot create file " + QFile::encodeName(dir.filePath("out"))
                                    + "/caf\\udce9.exe-0.png: Is a directory\""))
        << run.rawOut.toStdString();

    // Output extensions are compared without regard to case.
    const QString ics = write("one.ics", fixtures::CollectionFile({fixtures::SolidRecord(qRgb(0, 0, 255))}));
    EXPECT_EQ(cli({"export", ics, "0", dir.filePath("OUT.PNG")}).status, 0);
    EXPECT_FALSE(QImage(dir.filePath("OUT.PNG")).isNull());
}

} // namespace
