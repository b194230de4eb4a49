#include "icons/IconExtractor.h"

#include "icons/IcoFile.h"
#include "icons/NeImage.h"
#include "icons/PeImage.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

Result<IconSet> ReadIconSet(const ByteSource &file, std::size_t wanted)
{
    if (LooksLikePeImage(file))
        return ReadPeIcons(file, wanted);
    if (LooksLikeNeImage(file)) {
        // A 16-bit program's table is small enough to be read whole.
        auto set = ReadNeIcons(file);
        if (set && set->icons.size() > wanted)
            set->icons.resize(wanted);
        return set;
    }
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

struct IconExtractor::ParsedFile {
    QString path;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    // The caller's open file (Open), while the caller holds it; otherwise
    // the file is opened by its path for each read.
    std::weak_ptr<const RegularFile> file;

    std::optional<IconSet> set; // none: not readable
    QString reason;
    std::shared_ptr<const ParsedFile> standIn; // the .mun whose icons this file gives

    const ParsedFile &source() const { return standIn ? *standIn : *this; }
    int count() const { return set ? int(source().set->icons.size()) : -1; }

    // Opens the file for reading into `into`: the caller's, while held.
    void open(std::optional<FileSource> &into) const
    {
        if (auto held = file.lock())
            into.emplace(std::move(held));
        else
            into.emplace(path);
    }
};

struct IconExtractor::LoadedFile {
    std::shared_ptr<const ParsedFile> parsed;
    QString asked; // the path as the caller named it
    // What decoding learnt of the images of the file's icons (its
    // stand-in's, where it has one), for its later icons: each extractor
    // keeps its own, so that threads share nothing they change.
    mutable DecodeMemo decoded;

    const ParsedFile &source() const { return parsed->source(); }
};

IconExtractor::IconExtractor(std::size_t iconsWanted) : m_iconsWanted(iconsWanted) {}
IconExtractor::~IconExtractor() = default;

QString IconExtractor::childPath(const QString &folder, const QString &name)
{
    const QString exact = JoinPath(folder, name);
    if (StatFile(exact).exists)
        return exact;
    // A Windows disk mounted under Linux may spell its folders otherwise than
    // the system does. The folder is read through once for a name, and the
    // answer is kept while the folder is unchanged: many files beside a large
    // folder cost one pass.
    const FileStatus status = StatFile(folder);
    if (!status.directory)
        return {};
    const QString key = JoinPath(folder, AsciiLower(name));
    const auto known = m_lookups.find(key);
    if (known != m_lookups.end() && known->second.modifiedNs == status.modifiedNs)
        return known->second.found;
    if (m_lookups.size() >= kCachedLookups)
        m_lookups.clear();
    ++m_foldersListed;
    const QString found = FindNameIgnoringAsciiCase(folder, name);
    m_lookups.insert_or_assign(key, Lookup{status.modifiedNs, found});
    return found;
}

// <folder>/../SystemResources/<file name>.mun, when it exists.
QString IconExtractor::standInPath(const QString &path)
{
    const QString name = ExtractFileName(path);
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (!name.contains(QLatin1Char('.')) || (suffix != QLatin1String("dll") && suffix != QLatin1String("exe")))
        return {};
    const QString folder = ExtractFileDir(path);
    if (folder == QLatin1String("/"))
        return {};
    const QString resources = childPath(ExtractFileDir(folder), QStringLiteral("SystemResources"));
    if (resources.isEmpty())
        return {};
    const QString mun = childPath(resources, name + QStringLiteral(".mun"));
    return !mun.isEmpty() && StatFile(mun).regular ? mun : QString();
}

std::shared_ptr<const IconExtractor::ParsedFile>
IconExtractor::parse(const QString &path, const std::shared_ptr<const RegularFile> &opened, bool allowStandIn)
{
    ++m_filesParsed;
    auto parsed = std::make_shared<ParsedFile>();
    parsed->path = path;
    // Only regular files, opened without blocking: a pipe or a device could
    // block or never end.
    std::optional<FileSource> file;
    if (opened) {
        parsed->file = opened;
        file.emplace(opened);
    } else {
        file.emplace(path);
    }
    if (!file->isOpen()) {
        parsed->reason = file->error();
        return parsed;
    }
    parsed->size = file->size();
    parsed->modifiedNs = file->modifiedNs();
    if (file->size() == 0) {
        parsed->reason = QStringLiteral("empty file");
        return parsed;
    }
    auto set = ReadIconSet(*file, m_iconsWanted);
    if (!set) {
        parsed->reason = set.error().describe();
        return parsed;
    }
    parsed->set = std::move(*set);
    const bool executable = parsed->set->format != IconFileFormat::Ico;
    if (allowStandIn && executable && parsed->set->icons.empty()) {
        const QString mun = standInPath(parsed->path);
        if (!mun.isEmpty()) {
            auto standIn = parse(mun, nullptr, false);
            if (standIn->set && !standIn->set->icons.empty())
                parsed->standIn = std::move(standIn);
        }
    }
    return parsed;
}

void IconExtractor::remember(std::shared_ptr<LoadedFile> loaded)
{
    m_cache.push_front(std::move(loaded));
    if (m_cache.size() > kCachedFiles)
        m_cache.pop_back();
}

std::shared_ptr<IconExtractor::LoadedFile> IconExtractor::load(const QString &path)
{
    // A file the caller holds open is known by the name it was handed over
    // with: the many calls for its icons need not make the name absolute.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if ((*it)->asked == path && !(*it)->parsed->file.expired()) {
            if (it != m_cache.begin())
                m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front();
        }
    }
    const QString absolute = ExpandFileName(path);
    if (auto found = takeCached(absolute)) {
        // While the caller holds the file it handed over, that file is the
        // one meant, whatever the name leads to now. Otherwise: still the
        // same file? (A file seen for the first time is simply opened; the
        // open checks what it is.)
        const bool held = !found->parsed->file.expired();
        const FileStatus status = held ? FileStatus() : StatFile(absolute);
        if (held
            || (status.regular && found->parsed->size == status.size
                && found->parsed->modifiedNs == status.modifiedNs)) {
            found->asked = path;
            remember(found);
            return found;
        }
    }
    auto loaded = std::make_shared<LoadedFile>();
    loaded->parsed = parse(absolute, nullptr, true);
    remember(loaded);
    return loaded;
}

std::shared_ptr<IconExtractor::LoadedFile> IconExtractor::takeCached(const QString &absolute)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if ((*it)->parsed->path == absolute) {
            auto found = *it;
            m_cache.erase(it);
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<const IconExtractor::ParsedFile> IconExtractor::Open(const QString &path,
                                                                     const std::shared_ptr<const RegularFile> &file)
{
    if (!file)
        return load(path)->parsed;
    const QString absolute = ExpandFileName(path);
    auto loaded = takeCached(absolute);
    // A parse of another opening is not taken: the file may differ.
    if (!loaded || loaded->parsed->file.lock() != file) {
        loaded = std::make_shared<LoadedFile>();
        loaded->parsed = parse(absolute, file, true);
    }
    loaded->asked = path;
    remember(loaded);
    return loaded->parsed;
}

void IconExtractor::Adopt(const std::shared_ptr<const ParsedFile> &parsed)
{
    auto loaded = takeCached(parsed->path);
    if (!loaded || loaded->parsed != parsed) {
        loaded = std::make_shared<LoadedFile>();
        loaded->parsed = parsed;
    }
    remember(loaded);
}

int IconExtractor::Count(const QString &path)
{
    return load(path)->parsed->count();
}

ExtractResult IconExtractor::Extract(const QString &path, int index)
{
    return Draw(path, index, kExtractedIconSize);
}

std::shared_ptr<const IconSet> IconExtractor::Icons(const QString &path)
{
    const auto parsed = load(path)->parsed;
    if (!parsed->set)
        return nullptr;
    return std::shared_ptr<const IconSet>(parsed, &*parsed->source().set);
}

Result<QByteArray> IconExtractor::ReadImage(const QString &path, const IconCandidate &image)
{
    const auto loaded = load(path);
    if (!loaded->parsed->set)
        return Fail(loaded->parsed->reason);
    std::optional<FileSource> file;
    loaded->source().open(file);
    if (!file->isOpen())
        return Fail(file->error());
    auto bytes = file->read(image.extent.offset, image.extent.size);
    if (!bytes)
        return bytes.error();
    return bytes->data();
}

namespace {

// Runs `work` over the file that holds the images of a loaded file's icons
// (its stand-in, where it has one), with the memo of what was decoded of
// it, and adds the decodings it made to `decodings`.
template <typename T, typename Loaded, typename Work>
Result<T> InImageFile(const Loaded &loaded, std::uint64_t &decodings, const Work &work)
{
    if (!loaded.parsed->set)
        return Fail(loaded.parsed->reason);
    std::optional<FileSource> file;
    loaded.source().open(file);
    if (!file->isOpen())
        return Fail(file->error());
    const std::uint64_t before = loaded.decoded.decodings();
    Result<T> result = work(*file, loaded.decoded);
    decodings += loaded.decoded.decodings() - before;
    return result;
}

} // namespace

Result<IconImage> IconExtractor::DecodeImage(const QString &path, const IconCandidate &image)
{
    return InImageFile<IconImage>(*load(path), m_imagesDecoded, [&](const ByteSource &file, DecodeMemo &memo) {
        return DecodeFileImage(file, image, memo);
    });
}

Result<QByteArray> IconExtractor::ReadDecodableImage(const QString &path, const IconCandidate &image)
{
    return InImageFile<QByteArray>(*load(path), m_imagesDecoded, [&](const ByteSource &file, DecodeMemo &memo) {
        return ::ReadDecodableImage(file, image, memo);
    });
}

Result<QByteArray> IconExtractor::LargestStoredPng(const QString &path, int index)
{
    const auto set = Icons(path);
    if (!set || index < 0 || std::size_t(index) >= set->icons.size())
        return Fail(QStringLiteral("no icon %1").arg(index));
    const FileIcon &icon = set->icons[std::size_t(index)];
    const std::vector<std::size_t> ranked = RankCandidates(icon.candidates, kLargestImage);
    if (ranked.empty() || !icon.candidates[ranked.front()].info.png)
        return Fail(QStringLiteral("icon %1: its largest image is not a PNG").arg(index));
    return ReadDecodableImage(path, icon.candidates[ranked.front()]);
}

bool IconExtractor::DecodeBudgetReached(const QString &path)
{
    const auto loaded = load(path);
    return loaded->parsed->set && loaded->decoded.pixelBudgetReached();
}

ExtractResult IconExtractor::Draw(const QString &path, int index, int size)
{
    std::optional<FileSource> file;
    return draw(*load(path), index, size, file);
}

int IconExtractor::DrawEach(const QString &path, int size,
                            const std::function<void(int index, const ExtractResult &result)> &take)
{
    const auto loaded = load(path);
    const int count = loaded->parsed->count();
    std::optional<FileSource> file; // opened once for all the icons that need it
    for (int index = 0; index < count; ++index)
        take(index, draw(*loaded, index, size, file));
    return count;
}

ExtractResult IconExtractor::draw(const LoadedFile &loaded, int index, int size, std::optional<FileSource> &file)
{
    ExtractResult result;
    if (!loaded.parsed->set) {
        result.status = ExtractStatus::NotReadable;
        result.reason = loaded.parsed->reason;
        return result;
    }
    const ParsedFile &source = loaded.source();
    const IconSet &set = *source.set;
    result.status = ExtractStatus::NoSuchIcon;
    if (index < 0 || std::size_t(index) >= set.icons.size()) {
        result.reason = QStringLiteral("no icon %1; the file has %2").arg(index).arg(set.icons.size());
        return result;
    }
    // The file is read again for the image, unless a drawing of it is
    // kept: a file shortened since the parse only makes that read come up
    // short, and the next image is tried.
    const auto open = [&]() -> const ByteSource * {
        if (!file)
            source.open(file);
        if (file->isOpen())
            return &*file;
        result.reason = file->error();
        return nullptr;
    };
    const FileIcon &icon = set.icons[std::size_t(index)];
    std::size_t chosen = 0;
    const std::uint64_t before = loaded.decoded.decodings();
    auto drawn = DecodeFileIcon(open, icon, size, &loaded.decoded, &chosen);
    m_imagesDecoded += loaded.decoded.decodings() - before;
    if (!drawn && file && !file->isOpen())
        return result;
    if (!drawn) {
        result.reason = drawn.error().describe();
        result.fault = drawn.error().fault;
        return result;
    }
    result.status = ExtractStatus::Icon;
    result.icon = std::move(*drawn);
    result.drawnFrom = icon.candidates[chosen];
    return result;
}

FileIconsReport IconExtractor::Inspect(const QString &path)
{
    const auto parsed = load(path)->parsed;
    FileIconsReport report;
    report.readable = parsed->set.has_value();
    report.reason = parsed->reason;
    if (!parsed->set)
        return report;
    const ParsedFile &source = parsed->source();
    report.format = parsed->set->format;
    report.iconSource = source.path;
    for (const FileIcon &icon : source.set->icons)
        report.iconNames.push_back(icon.name);
    report.skipped = parsed->set->skipped;
    if (parsed->standIn)
        report.skipped.insert(report.skipped.end(), source.set->skipped.begin(), source.set->skipped.end());
    return report;
}
