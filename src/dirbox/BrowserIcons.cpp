/*
 * Picks the icons for drives and folders, asking the desktop theme or the system's icon provider
 * first and falling back on a generic icon. The functions share one provider.
 */
#include "dirbox/BrowserIcons.h"

#include "platform/Volumes.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace {

const QFileIconProvider &provider()
{
    // Made on first use rather than at program start, since icons need the GUI application to
    // exist.
    static const QFileIconProvider instance;
    return instance;
}

} // namespace

QIcon DriveIcon(const QString &root, int kind)
{
    Q_UNUSED(root)
    // Desktop themes name icons per kind of medium; the provider's generic
    // ones stand in where the theme has none.
    switch (kind) {
    case VolumeKind::Remote:
        return QIcon::fromTheme(QStringLiteral("folder-remote"),
                                provider().icon(QAbstractFileIconProvider::Network));
    case VolumeKind::CdRom:
        return QIcon::fromTheme(QStringLiteral("drive-optical"),
                                provider().icon(QAbstractFileIconProvider::Drive));
    case VolumeKind::Removable:
        return QIcon::fromTheme(QStringLiteral("drive-removable-media"),
                                provider().icon(QAbstractFileIconProvider::Drive));
    // Fixed disks and kinds not named above share the hard disk icon.
    default:
        return QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                provider().icon(QAbstractFileIconProvider::Drive));
    }
}

QIcon ClosedFolderIconOf(const QString &path)
{
    const QIcon icon = provider().icon(QFileInfo(path));
    return icon.isNull() ? provider().icon(QAbstractFileIconProvider::Folder) : icon;
}

QIcon OpenFolderIconOf(const QString &path)
{
    // The closed icon is an argument, so it is looked up even when the theme has an open folder.
    return QIcon::fromTheme(QStringLiteral("folder-open"), ClosedFolderIconOf(path));
}
