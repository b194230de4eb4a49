/*
 * Read and Write share the same section and key constants, so what one writes the other finds
 * again. Read gives each lookup a fallback for a missing key, and Write leaves out optional values
 * that are not set.
 */
#include "app/model/KeptSettings.h"

#include "platform/Paths.h"
#include "platform/SettingsFile.h"

namespace {

const QString Section = QStringLiteral("Options");
const QString Bgc1 = QStringLiteral("Bgc1");
const QString Bgc2 = QStringLiteral("Bgc2");
const QString WindowSection = QStringLiteral("Window");
const QString Browser = QStringLiteral("Browser");
const QString Folder = QStringLiteral("Folder");
const char *const PlaceKeys[] = {"Left", "Top", "Width", "Height"};
const QString Maximized = QStringLiteral("Maximized");
const QString BrowserWidth = QStringLiteral("BrowserWidth");
const QString IconSize = QStringLiteral("IconSize");

// Zero and negative numbers count as not set, so the -1 that Read passes as the fallback for a
// missing key comes out as none.
std::optional<int> PositiveOrNone(int value)
{
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<KeptSettings> KeptSettings::Read(const QString &fileName)
{
    if (!FileExists(fileName))
        return std::nullopt;
    const SettingsFile file(fileName);
    KeptSettings kept;
    kept.extractedBackground = ColorOfNumber(file.readInteger(Section, Bgc1, DesktopColorNumber));
    kept.libraryBackground = ColorOfNumber(file.readInteger(Section, Bgc2, DesktopColorNumber));
    kept.folder = file.readString(Browser, Folder, QString());
    int place[4];
    for (int i = 0; i < 4; ++i)
        place[i] = file.readInteger(WindowSection, QString::fromLatin1(PlaceKeys[i]), -1);
    // Only the sizes are tested, since a window on a screen left of or above the main one has a
    // negative left or top. A missing width or height reads as -1 and fails here.
    if (place[2] >= 0 && place[3] >= 0)
        kept.windowPlace = QRect(place[0], place[1], place[2], place[3]);
    kept.maximized = file.readInteger(WindowSection, Maximized, 0) != 0;
    kept.browserWidth = PositiveOrNone(file.readInteger(WindowSection, BrowserWidth, -1));
    kept.iconSide = PositiveOrNone(file.readInteger(Section, IconSize, -1));
    return kept;
}

void KeptSettings::Write(const QString &fileName) const
{
    SettingsFile file(fileName);
    file.writeInteger(Section, Bgc1, NumberOfColor(extractedBackground));
    file.writeInteger(Section, Bgc2, NumberOfColor(libraryBackground));
    if (iconSide)
        file.writeInteger(Section, IconSize, *iconSide);
    // Without a place the maximised flag is not written either, so the lines of an earlier run
    // stay as they are.
    if (windowPlace) {
        const QRect &place = *windowPlace;
        const int values[] = {place.left(), place.top(), place.width(), place.height()};
        for (int i = 0; i < 4; ++i)
            file.writeInteger(WindowSection, QString::fromLatin1(PlaceKeys[i]), values[i]);
        file.writeInteger(WindowSection, Maximized, maximized ? 1 : 0);
    }
    if (browserWidth)
        file.writeInteger(WindowSection, BrowserWidth, *browserWidth);
    // A line break would split the value over two lines. An empty folder is skipped, so one
    // written earlier stays.
    if (!folder.isEmpty() && !folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r')))
        file.writeString(Browser, Folder, folder);
}
