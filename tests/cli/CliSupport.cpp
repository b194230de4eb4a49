/*
 * Runs the command-line tool in child processes and gives tests its exit status and output, along
 * with helpers that build input files and take results apart. The plain, changed-environment and
 * unprivileged runs share one QProcess routine, while the terminal run does its own fork because
 * it needs a pseudo-terminal. The fixture methods put inputs into a temporary folder and read back
 * what a run left there. Failures in the helpers are recorded as non-fatal test failures, so the
 * calling test goes on with whatever was returned.
 */
#include "CliSupport.h"

#include "support/ResourceWriters.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

namespace {

CliRun runCli(const QStringList &arguments, const std::function<void()> &inChild,
              const std::optional<QProcessEnvironment> &environment = std::nullopt)
{
    QProcess process;
    // The modifier runs in the child between fork and exec, so limits and user changes made there
    // never touch the test process.
    if (inChild)
        process.setChildProcessModifier(inChild);
    if (environment)
        process.setProcessEnvironment(*environment);
    process.start(QStringLiteral(PICTARO_CLI), arguments);
    // Sanitizer builds on a loaded machine take minutes for the largest
    // inputs; a run that hangs is still ended, and said to have hung.
    const bool finished = process.waitForFinished(10 * 60 * 1000);
    CliRun run;
    // A crash, a fatal signal or a timeout gives -1, which no normal exit code can equal, so a
    // test expecting 1 or 2 cannot mistake a crash for a refusal.
    run.status = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.rawOut = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.rawOut);
    run.err = QString::fromUtf8(process.readAllStandardError());
    // The kill itself comes from the destructor of `process` when this function returns.
    if (!finished)
        run.err += QStringLiteral("<still running after 10 minutes: killed>\n");
    return run;
}

} // namespace

CliRun cli(const QStringList &arguments, std::optional<rlim_t> fileSizeLimit)
{
    if (!fileSizeLimit)
        return runCli(arguments, nullptr);
    // The limit is copied into the lambda. A write beyond it raises SIGXFSZ, which ends a process
    // that does not ignore it; that would show as status -1.
    return runCli(arguments, [limit = *fileSizeLimit] {
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    });
}

CliRun cliWithEnvironment(const QStringList &arguments, const QProcessEnvironment &environment)
{
    return runCli(arguments, nullptr, environment);
}

CliRun cliAsNobody(const QStringList &arguments)
{
    return runCli(arguments, [] {
        // The user and group "nobody" of Debian's base system.
        constexpr uid_t kNobody = 65534;
        // Groups go first and the user last: once the user ID is dropped, the process may no
        // longer change its groups. If a step fails the child exits with 126 instead of running
        // the tool with root's rights.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
    });
}

QByteArray cliOnTerminal(const QStringList &arguments, const QStringList &environment)
{
    int terminal = -1;
    int child = -1;
    if (::openpty(&terminal, &child, nullptr, nullptr, nullptr) != 0)
        return {};
    std::vector<QByteArray> strings;
    strings.push_back(QByteArrayLiteral(PICTARO_CLI));
    for (const QString &argument : arguments)
        strings.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // These pointers borrow from `strings`, so that vector must be complete before this loop and
    // outlive the exec.
    for (QByteArray &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env;
    for (const QString &e : environment)
        env.push_back(e.toUtf8());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(child, STDERR_FILENO);
        ::close(terminal);
        // putenv keeps the pointer it is given rather than a copy, so `env` must live until execv.
        // The entries are added to the inherited environment.
        for (QByteArray &e : env)
            ::putenv(e.data());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(child);
    QByteArray received;
    char buffer[4096];
    // Reading comes before waitpid, since a tool that fills the terminal's buffer would otherwise
    // block while the test waits for it. The parent has closed its own copy of `child`, without
    // which the end would never be reported.
    for (;;) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the tool and its filter are gone
    }
    ::close(terminal);
    ::waitpid(pid, nullptr, 0);
    return received;
}

QByteArray program(int icons)
{
    fixtures::IconResources resources;
    for (std::uint16_t id = 1; id <= icons; ++id) {
        // Image and group share the number `id`. qRgb keeps eight bits of each channel, so red
        // runs from 40 to 240 for ids 1 to 6 and wraps at 7 (280 becomes 24).
        resources.images.push_back({id, fixtures::SolidDib(32, 24, qRgb(40 * id, 0, 0))});
        resources.groups.push_back({std::nullopt, id, {id}});
    }
    return fixtures::MakePe(resources);
}

namespace {

int Le16(const QByteArray &bytes, qsizetype at)
{
    // The casts keep bytes from 0x80 up from being sign-extended: 0x34 0x12 gives 0x1234. The
    // caller must have checked that both bytes exist.
    return std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
}

std::uint32_t Le32(const QByteArray &bytes, qsizetype at)
{
    return std::uint32_t(Le16(bytes, at)) | std::uint32_t(Le16(bytes, at + 2)) << 16;
}

} // namespace

std::vector<IcoImage> ReadIco(const QByteArray &file)
{
    std::vector<IcoImage> images;
    if (file.size() < 6 || Le16(file, 0) != 0 || Le16(file, 2) != 1) {
        ADD_FAILURE() << "not an icon file";
        return images;
    }
    const int count = Le16(file, 4);
    if (file.size() < 6 + 16 * count) {
        ADD_FAILURE() << "icon file directory cut short";
        return images;
    }
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        IcoImage image;
        image.width = std::uint8_t(file[entry]);
        image.height = std::uint8_t(file[entry + 1]);
        image.colours = std::uint8_t(file[entry + 2]);
        image.reserved = std::uint8_t(file[entry + 3]);
        image.planes = Le16(file, entry + 4);
        image.bitCount = Le16(file, entry + 6);
        const std::uint32_t size = Le32(file, entry + 8);
        const std::uint32_t offset = Le32(file, entry + 12);
        // Subtracting avoids a sum that wraps in 32 bits: in a file of 100 bytes, offset 50 with
        // size 0xFFFFFFF0 would add up to 34 and seem to fit.
        if (offset > std::uint32_t(file.size()) || size > std::uint32_t(file.size()) - offset) {
            ADD_FAILURE() << "image " << i << " lies outside the icon file";
            return images;
        }
        image.bytes = file.mid(offset, size);
        images.push_back(image);
    }
    return images;
}

QString CommandLine::write(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
    return path;
}

QByteArray CommandLine::read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened and an empty one both give an empty array, so tests check
    // existence separately where it matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList CommandLine::tree(const QString &folder)
{
    QStringList names;
    // Hidden and System bring in dot-named temporary files, pipes and broken links, so leftovers
    // of those kinds show up too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(folder).relativeFilePath(it.filePath());
        names << (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? relative + '/' : relative);
    }
    // The iterator promises no order; sorting lets two listings be compared directly.
    names.sort();
    return names;
}

} // namespace clitest
