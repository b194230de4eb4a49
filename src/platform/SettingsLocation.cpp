#include "platform/SettingsLocation.h"

#include "platform/Paths.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool accessAllowsWriting(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString configurationFolder(const SettingsEnvironment &environment)
{
    // The base directory rules ask for relative values to be ignored.
    if (QDir::isAbsolutePath(environment.configHome))
        return QDir::cleanPath(environment.configHome);
    if (QDir::isAbsolutePath(environment.home))
        return QDir::cleanPath(environment.home + QStringLiteral("/.config"));
    return QString();
}

} // namespace

SettingsEnvironment SettingsEnvironment::current()
{
    return {qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"),
            accessAllowsWriting};
}

QString SettingsFileName(const QString &exePath, const SettingsEnvironment &environment)
{
    const QString besideExe = ChangeFileExt(exePath, QStringLiteral(".INI"));
    if (FileExists(besideExe))
        return besideExe;
    const QString exeFolder = QFileInfo(besideExe).absolutePath();
    const auto writable = environment.folderIsWritable ? environment.folderIsWritable
                                                       : accessAllowsWriting;
    if (writable(exeFolder))
        return besideExe;
    const QString configFolder = configurationFolder(environment);
    if (configFolder.isEmpty())
        return besideExe;
    return configFolder + QStringLiteral("/pictaro/") + ExtractFileName(besideExe);
}

bool SettingsMayBeWritten(const QString &exePath, const IVolumeService &volumes)
{
    const std::optional<Volume> volume = volumes.VolumeOf(exePath);
    return !volume || volume->kind != VolumeKind::CdRom;
}

bool MakeSettingsFolder(const QString &settingsFile)
{
    return QDir().mkpath(QFileInfo(settingsFile).absolutePath());
}
