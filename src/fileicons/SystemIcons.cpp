#include "fileicons/SystemIcons.h"

#include "icons/Collection.h"
#include "icons/FileKind.h"
#include "icons/IconExtractor.h"
#include "icons/qt/PictureImage.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/Volumes.h"

#include <QCache>
#include <QCoreApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPixmap>

#include <array>
#include <atomic>
#include <memory>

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
        const ClassifiedFile file = ClassifyFile(path);
        if (file.kind != FileKind::Collection
            || file.collection->size() < qint64(IconRecordSize) + qint64(CollectionTrailer.size()))
            return {};
        IconGraphic icon;
        icon.LoadRecord(file.collection->read(IconRecordSize));
        return icon.Image();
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

SystemIconEvents &SystemIcons::events()
{
    static SystemIconEvents instance;
    return instance;
}

QString FallbackTypeName(const QString &path)
{
    const QString ext = ExtractFileExt(path);
    if (ext.isEmpty() || ext == QLatin1String("."))
        return QString();
    return QCoreApplication::translate("SystemIcons", "%1 File").arg(AsciiLower(ext));
}

namespace {

// The desktop's type of the regular file at `path`: by its name when that
// names one type, otherwise by its first bytes, read only from a regular
// file opened without blocking.
QMimeType regularFileType(const QMimeDatabase &mimeTypes, const QString &path)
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

// What a worker finds for one regular file: its own first icon, or else its
// type. Each worker has an engine of its own; `filesRead` is shared.
// `sharp`: the screens have more than one device pixel to a point, so the
// icons are wanted at twice their size too.
FileIconReader::Read MakeFileReader(const std::shared_ptr<std::atomic<int>> &filesRead, bool sharp)
{
    auto extractor = std::make_shared<IconExtractor>();
    return [extractor, filesRead, sharp](const QString &path) {
        const QString ext = LowerCaseExtension(ExtractFileName(path));
        // The engine and the collection reader open through RegularFile, so
        // a file swapped for a FIFO since it was looked at is refused there.
        IconImage own;
        IconImage small; // the file's own small image, where it has one
        IconImage larger;
        if (HasCollectionName(path)) {
            ++*filesRead;
            own = firstCollectionIcon(path);
        } else if (hasOwnIcon(ext)) {
            ++*filesRead;
            const ExtractResult result = extractor->Extract(path, 0);
            if (result.hasIcon()) {
                own = result.icon;
                // The file's images nearest each size, as it was drawn for.
                small = extractor->Draw(path, 0, 16).icon;
                if (sharp)
                    larger = extractor->Draw(path, 0, 64).icon;
            }
        }
        FileIconReader::Found found;
        if (!own.isNull()) {
            // Copies: the file list keeps them longer than the drawings live.
            found.small = ImageOf((small.isNull() ? own.scaled(QSize(16, 16)) : small).color()).copy();
            found.large = ImageOf(own.scaled(QSize(32, 32)).color()).copy();
            found.larger = larger.isNull() ? QImage() : ImageOf(larger.color()).copy();
        } else {
            found.mimeType = regularFileType(QMimeDatabase(), path).name();
        }
        return found;
    };
}

} // namespace

struct DesktopSystemIcons::Private {
    struct Entry {
        FileStatus status;
        QIcon small;
        QIcon large;
        bool waiting = false; // a worker is still to say what the file looks like
    };

    QFileIconProvider provider;
    QMimeDatabase mimeTypes;
    QCache<QString, Entry> cache{kCachedIcons};
    // Counted by the workers, which may outlive the service by a file.
    std::shared_ptr<std::atomic<int>> filesRead = std::make_shared<std::atomic<int>>(0);
    FileIconReader reader;

    explicit Private(FileIconReader::Limits limits)
        : reader([counter = filesRead, sharp = sharpScreens()] { return MakeFileReader(counter, sharp); }, limits)
    {
        QObject::connect(&reader, &FileIconReader::arrived, &reader, [this] { takeAnswers(); });
    }

    static bool sameFile(const FileStatus &a, const FileStatus &b)
    {
        return a.exists == b.exists && a.regular == b.regular && a.directory == b.directory
            && a.size == b.size && a.modifiedNs == b.modifiedNs;
    }

    // Whether the screens have more than one device pixel to a point.
    static bool sharpScreens()
    {
        const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        return app && app->devicePixelRatio() > 1;
    }

    // `icon` kept at `pixels` and, for sharp screens, at twice that.
    static QIcon atSize(const QIcon &icon, int pixels)
    {
        QIcon sized;
        sized.addPixmap(icon.pixmap(pixels, pixels));
        if (sharpScreens())
            sized.addPixmap(icon.pixmap(2 * pixels, 2 * pixels));
        return sized;
    }

    // The pictures given, the null ones left out.
    static QIcon fromImages(std::initializer_list<QImage> images)
    {
        QIcon icon;
        for (const QImage &image : images)
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        return icon;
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

    void setIcon(Entry &entry, QIcon icon) const
    {
        // A FIFO, a device or a socket is never opened, not even to learn its
        // type: it gets the generic icon, as does a path that is gone.
        if (icon.isNull())
            icon = provider.icon(QAbstractFileIconProvider::File);
        entry.small = atSize(icon, 16);
        entry.large = atSize(icon, 32);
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
            // The name alone, until a worker has looked inside when there is
            // more to learn: a file's own icon, or a type the name leaves open.
            const QString name = ExtractFileName(path);
            const QString ext = LowerCaseExtension(name);
            const QList<QMimeType> byName = mimeTypes.mimeTypesForFileName(DisplayFileName(name));
            if (byName.size() == 1)
                icon = themeIcon(byName.first());
            if (HasCollectionName(name) || hasOwnIcon(ext) || byName.size() != 1) {
                entry.waiting = true;
                reader.request(path);
            }
        }
        setIcon(entry, icon);
        return entry;
    }

    void takeAnswers()
    {
        QStringList changed;
        for (FileIconReader::Answer &answer : reader.take()) {
            Entry *entry = cache.object(answer.path);
            if (!entry || !entry->waiting)
                continue;
            switch (answer.outcome) {
            case FileIconReader::Outcome::Read:
                entry->waiting = false;
                if (!answer.found.large.isNull()) {
                    const bool sharp = sharpScreens();
                    entry->small = fromImages({answer.found.small, sharp ? answer.found.large : QImage()});
                    entry->large = fromImages({answer.found.large, sharp ? answer.found.larger : QImage()});
                } else if (!answer.found.mimeType.isEmpty()) {
                    setIcon(*entry, themeIcon(mimeTypes.mimeTypeForName(answer.found.mimeType)));
                }
                break;
            case FileIconReader::Outcome::TooSlow:
                entry->waiting = false; // it keeps the icon it shows
                break;
            case FileIconReader::Outcome::Dropped:
                cache.remove(answer.path); // asked again when next drawn
                break;
            }
            changed.append(answer.path);
        }
        if (!changed.isEmpty())
            emit SystemIcons::events().iconsChanged(changed);
    }
};

DesktopSystemIcons::DesktopSystemIcons(FileIconReader::Limits limits) : d(new Private(limits)) {}

DesktopSystemIcons::~DesktopSystemIcons()
{
    delete d;
}

int DesktopSystemIcons::filesRead() const
{
    return d->filesRead->load();
}

bool DesktopSystemIcons::Waiting(const QString &path) const
{
    const Private::Entry *entry = d->cache.object(path);
    return entry && entry->waiting;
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

void DesktopSystemIcons::CancelFolder(const QString &folder)
{
    for (const QString &path : d->reader.dropFolder(folder))
        d->cache.remove(path);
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
