// The settings file: the two panels' background colours, and where the
// window stood and which folder was browsed when the program last ended.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/model/WindowPlace.h"

#include "messages/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsLocation.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"
#include "filelist/FileListView.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString Section = QStringLiteral("Options");
const QString Bgc1 = QStringLiteral("Bgc1");
const QString Bgc2 = QStringLiteral("Bgc2");
const QString IconSize = QStringLiteral("IconSize");
const QString WindowSection = QStringLiteral("Window");
const QString Browser = QStringLiteral("Browser");
const QString Folder = QStringLiteral("Folder");
const char *const PlaceKeys[] = {"Left", "Top", "Width", "Height"};
const QString Maximized = QStringLiteral("Maximized");
const QString BrowserWidth = QStringLiteral("BrowserWidth");

// Line feed before carriage return, as the greeting always had it.
const char *const WelcomeText = QT_TRANSLATE_NOOP("MainWindow",
                                                  "Welcome to the Pictaro - this is your first program start !"
                                                  "\n\r\n\r"
                                                  "Please use the right mouse button to activate the menus."
                                                  "\n\r");

} // namespace

void MainWindow::LoadSettings()
{
    const QString path = SettingsFileName(PictaroApplication::executablePath(), SettingsEnvironment::current());
    if (!FileExists(path)) {
        Messages->ShowMsg(MessageKind::Information, tr(WelcomeText));
        return;
    }
    const SettingsFile settings(path);
    Work.SetBackground(PanelKind::Extracted, settings.readInteger(Section, Bgc1, clBackground));
    Work.SetBackground(PanelKind::Library, settings.readInteger(Section, Bgc2, clBackground));
    m_lastFolder = settings.readString(Browser, Folder, QString());
    SetIconSide(settings.readInteger(Section, IconSize, IconPanelView::kIconSides[0]));
}

void MainWindow::restoreWindowPlace()
{
    // Before the window is shown its frame is not known: a title bar of the
    // usual height is kept free until it is.
    const QMargins usualFrame(0, 2 * fontMetrics().height(), 0, 0);
    const QString path = SettingsFileName(PictaroApplication::executablePath(), SettingsEnvironment::current());
    if (!FileExists(path)) {
        fitWindowToScreen(usualFrame);
        m_restoredSize = size();
        return;
    }
    const SettingsFile settings(path);
    m_browserWidth = settings.readInteger(WindowSection, BrowserWidth, DefaultBrowserWidth);
    int place[4];
    for (int i = 0; i < 4; ++i)
        place[i] = settings.readInteger(WindowSection, QString::fromLatin1(PlaceKeys[i]), -1);
    const QRect kept(place[0], place[1], place[2], place[3]);
    if (place[2] > 0 && place[3] > 0) {
        // A place on a screen that is gone (or never seen here) is not used:
        // the window stays centred on the screen it starts on.
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(kept)) {
                setGeometry(kept);
                break;
            }
        }
        if (kept.size() != size())
            resize(kept.size());
    }
    fitWindowToScreen(usualFrame);
    m_restoredSize = size();
    arrangeControls();
    if (settings.readInteger(WindowSection, Maximized, 0) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::fitWindowToScreen(const QMargins &frame)
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    const QRect area = ScreenAreaFor(geometry(), areas);
    setMinimumSize(FittingMinimumSize(DefaultSize, frame, area));
    if (isMaximized() || isFullScreen())
        return;
    const QRect fitted = FitWindowPlace(geometry(), frame, area);
    if (fitted != geometry())
        setGeometry(fitted);
}

void MainWindow::SaveSettings()
{
    const QString exeName = PictaroApplication::executablePath();
    if (!SettingsMayBeWritten(exeName, Volumes::service()))
        return;
    const QString path = SettingsFileName(exeName, SettingsEnvironment::current());
    MakeSettingsFolder(path);
    SettingsFile settings(path);
    settings.writeInteger(Section, Bgc1, Work.Background(PanelKind::Extracted));
    settings.writeInteger(Section, Bgc2, Work.Background(PanelKind::Library));
    settings.writeInteger(Section, IconSize, m_iconSide);
    // A window never shown has no place of its own to keep.
    if (m_shownOnce) {
        const QRect place = isMaximized() ? normalGeometry() : geometry();
        const int values[] = {place.left(), place.top(), place.width(), place.height()};
        for (int i = 0; i < 4; ++i)
            settings.writeInteger(WindowSection, QString::fromLatin1(PlaceKeys[i]), values[i]);
        settings.writeInteger(WindowSection, Maximized, isMaximized() ? 1 : 0);
        settings.writeInteger(WindowSection, BrowserWidth, m_browserWidth);
    }
    // A folder whose name cannot be a line of the file is not kept.
    const QString folder = FileView->Directory();
    if (!folder.isEmpty() && !folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r')))
        settings.writeString(Browser, Folder, folder);
}
