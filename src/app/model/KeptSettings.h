#pragma once
// What the program keeps between runs in its settings file: the panels'
// background colours, where the window stood and whether it was maximised,
// and the folder browsed last. The file's sections and keys are the ones it
// always had ("[Options]" Bgc1 and Bgc2, "[Window]", "[Browser]" Folder).

#include "platform/Colors.h"

#include <QRect>
#include <QString>

#include <optional>

struct KeptSettings {
    TColor extractedBackground = clBackground;
    TColor libraryBackground = clBackground;
    // The window's place when it was not maximised; none for a window never
    // shown, or a place the file does not hold whole.
    std::optional<QRect> windowPlace;
    bool maximized = false;
    QString folder;

    // What `fileName` holds; nothing when there is no such file, as at the
    // program's first start.
    static std::optional<KeptSettings> Read(const QString &fileName);
    // Writes every value into `fileName`, keeping the file's other lines.
    // A folder whose name cannot be a line of the file is not written.
    // Throws what SettingsFile throws when the file cannot be written.
    void Write(const QString &fileName) const;
};
