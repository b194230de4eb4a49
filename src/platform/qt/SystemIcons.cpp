#include "platform/qt/SystemIcons.h"

#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Volumes.h"

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPixmap>

#include <array>

namespace {

ISystemIconService *installedService = nullptr;
DesktopSystemIcons *desktopService = nullptr;

// Extensions of the files whose own icon is shown. The engine reads an
// executable whatever its name, but opening every file a list draws just to
// find out would be wasteful; these are the names Windows programs,
// libraries and icon files carry.
constexpr std::array kOwnIconExtensions{
    ".exe", ".dll", ".ocx", ".cpl", ".scr", ".ico", ".icl", ".mun", ".mui", ".drv", ".sys", ".ax",
};

bool hasOwnIcon(const QString &ext)
{
    for (const char *known : kOwnIconExtensions)
        if (ext == QLatin1String(known))
            return true;
    return false;
}

// The first icon of a collection file, or a null image when the file is not a
// collection or its first record does not load.
IconImage firstCollectionIcon(const QString &path)
{
    try {
        const auto file = OpenCollectionFile(path);
        if (!HasCollectionTrailer(*file, LowerCaseExtension(path)))
            return {};
        if (file->size() < qint64(IconRecordSize) + qint64(CollectionTrailer.size()) || !file->seek(0))
            return {};
        TIcon icon;
        icon.LoadFromBytes(file->read(IconRecordSize));
        return icon.Handle();
    } catch (const Exception &) {
        return {}; // unreadable or damaged: the generic icon serves
    }
}

} // namespace

ISystemIconService &SystemIcons::service()
{
    if (installedService)
        return *installedService;
    if (!desktopService) {
        desktopService = new DesktopSystemIcons;
        // Pixmaps must go before the application does.
        qAddPostRoutine([] {
            delete desktopService;
            desktopService = nullptr;
        });
    }
    return *desktopService;
}

void SystemIcons::setService(ISystemIconService *service)
{
    installedService = service;
}

QString FallbackTypeName(const QString &path)
{
    const QString ext = ExtractFileExt(path);
    if (ext.isEmpty() || ext == QLatin1String("."))
        return QString();
    return AsciiLower(ext) + QLatin1String(" File");
}

struct DesktopSystemIcons::Private {
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QIcon small;
        QIcon large;
    };

    QFileIconProvider provider;
    QMimeDatabase mimeTypes;
    IconExtractor extractor;
    QCache<QString, Entry> cache{kCachedIcons};
    int filesRead = 0;

    static QIcon atSize(const QIcon &icon, int pixels)
    {
        QIcon sized;
        sized.addPixmap(icon.pixmap(pixels, pixels));
        return sized;
    }

    static QIcon fromImage(const IconImage &image, int pixels)
    {
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(image.scaled(QSize(pixels, pixels)).color()));
        return icon;
    }

    // The file's own first icon, null when it has none.
    IconImage ownIcon(const QString &path, const QString &ext)
    {
        if (ext == QLatin1String(CollectionExtension.data(), qsizetype(CollectionExtension.size()))) {
            ++filesRead;
            return firstCollectionIcon(path);
        }
        if (!hasOwnIcon(ext))
            return {};
        ++filesRead;
        const ExtractResult result = extractor.Extract(path, 0);
        return result.hasIcon() ? result.icon : IconImage();
    }

    Entry make(const QString &path, const QFileInfo &info)
    {
        Entry entry;
        entry.modified = info.lastModified();
        entry.size = info.size();
        QIcon icon;
        if (info.isDir()) {
            const int kind = Volumes::service().DriveType(path);
            if (kind == VolumeKind::NoRoot || kind == VolumeKind::Unknown)
                icon = provider.icon(QAbstractFileIconProvider::Folder);
            else if (kind == VolumeKind::Remote)
                icon = provider.icon(QAbstractFileIconProvider::Network);
            else
                icon = provider.icon(QAbstractFileIconProvider::Drive);
        } else if (info.exists()) {
            const IconImage own = ownIcon(path, LowerCaseExtension(info.fileName()));
            if (!own.isNull()) {
                entry.small = fromImage(own, 16);
                entry.large = fromImage(own, 32);
                return entry;
            }
            icon = provider.icon(info);
        }
        if (icon.isNull())
            icon = provider.icon(QAbstractFileIconProvider::File);
        entry.small = atSize(icon, 16);
        entry.large = atSize(icon, 32);
        return entry;
    }
};

DesktopSystemIcons::DesktopSystemIcons() : d(new Private) {}

DesktopSystemIcons::~DesktopSystemIcons()
{
    delete d;
}

int DesktopSystemIcons::filesRead() const
{
    return d->filesRead;
}

QIcon DesktopSystemIcons::Icon(const QString &path, SystemIconSize size)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 bytes = info.size();
    const Private::Entry *entry = d->cache.object(path);
    if (!entry || entry->modified != modified || entry->size != bytes) {
        entry = new Private::Entry(d->make(path, info));
        QIcon result = size == SystemIconSize::Small ? entry->small : entry->large;
        d->cache.insert(path, const_cast<Private::Entry *>(entry));
        return result;
    }
    return size == SystemIconSize::Small ? entry->small : entry->large;
}

QString DesktopSystemIcons::TypeName(const QString &path)
{
    const QFileInfo info(path);
    const QMimeType type = info.isDir()
        ? d->mimeTypes.mimeTypeForName(QStringLiteral("inode/directory"))
        // By name only, as the desktop's file managers do for a listing:
        // sniffing the contents would open every file of the folder.
        : d->mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    return FallbackTypeName(path);
}
