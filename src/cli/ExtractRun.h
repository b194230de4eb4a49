#pragma once
// The work of pictaro-cli extract: the icons of many files taken on several
// threads, and written in the order of the files as a collection, PNG
// pictures and icon files.

#include "cli/Cli.h"
#include "cli/ExtractOptions.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace cli {

class InputGuard;
class JsonFileList;
struct InputFiles;

// What a run came to, for its summary.
struct ExtractOutcome {
    int status = kSuccess; // kFailure once an error was said
    int iconsFound = 0;
    int filesRead = 0;
    std::size_t picturesWritten = 0;
    std::size_t iconFilesWritten = 0;
    bool collectionWritten = false;
    QByteArray errorsJson; // with a JSON document, its "errors" entries
    QByteArray lineErrors; // with JSON Lines, the errors of the run itself
};

// Makes `path` and its missing parents. Returns why it could not, or nothing.
std::optional<QString> MakeFolder(const QString &path);

// Takes the icons of `inputs` and writes what `options` asks for, none over
// an input `guard` knows. Errors are said as they come: on standard error,
// and with JSON Lines in each file's line of `lines`. The output folders
// are already there.
ExtractOutcome RunExtraction(const ExtractOptions &options, const InputFiles &inputs, const InputGuard &guard,
                             JsonFileList &lines);

} // namespace cli
