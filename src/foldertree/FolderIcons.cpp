#include "foldertree/FolderIcons.h"

#include "platform/Volumes.h"
#include "fileicons/SystemIcons.h"

#include <QFileIconProvider>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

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

QIcon SharpAtEveryScale(const QIcon &icon, int side)
{
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QIcon sharp;
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0, 3.0, 4.0}) {
        const int pixels = qRound(side * scale);
        // The icon's own picture of that size, else the smallest larger one
        // made smaller (a picture drawn as lines comes at any size).
        QSize source(pixels, pixels);
        if (!sizes.isEmpty()) {
            const auto larger = std::find_if(sizes.cbegin(), sizes.cend(),
                                             [pixels](QSize size) { return size.width() >= pixels; });
            source = larger != sizes.cend() ? *larger : sizes.last();
        }
        QPixmap picture = icon.pixmap(source, 1.0);
        if (picture.isNull())
            continue;
        picture.setDevicePixelRatio(1.0);
        if (picture.width() != pixels)
            picture = picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        sharp.addPixmap(picture);
    }
    return sharp.isNull() ? icon : sharp;
}

QIcon DriveIcon(int kind)
{
    // Desktop themes have icons per kind of medium, drawn at many sizes or
    // as lines. Without a theme the desktop's own drive icon has 16 pixels
    // only, which a screen of scale 1.5 or 2 would show blown up: a drive
    // drawn as lines at the screen's pixels stands in.
    QString themed = QStringLiteral("drive-harddisk");
    if (kind == VolumeKind::CdRom)
        themed = QStringLiteral("drive-optical");
    else if (kind == VolumeKind::Removable)
        themed = QStringLiteral("drive-removable-media");
    else if (kind == VolumeKind::Remote)
        themed = QStringLiteral("network-workgroup");
    const QIcon fromTheme = QIcon::fromTheme(themed);
    if (!fromTheme.isNull())
        return SharpAtEveryScale(fromTheme, SystemIcons::pixels(SystemIconSize::Small));
    return DrawnDriveIcon(kind == VolumeKind::Remote);
}

QIcon DrawnDriveIcon(bool remote)
{
    QIcon icon;
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0, 3.0, 4.0}) {
        const int pixels = qRound(16 * scale);
        QPixmap picture(pixels, pixels);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        // A disk's case seen from the front, its light at the right.
        QLinearGradient face(0, 4, 0, 12);
        face.setColorAt(0, QColor(0xe4, 0xe7, 0xec));
        face.setColorAt(1, QColor(0xa9, 0xb0, 0xba));
        painter.setPen(QPen(QColor(0x4a, 0x52, 0x5e), 1));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 8), 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x6b, 0x73, 0x7f));
        painter.drawRect(QRectF(3, 9.5, 8, 1.5));
        painter.setBrush(QColor(0x2e, 0xb8, 0x4a));
        painter.drawRect(QRectF(12, 9.5, 1.5, 1.5));
        if (remote) {
            // Reached over a cable.
            painter.setPen(QPen(QColor(0x4a, 0x52, 0x5e), 1));
            painter.drawLine(QPointF(8, 13), QPointF(8, 15.5));
            painter.drawLine(QPointF(3, 15.5), QPointF(13, 15.5));
        }
        icon.addPixmap(picture);
    }
    return icon;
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
