#include "icons/IconExtractor.h"

#include "icons/IcoFile.h"
#include "icons/NeImage.h"
#include "icons/PeImage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// When a file cannot be mapped (some network and virtual file systems), it is
// read instead, up to this size: the largest real icon libraries are tens of
// megabytes.
constexpr qint64 kMaxReadFileBytes = 256 << 20;

// `name` inside `dir`, exactly or else in any case: a Windows disk mounted
// under Linux may spell its folders otherwise than the system does.
QString ChildPath(const QDir &dir, const QString &name)
{
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// <folder>/../SystemResources/<file name>.mun, when it exists.
QString StandInPath(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("dll") && suffix != QLatin1String("exe"))
        return {};
    QDir parent = info.absoluteDir();
    if (!parent.cdUp())
        return {};
    const QString resources = ChildPath(parent, QStringLiteral("SystemResources"));
    if (resources.isEmpty())
        return {};
    const QString mun = ChildPath(QDir(resources), info.fileName() + QStringLiteral(".mun"));
    return !mun.isEmpty() && QFileInfo(mun).isFile() ? mun : QString();
}

} // namespace

Result<IconSet> ReadIconSet(Bytes file)
{
    if (LooksLikePeImage(file))
        return ReadPeIcons(file);
    if (LooksLikeNeImage(file))
        return ReadNeIcons(file);
    if (LooksLikeIcoFile(file)) {
        IconSet set;
        set.format = IconFileFormat::Ico;
        auto icon = ReadIcoFile(file, set.skipped);
        if (icon)
            set.icons.push_back(std::move(*icon));
        else
            NoteSkipped(set.skipped, [&] { return icon.error(); });
        return set;
    }
    return Fail(QStringLiteral("not an executable, library or icon file"), 0);
}

struct IconExtractor::LoadedFile {
    QString path;
    qint64 size = -1;
    qint64 modified = 0;

    QFile file;
    QByteArray readInstead; // when the file could not be mapped
    Bytes bytes;
    // Where each icon's images lie in the file, when it was mapped: the
    // mapping and the file end with the parse, and the images are read again
    // when asked for. A mapping kept open would bring the program down with a
    // bus error if another program shortened the file meanwhile (a read just
    // comes up short), and an open file keeps a stick from being unmounted.
    struct Extent {
        qint64 offset = 0;
        qint64 size = 0;
    };
    std::vector<std::vector<Extent>> extents;
    std::optional<IconSet> set; // none: not readable
    QString reason;
    std::shared_ptr<LoadedFile> standIn; // the .mun whose icons this file gives

    const LoadedFile &source() const { return standIn ? *standIn : *this; }

    // Icon `index` with its images at hand: read again from the file where
    // it was mapped for the parse. The images point into `buffers`.
    struct HeldIcon {
        FileIcon icon;
        std::vector<QByteArray> buffers;
    };
    HeldIcon imagesOf(std::size_t index) const
    {
        HeldIcon held{set->icons[index], {}};
        if (extents.empty())
            return held;
        held.buffers.reserve(held.icon.candidates.size());
        QFile reader(path);
        const bool open = reader.open(QIODevice::ReadOnly);
        for (std::size_t i = 0; i < held.icon.candidates.size(); ++i) {
            const Extent &extent = extents[index][i];
            QByteArray bytes;
            if (open && reader.seek(extent.offset))
                bytes = reader.read(extent.size);
            // A file shortened since the parse gives no image here, and the
            // icon's next image is tried.
            held.buffers.push_back(bytes.size() == extent.size ? bytes : QByteArray());
            held.icon.candidates[i].data = Bytes(
                reinterpret_cast<const std::uint8_t *>(held.buffers.back().constData()),
                std::size_t(held.buffers.back().size()));
        }
        return held;
    }

    int count() const { return set ? int(source().set->icons.size()) : -1; }
};

IconExtractor::IconExtractor() = default;
IconExtractor::~IconExtractor() = default;

std::shared_ptr<IconExtractor::LoadedFile> IconExtractor::parse(const QString &path, bool allowStandIn)
{
    ++m_filesParsed;
    const QFileInfo info(path);
    auto loaded = std::make_shared<LoadedFile>();
    loaded->path = info.absoluteFilePath();
    loaded->size = info.size();
    loaded->modified = info.lastModified().toMSecsSinceEpoch();
    // Only regular files: a pipe or a device could block or never end.
    if (!info.isFile()) {
        loaded->reason = info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return loaded;
    }
    loaded->file.setFileName(loaded->path);
    if (!loaded->file.open(QIODevice::ReadOnly)) {
        loaded->reason = loaded->file.errorString();
        return loaded;
    }
    const qint64 size = loaded->file.size();
    if (size <= 0) {
        loaded->reason = QStringLiteral("empty file");
        return loaded;
    }
    uchar *mapped = loaded->file.map(0, size);
    if (mapped) {
        loaded->bytes = Bytes(mapped, std::size_t(size));
    } else if (size <= kMaxReadFileBytes) {
        loaded->readInstead = loaded->file.readAll();
        loaded->bytes = Bytes(reinterpret_cast<const std::uint8_t *>(loaded->readInstead.constData()),
                              std::size_t(loaded->readInstead.size()));
    } else {
        loaded->reason = QStringLiteral("cannot be mapped, and too large to read");
        return loaded;
    }

    auto set = ReadIconSet(loaded->bytes);
    if (mapped) {
        if (set)
            for (FileIcon &icon : set->icons) {
                auto &extents = loaded->extents.emplace_back();
                for (IconCandidate &candidate : icon.candidates) {
                    extents.push_back({qint64(candidate.data.data() - loaded->bytes.data()),
                                       qint64(candidate.data.size())});
                    candidate.data = Bytes();
                }
            }
        loaded->file.unmap(mapped);
        loaded->file.close();
        loaded->bytes = Bytes();
    }
    if (!set) {
        loaded->reason = set.error().describe();
        return loaded;
    }
    loaded->set = std::move(*set);
    const bool executable = loaded->set->format != IconFileFormat::Ico;
    if (allowStandIn && executable && loaded->set->icons.empty()) {
        const QString mun = StandInPath(info);
        if (!mun.isEmpty()) {
            auto standIn = parse(mun, false);
            if (standIn->set && !standIn->set->icons.empty())
                loaded->standIn = std::move(standIn);
        }
    }
    return loaded;
}

std::shared_ptr<IconExtractor::LoadedFile> IconExtractor::load(const QString &path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if ((*it)->path != absolute)
            continue;
        auto found = *it;
        m_cache.erase(it);
        if (found->size == size && found->modified == modified) {
            m_cache.push_front(found);
            return found;
        }
        break; // changed since it was parsed
    }
    auto loaded = parse(path, true);
    m_cache.push_front(loaded);
    if (m_cache.size() > kCachedFiles)
        m_cache.pop_back();
    return loaded;
}

int IconExtractor::Count(const QString &path)
{
    return load(path)->count();
}

ExtractResult IconExtractor::Extract(const QString &path, int index)
{
    const auto loaded = load(path);
    ExtractResult result;
    if (!loaded->set) {
        result.status = ExtractStatus::NotReadable;
        result.reason = loaded->reason;
        return result;
    }
    const IconSet &set = *loaded->source().set;
    result.status = ExtractStatus::NoSuchIcon;
    if (index < 0 || std::size_t(index) >= set.icons.size()) {
        result.reason = QStringLiteral("no icon %1; the file has %2").arg(index).arg(set.icons.size());
        return result;
    }
    const LoadedFile::HeldIcon held = loaded->source().imagesOf(std::size_t(index));
    auto icon = DecodeFileIcon(held.icon);
    if (!icon) {
        result.reason = icon.error().describe();
        return result;
    }
    result.status = ExtractStatus::Icon;
    result.icon = std::move(*icon);
    return result;
}

FileIconsReport IconExtractor::Inspect(const QString &path)
{
    const auto loaded = load(path);
    FileIconsReport report;
    report.readable = loaded->set.has_value();
    report.reason = loaded->reason;
    if (!loaded->set)
        return report;
    const LoadedFile &source = loaded->source();
    report.format = loaded->set->format;
    report.iconSource = source.path;
    for (const FileIcon &icon : source.set->icons)
        report.iconNames.push_back(icon.name);
    report.skipped = loaded->set->skipped;
    if (loaded->standIn)
        report.skipped.insert(report.skipped.end(), source.set->skipped.begin(), source.set->skipped.end());
    return report;
}

IconServiceAnswer ExtractIcon(const QString &path, int index)
{
    static std::mutex guard;
    static IconExtractor extractor;
    const std::lock_guard lock(guard);
    IconServiceAnswer answer;
    if (index == -1) {
        answer.value = std::max(extractor.Count(path), 0);
        return answer;
    }
    ExtractResult result = extractor.Extract(path, index);
    answer.value = result.code();
    answer.icon = std::move(result.icon);
    return answer;
}
