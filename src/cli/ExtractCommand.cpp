// pictaro-cli extract: the icons of many files into a collection, PNG
// pictures (at one size, or every image) and icon files, on several threads.
// The command reads what is asked (ExtractOptions.h), runs it (ExtractRun.h)
// and reports what came of it.

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/ExtractOptions.h"
#include "cli/ExtractRun.h"
#include "cli/InputFiles.h"
#include "cli/InputGuard.h"
#include "cli/Json.h"
#include "icons/Limits.h"
#include "platform/FileNames.h"

#include <QDir>

#include <optional>
#include <sys/stat.h>

#include <vector>

namespace cli {

namespace {

const char *const kExtractHelpHead = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli extract [OPTION]... FILE...\n"
    "Take the icons of the files, in the order given, each file's icons in the\n"
    "program's order. A file whose lower-cased extension is .ics and that ends\n"
    "with the collection trailer is read as a collection.\n"
    "\n"
    "  -o, --output OUT.ics   write the icons as a collection file (replaced\n"
    "                         atomically: a failed write leaves it as it was;\n"
    "                         when no icon is found it is not written)\n"
    "      --png DIR          write each icon's 32 x 32 image with alpha as\n"
    "                         DIR/<file name>-<n>.png, n the icon's index in its\n"
    "                         file as list shows it; pixels that invert the\n"
    "                         screen under them are transparent there, since a\n"
    "                         PNG cannot hold them (--ico keeps them)\n"
    "      --size N|max       with --png: the picture for N x N (the image of\n"
    "                         that size with the most colours, else the\n"
    "                         smallest larger image, else the largest smaller\n"
    "                         one, scaled), or the largest image at its own\n"
    "                         size (max); 32 when not given\n"
    "      --all-sizes        with --png: every image of each icon as it is, as\n"
    "                         DIR/<file name>-<n>-<width>x<height>-<bits>.png\n"
    "      --ico DIR          write each icon with all its images, as stored,\n"
    "                         as the icon file DIR/<file name>-<n>.ico\n");
const char *const kExtractHelpTail = QT_TRANSLATE_NOOP(
    "cli",
    "\n"
    "Prints \"N icons from M files\" on standard error, and on a terminal the\n"
    "progress of a run that takes longer than a second.\n"
    "Exit status: 0 when icons were found, 1 (\"No icons found !\") when none,\n"
    "2 on a usage or file error (a file that cannot be read or written is\n"
    "named, and the other files are still done).\n");

std::optional<QString> TakeFolder(QString &into, const QString &option, const QString &value)
{
    if (value.isEmpty())
        return Texts::tr("%1 needs a folder").arg(option);
    into = value;
    return std::nullopt;
}

// Reads the command line into `options`. Returns nothing when the command
// is to run; otherwise its exit status, after the help or the usage error.
std::optional<int> ReadExtractOptions(const QStringList &arguments, ExtractOptions &options)
{
    ExtractSettings &settings = options.settings;
    bool sizeGiven = false;
    std::vector<Option> known = options.files.options();
    known.push_back({"-o", "--output", true, [&](const QString &value) -> std::optional<QString> {
                         if (value.isEmpty())
                             return Texts::tr("%1 needs a file name").arg(QStringLiteral("--output"));
                         settings.collection = value;
                         return std::nullopt;
                     }});
    known.push_back({"", "--png", true, [&](const QString &value) {
                         return TakeFolder(settings.pngFolder, QStringLiteral("--png"), value);
                     }});
    known.push_back({"", "--ico", true, [&](const QString &value) {
                         return TakeFolder(settings.icoFolder, QStringLiteral("--ico"), value);
                     }});
    known.push_back({"", "--size", true, [&](const QString &value) -> std::optional<QString> {
                         bool number = false;
                         const int size = value.toInt(&number);
                         if (value == QLatin1String("max"))
                             settings.size = kLargestImage;
                         else if (number && size >= 1 && size <= kMaxIconSide)
                             settings.size = size;
                         else
                             return Texts::tr("--size takes a number from 1 to %1 or 'max', not '%2'")
                                 .arg(QString::number(kMaxIconSide), value);
                         sizeGiven = true;
                         return std::nullopt;
                     }});
    known.push_back({"", "--all-sizes", false, [&](const QString &) -> std::optional<QString> {
                         settings.allSizes = true;
                         return std::nullopt;
                     }});
    const auto help = [] {
        return HelpText({kExtractHelpHead, kFileOptionsHelp, kHelpOptionHelp, kExtractHelpTail}) + BudgetsHelp();
    };
    if (const auto status = ReadArguments(QStringLiteral("extract"), arguments, known, help, options.names))
        return *status;
    if ((sizeGiven || settings.allSizes) && settings.pngFolder.isEmpty())
        return UsageError(Texts::tr("extract: %1 needs --png").arg(sizeGiven ? "--size" : "--all-sizes"));
    if (sizeGiven && settings.allSizes)
        return UsageError(Texts::tr("extract: --size and --all-sizes exclude each other"));
    settings.selection = IconSelection(options.files.ids);
    return std::nullopt;
}

// A path made absolute and plain ("a/./b/../c" as "a/c"), for telling
// whether one output lies inside the folder of another.
QString PlainPath(const QString &path)
{
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path);
}

// The path of `file` below `folder`, when it lies there: by their names, or
// by the folder holding the file being that folder (reached by a link).
std::optional<QString> PathBelow(const QString &file, const QString &folder)
{
    const QString plainFile = PlainPath(file);
    const QString plainFolder = PlainPath(folder);
    if (plainFile.startsWith(plainFolder + QLatin1Char('/')))
        return plainFile.mid(plainFolder.size() + 1);
    struct stat fileFolder {};
    struct stat outputFolder {};
    if (::stat(EncodeFileName(ExtractFileDir(plainFile)).constData(), &fileFolder) == 0
        && ::stat(EncodeFileName(plainFolder).constData(), &outputFolder) == 0
        && fileFolder.st_dev == outputFolder.st_dev && fileFolder.st_ino == outputFolder.st_ino)
        return ExtractFileName(plainFile);
    return std::nullopt;
}

// The option ("--png", "--ico") one of whose files the collection would be,
// or nothing. Their names are the input's output name, "-" and more, in
// their folder.
std::optional<QString> OutputNamedLikeCollection(const ExtractSettings &settings, const InputFiles &inputs)
{
    const struct {
        const QString &folder;
        const char *option;
        const char *suffix;
    } outputs[] = {{settings.pngFolder, "--png", ".png"}, {settings.icoFolder, "--ico", ".ico"}};
    for (const auto &output : outputs) {
        if (output.folder.isEmpty())
            continue;
        const auto below = PathBelow(settings.collection, output.folder);
        if (!below || !below->endsWith(QLatin1String(output.suffix)))
            continue;
        for (const InputFile &input : inputs.files)
            if (below->startsWith(input.outputName + QLatin1Char('-')))
                return QString::fromLatin1(output.option);
    }
    return std::nullopt;
}

// Whether the outputs can be written for these inputs: none is an input,
// no two inputs give the same names, and the output folders are there.
// Returns nothing when the run can start; otherwise its exit status, after
// saying why.
std::optional<int> CheckOutputs(const ExtractSettings &settings, const InputFiles &inputs, const InputGuard &guard)
{
    if (!settings.collection.isEmpty()) {
        if (const auto input = guard.inputAt(settings.collection)) {
            FileError(settings.collection, InputGuard::Refusal(*input));
            return kFailure;
        }
    }
    if (!settings.writesFiles())
        return std::nullopt;
    // The collection would be written over by a picture or an icon file of
    // the run, or write over one: refused before anything is done.
    if (!settings.collection.isEmpty()) {
        if (const auto option = OutputNamedLikeCollection(settings, inputs)) {
            FileError(settings.collection,
                      Texts::tr("is also the name of a file that %1 writes; nothing was written").arg(*option));
            return kFailure;
        }
    }
    // Two files of one name would write the same output names over each other.
    const QString shared = SharedOutputName(inputs.files);
    if (!shared.isEmpty())
        return UsageError(Texts::tr("extract: two files are named %1; their images would share the names %1-<n>%2")
                              .arg(DisplayFileName(shared),
                                   settings.pngFolder.isEmpty() ? QStringLiteral(".ico") : QStringLiteral(".png")));
    for (const QString &folder : {settings.pngFolder, settings.icoFolder}) {
        if (folder.isEmpty())
            continue;
        if (const auto why = MakeFolder(folder)) {
            FileError(folder, Texts::tr("cannot create the folder: %1").arg(*why));
            return kFailure;
        }
    }
    return std::nullopt;
}

// The summary of a run (on standard error, and as JSON when asked) and its
// exit status.
int ReportExtraction(const ExtractOptions &options, const InputFiles &inputs, const ExtractOutcome &outcome,
                     JsonFileList &lines)
{
    Message(Texts::tr("%1 icons from %2 files").arg(outcome.iconsFound).arg(outcome.filesRead));
    if (inputs.skipped > 0)
        Message(Texts::tr("%1 entries skipped: neither files nor folders, links to folders, or links that loop").arg(inputs.skipped));
    const bool noIcons = outcome.status == kSuccess && outcome.iconsFound == 0;
    if (noIcons)
        Message(Texts::tr("No icons found !"));
    const QByteArray collectionJson =
        outcome.collectionWritten ? JsonString(options.settings.collection) : QByteArray("null");
    if (options.files.json == JsonForm::Lines) {
        lines.close(", \"icons\": " + QByteArray::number(outcome.iconsFound)
                        + ", \"skipped\": " + QByteArray::number(qulonglong(inputs.skipped))
                        + ", \"pictures\": " + QByteArray::number(qulonglong(outcome.picturesWritten))
                        + ", \"icon_files\": " + QByteArray::number(qulonglong(outcome.iconFilesWritten)),
                    ", \"collection\": " + collectionJson + ", \"errors\": [" + outcome.lineErrors + ']');
    } else if (options.files.json == JsonForm::Document) {
        QByteArray json = "{\"files\": " + QByteArray::number(outcome.filesRead)
            + ", \"failed\": " + QByteArray::number(qulonglong(inputs.files.size() - std::size_t(outcome.filesRead)))
            + ", \"icons\": " + QByteArray::number(outcome.iconsFound)
            + ", \"skipped\": " + QByteArray::number(qulonglong(inputs.skipped))
            + ", \"collection\": " + collectionJson
            + ", \"pictures\": " + QByteArray::number(qulonglong(outcome.picturesWritten))
            + ", \"icon_files\": " + QByteArray::number(qulonglong(outcome.iconFilesWritten))
            + ", \"errors\": [" + outcome.errorsJson + (outcome.errorsJson.isEmpty() ? "]" : "\n  ]") + "}\n";
        PrintBytes(stdout, json);
    }
    if (outcome.status != kSuccess)
        return outcome.status;
    return noIcons ? kNoIcons : kSuccess;
}

} // namespace

int Extract(const QStringList &arguments)
{
    ExtractOptions options;
    if (const auto status = ReadExtractOptions(arguments, options))
        return *status;
    const InputFiles inputs = CollectInputFiles(options.names, options.files.recursive, options.files.follow);
    InputGuard guard;
    for (const InputFile &input : inputs.files)
        guard.add(input.path);
    if (const auto status = CheckOutputs(options.settings, inputs, guard))
        return *status;

    JsonFileList lines(options.files.json == JsonForm::Lines ? JsonForm::Lines : JsonForm::None);
    const ExtractOutcome outcome = RunExtraction(options, inputs, guard, lines);
    return ReportExtraction(options, inputs, outcome, lines);
}

} // namespace cli
