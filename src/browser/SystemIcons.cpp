#include "browser/SystemIcons.h"

#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Volumes.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QFileIconProvider>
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
        FileStatus status;
        QIcon small;
        QIcon large;
    };

    QFileIconProvider provider;
    QMimeDatabase mimeTypes;
    IconExtractor extractor;
    QCache<QString, Entry> cache{kCachedIcons};
    int filesRead = 0;

    static bool sameFile(const FileStatus &a, const FileStatus &b)
    {
        return a.exists == b.exists && a.regular == b.regular && a.directory == b.directory
            && a.size == b.size && a.modifiedNs == b.modifiedNs;
    }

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

    // The file's own first icon, null when it has none. The engine and the
    // collection reader open through RegularFile, so a file swapped for a FIFO
    // since it was looked at is refused there too.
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

    // The desktop's type of the regular file at `path`: by its name when that
    // names one type, otherwise by its first bytes, read only from a regular
    // file opened without blocking.
    QMimeType regularFileType(const QString &path)
    {
        const QString name = DisplayFileName(ExtractFileName(path));
        const QList<QMimeType> byName = mimeTypes.mimeTypesForFileName(name);
        if (byName.size() == 1)
            return byName.first();
        RegularFile opened(path);
        QFile file;
        if (!opened.isOpen() || !opened.moveInto(file))
            return byName.isEmpty() ? QMimeType() : byName.first();
        return mimeTypes.mimeTypeForFileNameAndData(name, &file);
    }

    QIcon themeIcon(const QMimeType &type) const
    {
        if (!type.isValid() || type.isDefault())
            return {};
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        return icon;
    }

    Entry make(const QString &path, const FileStatus &status)
    {
        Entry entry;
        entry.status = status;
        QIcon icon;
        if (status.directory) {
            const int kind = Volumes::service().DriveType(path);
            if (kind == VolumeKind::NoRoot || kind == VolumeKind::Unknown)
                icon = provider.icon(QAbstractFileIconProvider::Folder);
            else if (kind == VolumeKind::Remote)
                icon = provider.icon(QAbstractFileIconProvider::Network);
            else
                icon = provider.icon(QAbstractFileIconProvider::Drive);
        } else if (status.regular) {
            const IconImage own = ownIcon(path, LowerCaseExtension(ExtractFileName(path)));
            if (!own.isNull()) {
                entry.small = fromImage(own, 16);
                entry.large = fromImage(own, 32);
                return entry;
            }
            icon = themeIcon(regularFileType(path));
        }
        // A FIFO, a device or a socket is never opened, not even to learn its
        // type: it gets the generic icon, as does a path that is gone.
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
    const FileStatus status = StatFile(path);
    const Private::Entry *entry = d->cache.object(path);
    if (!entry || !Private::sameFile(entry->status, status)) {
        auto *made = new Private::Entry(d->make(path, status));
        QIcon result = size == SystemIconSize::Small ? made->small : made->large;
        d->cache.insert(path, made);
        return result;
    }
    return size == SystemIconSize::Small ? entry->small : entry->large;
}

QString DesktopSystemIcons::TypeName(const QString &path)
{
    // By name only, as the desktop's file managers do for a listing: sniffing
    // the contents would open every file of the folder.
    const QMimeType type = StatFile(path).directory
        ? d->mimeTypes.mimeTypeForName(QStringLiteral("inode/directory"))
        : d->mimeTypes.mimeTypeForFile(DisplayFileName(ExtractFileName(path)), QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    return FallbackTypeName(path);
}
