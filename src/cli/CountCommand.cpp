// pictaro-cli count: the number of icons of each file.

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/FilesCommand.h"
#include "cli/InputFiles.h"
#include "cli/Json.h"
#include "cli/OrderedRun.h"
#include "cli/TakenIcons.h"
#include "icons/IconExtractor.h"
#include "platform/FileNames.h"

#include <string>

namespace cli {

namespace {

// Counts the icons of each file named on the command line and prints a count or an error for each,
// then the JSON totals. One callback opens a file, counts into a FileCount of its own and puts
// that into the sink; the other takes it, reports it and adds to the shared total. Only this
// second callback changes the total and the exit status, so the counting callback must leave both
// alone.
const char *const kCountHelpHead = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli count [OPTION]... FILE...\n"
    "Print one line per file: its number of icons, a tab, the file name.\n"
    "Programs, libraries (PE32, PE32+ and 16-bit NE), icon libraries and icon\n"
    "files count as the program's extraction sees them; a collection file\n"
    "(.ics with the collection trailer) counts the icons its records give.\n"
    "A file that is none of these counts 0.\n"
    "\n");
const char *const kCountHelpTail = QT_TRANSLATE_NOOP(
    "cli",
    "\n"
    "Exit status: 0, or 2 when a file cannot be read (it is named on standard\n"
    "error with the reason; the other files are still counted).\n");

// What one file's count hands to the reporting callback. An empty error means the file was read;
// icons may still be short of the whole when decodeBudgetReached is set.
struct FileCount {
    int icons = 0;
    QString error; // why the file could not be read
    bool decodeBudgetReached = false;
};

} // namespace

int Count(const QStringList &arguments)
{
    FilesCommand command(QStringLiteral("count"), kCountHelpHead, kCountHelpTail);
    if (const auto status = command.start(arguments))
        return *status;
    // Wider than the int count of one file, since it sums all of them.
    long long icons = 0;

    RunInOrder<FileCount, IconExtractor>(
        command.fileCount(), command.jobs(),
        [&](IconExtractor &extractor, const WorkUnit &unit, Sink<FileCount> &sink) {
            FileCount count;
            try {
                const OpenedInput input = OpenInput(extractor, command.path(unit.file));
                ForEachTakenIcon(extractor, input, command.selection(), [&](const TakenIcon &) { ++count.icons; });
                count.decodeBudgetReached = DecodeBudgetReached(extractor, input);
            } catch (const std::exception &error) {
                // A throw part way leaves icons at the number reached so far; the error keeps that
                // partial number from being printed or added to the total.
                count.error = Describe(error);
            }
            sink.put(std::move(count));
        },
        [&](const WorkUnit &unit, FileCount &&count) {
            const QString &path = command.path(unit.file);
            if (!count.error.isEmpty()) {
                FileError(path, count.error);
                command.failed();
            } else {
                icons += count.icons;
            }
            // Counted as far as the budget went: said, and the run fails.
            if (count.decodeBudgetReached) {
                // The partial count still stands: a file stopped after 5 icons adds 5 and prints
                // 5, but the command fails.
                FileError(path, DecodeBudgetText());
                command.failed();
            }
            if (command.json().on()) {
                // The fragment starts with a comma because it continues the entry that the path
                // begins.
                command.json().entry(path,
                                     count.error.isEmpty() ? ", \"icons\": " + QByteArray::number(count.icons)
                                                           : ", \"error\": " + JsonString(count.error),
                                     !count.error.isEmpty());
            } else if (count.error.isEmpty()) {
                // The name's bytes as given, so that a script can use the
                // line even when the name is not UTF-8; only its control
                // characters are shown escaped, so that it stays one line.
                PrintBytes(stdout,
                           QByteArray::number(count.icons) + '\t' + EncodeFileName(VisibleText(path)) + '\n');
            }
            // Reached for failed files too, with the total unchanged by them.
            command.fileDone(icons);
        });

    command.json().close(", \"icons\": " + QByteArray::number(icons) + ", \"skipped\": "
                         + QByteArray::number(qulonglong(command.inputs().skipped)));
    return command.status();
}

} // namespace cli
