#pragma once
// The command line of a command: its options (anywhere before "--", with a
// value as "-j 4", "-j4", "--jobs 4" or "--jobs=4") and the files it names.

#include "cli/Json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace cli {

struct Option {
    QString shortName; // "-r", or empty
    QString longName;  // "--recursive"
    bool takesValue = false;
    // Takes the value (empty for a flag); returns why it is refused.
    std::function<std::optional<QString>(const QString &value)> take;
};

// Reads `arguments` of `command` into `options` and `files`. Returns nothing
// when the command is to run; otherwise its exit status, after printing the
// text `help` makes (for -h or --help: made only then, since translating and
// filling in a help costs a run that does not show it) or the usage error.
std::optional<int> ReadArguments(const QString &command, const QStringList &arguments,
                                 const std::vector<Option> &options, const std::function<QString()> &help,
                                 QStringList &files);

// What count, list and extract share: which files, how many at once, which
// icons, and whether to answer in JSON.
struct FileOptions {
    bool recursive = false;
    bool follow = false; // links to folders met in a walk are followed
    int jobs = 0; // 0: one per processor the tool may run on
    QStringList ids;
    JsonForm json = JsonForm::None;

    std::vector<Option> options();
    // The jobs of a run over `files` files: no more than there are files,
    // unless the work of a file may be split into parts (`filesSplit`),
    // which then run on every job.
    int jobCount(std::size_t files, bool filesSplit = false) const;

private:
    std::optional<QString> takeJson(JsonForm form);
};

// The help lines of those options, and of -h and --help, untranslated.
extern const char *const kFileOptionsHelp;
extern const char *const kHelpOptionHelp;
// The budgets of one input, for the end of a command's help, translated.
QString BudgetsHelp();
// How count and list show names in their lines of text, untranslated.
extern const char *const kNamesShownHelp;

// The parts of a help text, each in the user's language, joined.
QString HelpText(std::initializer_list<const char *> parts);

} // namespace cli
