/*
 * Turns the words after a command's name into settings and a list of files, and makes the help
 * texts that go with them. ReadArguments walks the words once and matches each option against a
 * table, whose callbacks check the value and store it. FileOptions supplies such a table bound to
 * its own fields, so they hold the user's choices once the walk has ended, and jobCount is to be
 * asked only then. Help constants stay untranslated until HelpText or BudgetsHelp looks them up.
 */
#include "cli/Arguments.h"

#include "cli/Cli.h"
#include "cli/ExtractFile.h"
#include "icons/Limits.h"
#include "platform/Translations.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace cli {

namespace {

// More jobs than this only add threads that wait for the disk.
constexpr int kMaxJobs = 256;

// The result points into `options`, so it is valid only while that vector lives unchanged. An
// option without a short form has an empty shortName, which must never count as a match.
const Option *FindOption(const std::vector<Option> &options, const QString &name)
{
    for (const Option &option : options)
        if (name == option.longName || (!option.shortName.isEmpty() && name == option.shortName))
            return &option;
    return nullptr;
}

int ProcessorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the processors this process may run on, so a run confined to 2
    // of 8 gets 2 jobs.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    // hardware_concurrency may return 0 when it cannot tell; the result must be at least 1, as
    // jobCount uses it as an upper bound.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

const char *const kFileOptionsHelp = QT_TRANSLATE_NOOP(
    "cli",
    "  -r, --recursive        walk the folders given and the folders inside them\n"
    "                         (output names keep the path below the folder given);\n"
    "                         links to folders met on the way are not followed\n"
    "      --follow           with -r, follow links to folders too, each folder\n"
    "                         once\n"
    "  -j, --jobs N           work on N files at once (default: one per processor);\n"
    "                         the output is the same for every N\n"
    "      --id ID            only the icons whose resource id (a number) or\n"
    "                         name is ID; may be given more than once\n"
    "      --json             answer in JSON on standard output (see the manual)\n"
    "      --json-lines       answer in JSON Lines: one line per file as it is\n"
    "                         done, then one line of totals, so that the answers\n"
    "                         of separate runs concatenate\n");

const char *const kNamesShownHelp = QT_TRANSLATE_NOOP(
    "cli",
    "Names are printed as their bytes, except that control characters show as\n"
    "\\xHH (C1 characters as \\u00HH), so that each name stays on its line;\n"
    "--json and --json-lines give every name exactly.\n"
    "\n");

const char *const kBudgetsHelp = QT_TRANSLATE_NOOP(
    "cli",
    "\n"
    "Budgets of one input: the images decoded for it, %1 million pixels;\n"
    "the pictures and icon files extract writes of it, %2 MB. An input that\n"
    "reaches one is named on standard error with what was left out, and the\n"
    "run goes on with the next (exit status 2).\n");

QString BudgetsHelp()
{
    // Both numbers go in with a single arg call; the shift by 20 turns bytes into units of
    // 1048576.
    return Texts::tr(kBudgetsHelp)
        .arg(QString::number(kDecodedPixelsPerFile / 1000000), QString::number(kOutputBytesPerInput >> 20));
}

const char *const kHelpOptionHelp = QT_TRANSLATE_NOOP("cli", "  -h, --help             show this help and exit\n");

QString HelpText(std::initializer_list<const char *> parts)
{
    QString text;
    for (const char *part : parts)
        text += Texts::tr(part);
    return text;
}

// Callbacks run as their options are met, so when a later word is refused the earlier ones have
// already taken effect. Likewise, help is shown only if no error comes before it.
std::optional<int> ReadArguments(const QString &command, const QStringList &arguments,
                                 const std::vector<Option> &options, const std::function<QString()> &help,
                                 QStringList &files)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (IsHelp(argument)) {
            Print(stdout, help());
            return kSuccess;
        }
        if (argument == QLatin1String("--")) {
            files += arguments.mid(i + 1);
            break;
        }
        // A lone "-" counts as a file name, not as an option.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            files << argument;
            continue;
        }
        // The option's name and a value joined to it, if any.
        QString name = argument;
        // Kept optional so that "--id=" (joined, empty value) differs from "--id", which takes the
        // next word.
        std::optional<QString> joined;
        if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            if (equals > 0) {
                name = argument.left(equals);
                joined = argument.mid(equals + 1);
            }
        } else if (argument.size() > 2) {
            // Whatever follows the letter is its value: "-j4" gives "-j" and "4". Short flags
            // therefore cannot be bundled, and "-rj" is refused because -r takes no value.
            name = argument.left(2);
            joined = argument.mid(2);
        }
        const Option *option = FindOption(options, name);
        if (!option || (joined && !option->takesValue))
            return UsageError(Texts::tr("%1: unknown option %2").arg(command, argument));
        QString value;
        if (option->takesValue) {
            if (joined) {
                value = *joined;
            } else {
                if (i + 1 >= arguments.size())
                    return UsageError(Texts::tr("%1: %2 needs a value").arg(command, argument));
                // The next word is consumed whatever it looks like, so in "--id -h" the value is
                // "-h" and no help is shown.
                value = arguments[++i];
            }
        }
        if (const auto refused = option->take(value))
            return UsageError(QStringLiteral("%1: %2").arg(command, *refused));
    }
    if (files.isEmpty())
        return UsageError(Texts::tr("%1: no file given").arg(command));
    return std::nullopt;
}

// The callbacks capture `this`: the FileOptions must stay in place for as long as the returned
// table is used.
std::vector<Option> FileOptions::options()
{
    return {
        {"-r", "--recursive", false, [this](const QString &) -> std::optional<QString> {
             recursive = true;
             return std::nullopt;
         }},
        {"", "--follow", false, [this](const QString &) -> std::optional<QString> {
             follow = true;
             return std::nullopt;
         }},
        {"-j", "--jobs", true, [this](const QString &value) -> std::optional<QString> {
             bool number = false;
             // toInt also fails on empty text and on numbers too large for an int, so these get
             // the same refusal as 0 or 257.
             const int n = value.toInt(&number);
             if (!number || n < 1 || n > kMaxJobs)
                 return Texts::tr("--jobs takes a number from 1 to %1, not '%2'").arg(kMaxJobs).arg(value);
             jobs = n;
             return std::nullopt;
         }},
        {"", "--id", true, [this](const QString &value) -> std::optional<QString> {
             if (value.isEmpty())
                 return Texts::tr("--id takes a resource id or name");
             ids << value;
             return std::nullopt;
         }},
        {"", "--json", false, [this](const QString &) { return takeJson(JsonForm::Document); }},
        {"", "--json-lines", false, [this](const QString &) { return takeJson(JsonForm::Lines); }},
    };
}

std::optional<QString> FileOptions::takeJson(JsonForm form)
{
    // Repeating the same form is harmless; only a different second one is refused.
    if (json != JsonForm::None && json != form)
        return Texts::tr("--json and --json-lines exclude each other");
    json = form;
    // A JSON answer reads the same in every language, the reasons it gives
    // for files that fail included, so the whole run speaks English.
    InstallTranslators(QLocale::c(), {});
    return std::nullopt;
}

// With 8 jobs wanted, 3 files give 3 jobs, or 8 if files can be split; no files give 1 either way.
int FileOptions::jobCount(std::size_t files, bool filesSplit) const
{
    const int wanted = jobs > 0 ? jobs : ProcessorsAvailable();
    if (filesSplit)
        return files > 0 ? wanted : 1;
    // clamp needs its upper bound to be no less than 1, which holds because `wanted` is either a
    // positive `jobs` or the processor count.
    return int(std::clamp<std::size_t>(files, 1, std::size_t(wanted)));
}

} // namespace cli
