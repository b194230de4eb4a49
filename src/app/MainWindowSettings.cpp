// The settings file: the two panels' background colours, and where the
// window stood and which folder was browsed when the program last ended.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"

#include "messages/MessageBoxes.h"
#include "platform/Paths.h"
#include "app/model/KeptSettings.h"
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
}

void MainWindow::restoreWindowPlace()
{
    const std::optional<KeptSettings> kept = KeptSettings::Read(settingsPath());
    if (!kept || !kept->windowPlace)
        return;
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
    if (kept->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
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
    // A window never shown has no place of its own to keep.
    if (m_shownOnce) {
        kept.windowPlace = isMaximized() ? normalGeometry() : geometry();
        kept.maximized = isMaximized();
    }
    kept.folder = FileView->Directory();
    kept.Write(path);
}
