// Standard output that cannot be written: a full disk, an output closed from
// the start, a file cut short, a reader that went away. Every command that
// answers there fails with a message, except for the reader that went away,
// which ends the run quietly as the shell's tools end.

#include "CliSupport.h"

#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace clitest;

// Runs the tool with its standard output set up by `inChild` (after
// QProcess has set up its own).
CliRun RunWithOutput(const QStringList &arguments, const QString &outputFile, const std::function<void()> &inChild)
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(PICTARO_CLI), arguments);
    process.waitForFinished(60000);
    CliRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST_F(CommandLine, StandardOutputThatCannotBeWrittenFailsTheRun)
{
    const QString app = write("app.exe", program(3));
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << app;
    const QList<QStringList> commands = {
        {"count", app},
        {"count", "--json", app},
        {"count", "--json-lines", app},
        {"list", app},
        {"list", "--json-lines", app},
        {"extract", "--json", "-o", dir.filePath("out.ics"), app},
        {"--help"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliRun full = RunWithOutput(command, "/dev/full", [] {});
        EXPECT_EQ(full.status, 2);
        EXPECT_TRUE(full.err.endsWith("pictaro-cli: cannot write to standard output: No space left on device\n"))
            << full.err.toStdString();

        const CliRun closed = RunWithOutput(command, {}, [] { ::close(STDOUT_FILENO); });
        EXPECT_EQ(closed.status, 2);
        EXPECT_TRUE(closed.err.endsWith("pictaro-cli: cannot write to standard output: Bad file descriptor\n"))
            << closed.err.toStdString();

        // A reader that stopped reading: quiet, whether the broken pipe is
        // a signal or, where a parent ignored the signal, an error.
        int reader[2];
        ASSERT_EQ(::pipe(reader), 0);
        ::close(reader[0]);
        const int writeEnd = reader[1];
        for (const bool ignored : {false, true}) {
            const CliRun gone = RunWithOutput(command, {}, [=] {
                ::dup2(writeEnd, STDOUT_FILENO);
                std::signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL);
            });
            EXPECT_EQ(gone.status, ignored ? 128 + SIGPIPE : -1);
            EXPECT_FALSE(gone.err.contains("standard output")) << gone.err.toStdString();
        }
        ::close(writeEnd);
    }

    // A JSON Lines answer cut short by a full disk ends in a message, not a
    // silent half line.
    const QString answer = dir.filePath("answer.jsonl");
    const CliRun cut = RunWithOutput(QStringList{"count", "--json-lines"} + many, answer, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err.toStdString(), "pictaro-cli: cannot write to standard output: File too large\n");
}

} // namespace
