#pragma once
// What every command of pictaro-cli shares: its exit statuses, where its
// messages go, and how a usage or file error is said.

#include "platform/Exceptions.h"
#include "platform/Paths.h" // JoinPath, which the commands share

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace cli {

constexpr int kSuccess = 0;
constexpr int kNoIcons = 1;
constexpr int kFailure = 2;
// thumbnail: no picture within the time a file manager waits.
constexpr int kTimedOut = 3;

// The tool's texts in the user's language: Texts::tr("..."), and
// Texts::tr(text) for a text marked with QT_TRANSLATE_NOOP("cli", ...).
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(cli)
};

// Where the tool's own messages go: standard error.
std::FILE *Messages();

// Every write to standard output is checked: one that fails ends the run
// (OutputFailed). Messages on standard error are not checked, having
// nowhere else to go.
void Print(std::FILE *stream, const QString &text);
// Bytes exactly as given: file names that are not UTF-8 keep their bytes.
void PrintBytes(std::FILE *stream, const QByteArray &bytes);
// Sends what standard output holds on at once (a JSON line as its file is
// done); checked as every write is.
void FlushOutput();
// At the end of a run: standard output flushed and closed, checked as every
// write is, so that a full disk or a closed output is never a success.
void CloseOutput();
// Standard output cannot be written (`error` says why): the run ends with
// a message and kFailure, removing any temporary file a save had named. A
// reader that went away (EPIPE) ends it quietly, as the shell's tools end.
[[noreturn]] void OutputFailed(int error);

// A line on the terminal that is redrawn in place (the progress of a long
// run): it is wiped before any message, so that messages stay whole.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void wipe() = 0;
};
void SetStatusLine(StatusLine *line);

// `text` with its control characters (C0, DEL and C1) shown as \xHH (C0
// and DEL) and \u00HH (C1), so that a name cannot act on the terminal or
// start a line of its own. Everything else, backslashes included, is kept.
QString VisibleText(const QString &text);

// A message of the tool, on its own line. File names in `text` are kept as
// FileNames.h describes; they are shown readably.
void Message(const QString &text);
int UsageError(const QString &message);
// "pictaro-cli: FILE: MESSAGE", the file's name shown readably, and on one
// line: a newline in the name or the message is shown, too.
void FileError(const QString &file, const QString &message);

// The messages for an input that reached one of its budgets; the run goes on
// with the next input.
QString OutputBudgetText();
QString DecodeBudgetText();

bool IsHelp(const QString &argument);
// What went wrong, with the system's reason when there is one, and the names
// in it kept as FileNames.h describes (so that JSON can carry their bytes).
QString Describe(const std::exception &error);

// "Cannot open file X: No such file or directory": the class library's
// message with the reason, so that a user can tell a typo from a permission.
Exception CannotOpen(const QString &path, const QString &reason);

} // namespace cli
