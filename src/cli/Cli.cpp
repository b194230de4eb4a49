#include "cli/Cli.h"

#include "cli/ExtractFile.h"
#include "icons/Limits.h"
#include "platform/FileNames.h"
#include "platform/InterruptCleanup.h"

#include <cerrno>
#include <csignal>
#include <stdio_ext.h>

namespace cli {

namespace {

StatusLine *statusLine = nullptr;

} // namespace

std::FILE *Messages()
{
    return stderr;
}

void Print(std::FILE *stream, const QString &text)
{
    PrintBytes(stream, text.toLocal8Bit());
}

void PrintBytes(std::FILE *stream, const QByteArray &bytes)
{
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) != std::size_t(bytes.size())
        && stream == stdout)
        OutputFailed(errno);
}

void FlushOutput()
{
    if (std::fflush(stdout) != 0)
        OutputFailed(errno);
}

void CloseOutput()
{
    // Closing a standard output that was closed from the start fails too;
    // that matters only when something was to be written to it.
    const bool pending = __fpending(stdout) != 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 && (failedBefore || pending || errno != EBADF))
        OutputFailed(failedBefore ? EIO : errno);
    if (failedBefore)
        OutputFailed(EIO);
}

void OutputFailed(int error)
{
    // A reader that stopped reading (`| head`) has all it wanted: the tool
    // ends quietly with the status a shell shows for a broken pipe.
    if (error == EPIPE)
        ExitRemovingTemporaries(128 + SIGPIPE);
    if (statusLine)
        statusLine->wipe();
    Print(Messages(), Texts::tr("pictaro-cli: cannot write to standard output: %1").arg(SystemReason(error)) + QLatin1Char('\n'));
    ExitRemovingTemporaries(kFailure);
}

void SetStatusLine(StatusLine *line)
{
    statusLine = line;
}

QString VisibleText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (u >= 0x80 && u <= 0x9F)
            shown += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void Message(const QString &text)
{
    // What the command printed before comes first, also when both streams
    // go to one file.
    FlushOutput();
    if (statusLine)
        statusLine->wipe();
    // The message's own lines stay lines; any other control character
    // (a name's, a reason's) is shown, never sent to the terminal.
    QStringList lines = DisplayFileName(text).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = VisibleText(line);
    Print(Messages(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

int UsageError(const QString &message)
{
    Message(Texts::tr("pictaro-cli: %1\nTry 'pictaro-cli --help' for more information.").arg(VisibleText(message)));
    return kFailure;
}

void FileError(const QString &file, const QString &message)
{
    Message(QStringLiteral("pictaro-cli: %1: %2").arg(VisibleText(file), VisibleText(message)));
}

QString OutputBudgetText()
{
    return Texts::tr("its pictures and icon files reached the %1 MB that one input may write; the rest were "
                     "not written")
        .arg(kOutputBytesPerInput >> 20);
}

QString DecodeBudgetText()
{
    return Texts::tr("its images reached the %1 million pixels that one input may decode; the icons past them "
                     "are left out")
        .arg(kDecodedPixelsPerFile / 1000000);
}

bool IsHelp(const QString &argument)
{
    return argument == QLatin1String("-h") || argument == QLatin1String("--help");
}

QString Describe(const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    if (!known)
        return QString::fromUtf8(error.what());
    if (known->Reason().isEmpty())
        return known->RawMessage();
    return QStringLiteral("%1: %2").arg(known->RawMessage(), known->Reason());
}

Exception CannotOpen(const QString &path, const QString &reason)
{
    return Exception(QStringLiteral("%1: %2").arg(EFOpenError(path).RawMessage(), reason));
}

} // namespace cli
