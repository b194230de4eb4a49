#include "cli/Cli.h"

#include "platform/FileNames.h"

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
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void PrintBytes(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void SetStatusLine(StatusLine *line)
{
    statusLine = line;
}

void Message(const QString &text)
{
    // What the command printed before comes first, also when both streams
    // go to one file.
    std::fflush(stdout);
    if (statusLine)
        statusLine->wipe();
    Print(Messages(), DisplayFileName(text) + QLatin1Char('\n'));
}

int UsageError(const QString &message)
{
    Message(Texts::tr("pictaro-cli: %1\nTry 'pictaro-cli --help' for more information.").arg(message));
    return kFailure;
}

void FileError(const QString &file, const QString &message)
{
    Message(QStringLiteral("pictaro-cli: %1: %2").arg(file, message));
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
