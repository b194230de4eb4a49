// The settings file: the two panels' background colours.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"

#include "msg32/Msg.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsLocation.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"

namespace {

const QString Section = QStringLiteral("Options");
const QString Bgc1 = QStringLiteral("Bgc1");
const QString Bgc2 = QStringLiteral("Bgc2");

// Line feed before carriage return, as the greeting always had it.
const QString WelcomeText = QStringLiteral("Welcome to the Pictaro - this is your first program start !"
                                           "\n\r\n\r"
                                           "Please use the right mouse button to activate the menus."
                                           "\n\r");

} // namespace

void TForm1::LoadSettings()
{
    const QString path = SettingsFileName(Application()->ExeName(), SettingsEnvironment::current());
    if (!FileExists(path)) {
        Msg1->ShowMsg(mbInformation, WelcomeText);
        return;
    }
    const TIniFile settings(path);
    ExtractedView->SetColor(settings.ReadInteger(Section, Bgc1, clBackground));
    LibraryView->SetColor(settings.ReadInteger(Section, Bgc2, clBackground));
}

void TForm1::SaveSettings()
{
    const QString exeName = Application()->ExeName();
    if (!SettingsMayBeWritten(exeName, Volumes::service()))
        return;
    const QString path = SettingsFileName(exeName, SettingsEnvironment::current());
    MakeSettingsFolder(path);
    TIniFile settings(path);
    settings.WriteInteger(Section, Bgc1, ExtractedView->Color());
    settings.WriteInteger(Section, Bgc2, LibraryView->Color());
}
