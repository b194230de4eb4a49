// The settings file: the two panels' background colours, and where the
// window stood and which folder was browsed when the program last ended.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/model/KeptSettings.h"
#include "app/model/WindowPlace.h"

#include "messages/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"
#include "filelist/FileListView.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Line feed before carriage return, as the greeting always had it.
const char *const WelcomeText = QT_TRANSLATE_NOOP("MainWindow",
                                                  "Welcome to the Pictaro - this is your first program start !"
                                                  "\n\r\n\r"
                                                  "Please use the right mouse button to activate the menus."
                                                  "\n\r");

QString settingsPath()
{
    return SettingsFileName(PictaroApplication::executablePath(), SettingsEnvironment::current());
}

} // namespace

void MainWindow::LoadSettings()
{
    const std::optional<KeptSettings> kept = KeptSettings::Read(settingsPath());
    if (!kept) {
        Messages->ShowMsg(MessageKind::Information, tr(WelcomeText));
        return;
    }
    Work.SetBackground(PanelKind::Extracted, kept->extractedBackground);
    Work.SetBackground(PanelKind::Library, kept->libraryBackground);
    m_lastFolder = kept->folder;
    SetIconSide(kept->iconSide.value_or(IconPanelView::kIconSides[0]));
}

void MainWindow::restoreWindowPlace()
{
    // Before the window is shown its frame is not known: a title bar of the
    // usual height is kept free until it is.
    const QMargins usualFrame(0, 2 * fontMetrics().height(), 0, 0);
    const std::optional<KeptSettings> kept = KeptSettings::Read(settingsPath());
    if (kept)
        m_browserWidth = kept->browserWidth.value_or(DefaultBrowserWidth);
    if (kept && kept->windowPlace) {
        QRect place = *kept->windowPlace;
        place.setSize(place.size().expandedTo(minimumSize()));
        // A place on a screen that is gone (or never seen here) is not used:
        // the window stays centred on the screen it starts on.
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(place)) {
                setGeometry(place);
                break;
            }
        }
        if (place.size() != size())
            resize(place.size());
    }
    fitWindowToScreen(usualFrame);
    m_restoredSize = size();
    arrangeControls();
    if (kept && kept->maximized)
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
    if (!SettingsMayBeWritten(PictaroApplication::executablePath(), Volumes::service()))
        return;
    const QString path = settingsPath();
    MakeSettingsFolder(path);
    KeptSettings kept;
    kept.extractedBackground = Work.Background(PanelKind::Extracted);
    kept.libraryBackground = Work.Background(PanelKind::Library);
    kept.iconSide = m_iconSide;
    // A window never shown has no place of its own to keep.
    if (m_shownOnce) {
        kept.windowPlace = isMaximized() ? normalGeometry() : geometry();
        kept.maximized = isMaximized();
        kept.browserWidth = m_browserWidth;
    }
    kept.folder = FileView->Directory();
    kept.Write(path);
}
