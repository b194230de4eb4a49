#pragma once
// What the program keeps between runs in its settings file: the panels'
// background colours and the panels' icon size, where the window stood, whether
// it was maximised and how wide its browser column was, and the folder browsed
// last ("[Options]" Bgc1, Bgc2 and IconSize, "[Window]", "[Browser]" Folder).

#include "platform/gui/Colors.h"

#include <QRect>
#include <QString>

#include <optional>

struct KeptSettings {
    QColor extractedBackground = DesktopColor();
    QColor libraryBackground = DesktopColor();
    // The window's place when it was not maximised; none for a window never
    // shown, or a place the file does not hold whole.
    std::optional<QRect> windowPlace;
    bool maximized = false;
    // The browser column's width, kept with the window's place.
    std::optional<int> browserWidth;
    // The side at which the panels draw their icons.
    std::optional<int> iconSide;
    QString folder;

    // What `fileName` holds; nothing when there is no such file, as at the
    // program's first start.
    static std::optional<KeptSettings> Read(const QString &fileName);
    // Writes every value into `fileName`, keeping the file's other lines.
    // A folder whose name cannot be a line of the file is not written.
    // Throws what SettingsFile throws when the file cannot be written.
    void Write(const QString &fileName) const;
};
