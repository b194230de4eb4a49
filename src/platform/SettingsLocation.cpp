/*
 * Works out the settings path from the executable's path, the environment values passed in and
 * whether a file already lies beside the executable. Choosing the name creates nothing. A caller
 * about to write asks separately whether the volume allows it and has the folder made first.
 */
#include "platform/SettingsLocation.h"

#include "platform/Paths.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BuildConfig.h"

namespace {

QString configurationFolder(const SettingsEnvironment &environment)
{
    // The base directory rules ask for relative values to be ignored.
    if (QDir::isAbsolutePath(environment.configHome))
        return QDir::cleanPath(environment.configHome);
    if (QDir::isAbsolutePath(environment.home))
        return QDir::cleanPath(environment.home + QStringLiteral("/.config"));
    return QString();
}

bool LiesIn(const QString &path, const QString &folder)
{
    // An empty folder must stop here: cleaned and given its slash it would become "/", which every
    // absolute path starts with.
    if (!QDir::isAbsolutePath(folder))
        return false;
    // The closing slash keeps "/src/build2/app" from counting as inside "/src/build".
    const QString inside = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(inside);
}

} // namespace

SettingsEnvironment SettingsEnvironment::current()
{
    return {qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"),
            QStringLiteral(PICTARO_BUILD_FOLDER)};
}

QString SettingsFileName(const QString &exePath, const SettingsEnvironment &environment)
{
    const QString besideExe = ChangeFileExt(exePath, QStringLiteral(".INI"));
    if (FileExists(besideExe) || LiesIn(exePath, environment.buildFolder))
        return besideExe;
    const QString configFolder = configurationFolder(environment);
    if (configFolder.isEmpty())
        return besideExe;
    return configFolder + QStringLiteral("/pictaro/") + ExtractFileName(besideExe);
}

bool SettingsMayBeWritten(const QString &exePath, const IVolumeService &volumes)
{
    const std::optional<Volume> volume = volumes.VolumeOf(exePath);
    // An executable whose volume is unknown counts as writable.
    return !volume || volume->kind != VolumeKind::CdRom;
}

bool MakeSettingsFolder(const QString &settingsFile)
{
    // mkpath also makes missing parents and succeeds when the folder already exists.
    return QDir().mkpath(QFileInfo(settingsFile).absolutePath());
}
