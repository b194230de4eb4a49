#include "foldertree/FolderIcons.h"

#include "platform/Volumes.h"
#include "fileicons/SystemIcons.h"

#include <QFileIconProvider>

namespace {

const QFileIconProvider &provider()
{
    static const QFileIconProvider instance;
    return instance;
}

// The desktop's icon of `path`, or `fallback` when there is none (a path that
// is gone from the disk).
QIcon systemIconOr(const QString &path, QAbstractFileIconProvider::IconType fallback)
{
    if (!path.isEmpty()) {
        const QIcon icon = SystemIcons::service().Icon(path, SystemIconSize::Small);
        if (!icon.isNull())
            return icon;
    }
    return provider().icon(fallback);
}

} // namespace

QIcon DriveIcon(const QString &root, int kind)
{
    // Desktop themes have icons per kind of medium; where the theme has none,
    // the desktop's icon of the root stands in.
    const QIcon plain = systemIconOr(root, kind == VolumeKind::Remote
                                               ? QAbstractFileIconProvider::Network
                                               : QAbstractFileIconProvider::Drive);
    switch (kind) {
    case VolumeKind::CdRom:
        return QIcon::fromTheme(QStringLiteral("drive-optical"), plain);
    case VolumeKind::Removable:
        return QIcon::fromTheme(QStringLiteral("drive-removable-media"), plain);
    default:
        return plain;
    }
}

QIcon ClosedFolderIconOf(const QString &path)
{
    // Every folder node shows the icon taken here, so a folder that is also a
    // volume's mount point must not lend them its drive icon.
    if (Volumes::service().DriveType(path) > VolumeKind::NoRoot)
        return provider().icon(QAbstractFileIconProvider::Folder);
    return systemIconOr(path, QAbstractFileIconProvider::Folder);
}

QIcon OpenFolderIconOf(const QString &path)
{
    return QIcon::fromTheme(QStringLiteral("folder-open"), ClosedFolderIconOf(path));
}
