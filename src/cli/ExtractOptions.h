#pragma once
// What a user asks of pictaro-cli extract, read from its command line.

#include "cli/Arguments.h"
#include "cli/TakenIcons.h"
#include "icons/IconGroup.h"

#include <QString>
#include <QStringList>

namespace cli {

// What to write, and of which icons.
struct ExtractSettings {
    QString collection; // -o, or empty
    QString pngFolder;  // --png, or empty
    QString icoFolder;  // --ico, or empty
    int size = kExtractedIconSize;
    bool allSizes = false;
    IconSelection selection;

    bool writesFiles() const { return !pngFolder.isEmpty() || !icoFolder.isEmpty(); }
    bool writesAnything() const { return !collection.isEmpty() || writesFiles(); }
};

struct ExtractOptions {
    ExtractSettings settings;
    FileOptions files;  // which files, how many at once, --id, JSON
    QStringList names;  // the files and folders named
};

} // namespace cli
