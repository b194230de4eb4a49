#include "icons/PeImage.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D; // "MZ"
constexpr std::uint64_t kNewHeaderPointer = 0x3C;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDataDirectory = 2;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;
// The system's loader refuses images with more sections than this; reading
// more would only multiply the work of every address lookup.
constexpr std::uint16_t kMaxSections = 96;
// Resource names longer than this are shown cut; they only label an icon.
constexpr std::uint16_t kMaxNameLength = 256;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

struct DirectoryEntry {
    bool named = false;
    std::uint32_t name = 0;  // a number, or the offset of a name
    bool directory = false;
    std::uint32_t target = 0; // the offset of a directory or a data entry
};

class ResourceWalker {
public:
    ResourceWalker(Bytes file, std::vector<Section> sections, std::vector<ParseError> &skipped)
        : m_file(file), m_sections(std::move(sections)), m_skipped(skipped) {}

    // The resource directory is at `rva`; false when it lies outside the file.
    bool start(std::uint32_t rva)
    {
        const auto place = locate(rva);
        if (!place)
            return false;
        m_base = place->offset;
        m_view = m_file.subspan(place->offset, place->end - place->offset);
        return true;
    }

    // The entries of the directory at `offset`; each directory is read once,
    // so that entries pointing back (at themselves or at another entry's
    // directory) cannot loop or multiply the work.
    std::vector<DirectoryEntry> directory(std::uint32_t offset)
    {
        if (!m_visited.insert(offset).second) {
            note(QStringLiteral("resource directory reached a second time"), offset);
            return {};
        }
        const auto named = U16At(m_view, std::uint64_t(offset) + 12);
        const auto numbered = U16At(m_view, std::uint64_t(offset) + 14);
        if (!named || !numbered) {
            note(QStringLiteral("resource directory header lies past the end"), offset);
            return {};
        }
        const std::uint64_t first = std::uint64_t(offset) + kDirectoryHeaderSize;
        const std::size_t claimed = std::size_t(*named) + *numbered;
        const std::size_t present = first <= m_view.size() ? (m_view.size() - first) / kDirectoryEntrySize : 0;
        if (present < claimed)
            note(QStringLiteral("resource directory lists %1 entries; %2 lie inside the file")
                     .arg(claimed)
                     .arg(present),
                 offset);
        std::vector<DirectoryEntry> entries(std::min(claimed, present));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint64_t at = first + i * kDirectoryEntrySize;
            const std::uint32_t name = *U32At(m_view, at);
            const std::uint32_t target = *U32At(m_view, at + 4);
            entries[i] = {(name & kHighBit) != 0, name & ~kHighBit, (target & kHighBit) != 0,
                          target & ~kHighBit};
        }
        return entries;
    }

    // The data of a name-level entry: the first language whose data entry
    // reads. A data entry straight at the name level is taken as well.
    std::optional<Bytes> data(const DirectoryEntry &entry)
    {
        if (!entry.directory)
            return dataEntry(entry.target);
        for (const DirectoryEntry &language : directory(entry.target)) {
            if (language.directory) {
                note(QStringLiteral("resource tree deeper than type, name and language"), language.target);
                continue;
            }
            if (auto bytes = dataEntry(language.target))
                return bytes;
        }
        return std::nullopt;
    }

    QString name(const DirectoryEntry &entry) const
    {
        if (!entry.named)
            return QStringLiteral("#%1").arg(entry.name);
        const auto length = U16At(m_view, entry.name);
        if (!length)
            return QStringLiteral("@%1").arg(entry.name);
        const auto units = std::min(*length, kMaxNameLength);
        QString text;
        for (std::uint16_t i = 0; i < units; ++i) {
            const auto unit = U16At(m_view, std::uint64_t(entry.name) + 2 + 2u * i);
            if (!unit)
                break;
            text.append(QChar(*unit));
        }
        return text;
    }

    void note(const QString &what, std::uint64_t offsetInDirectory)
    {
        NoteSkipped(m_skipped, [&] { return Fail(what, m_base + offsetInDirectory); });
    }

private:
    struct Place {
        std::size_t offset;
        std::size_t end; // end of the section's bytes in the file
    };

    std::optional<Place> locate(std::uint32_t rva) const
    {
        for (const Section &section : m_sections) {
            if (rva < section.virtualAddress)
                continue;
            const std::uint32_t into = rva - section.virtualAddress;
            if (into >= std::max(section.virtualSize, section.rawSize))
                continue;
            if (into >= section.rawSize)
                return std::nullopt; // in memory only, never in the file
            const std::uint64_t offset = std::uint64_t(section.rawOffset) + into;
            const std::uint64_t end = std::min<std::uint64_t>(
                std::uint64_t(section.rawOffset) + section.rawSize, m_file.size());
            if (offset >= end)
                return std::nullopt;
            return Place{std::size_t(offset), std::size_t(end)};
        }
        return std::nullopt;
    }

    std::optional<Bytes> dataEntry(std::uint32_t offset)
    {
        const auto entry = SliceOf(m_view, offset, kDataEntrySize);
        if (!entry) {
            note(QStringLiteral("resource data entry lies past the end"), offset);
            return std::nullopt;
        }
        const std::uint32_t rva = *U32At(*entry, 0);
        const std::uint32_t size = *U32At(*entry, 4);
        const auto place = locate(rva);
        if (!place) {
            note(QStringLiteral("resource data at address %1 lies outside the file").arg(rva), offset);
            return std::nullopt;
        }
        // Data that runs past the end of the file is cut there: a truncated
        // file still gives the images it holds whole.
        const std::uint64_t available = std::min<std::uint64_t>(size, m_file.size() - place->offset);
        return m_file.subspan(place->offset, std::size_t(std::min(available, kMaxIconImageBytes)));
    }

    Bytes m_file;
    std::vector<Section> m_sections;
    std::vector<ParseError> &m_skipped;
    Bytes m_view;
    std::size_t m_base = 0;
    std::set<std::uint32_t> m_visited;
};

struct PeHeaders {
    bool plus = false;
    std::optional<std::uint32_t> resourceRva; // none: the image has no resources
    std::vector<Section> sections;
};

Result<PeHeaders> ReadHeaders(Bytes file)
{
    if (U16At(file, 0) != kDosMagic)
        return Fail(QStringLiteral("no DOS header"), 0);
    const auto peOffset = U32At(file, kNewHeaderPointer);
    if (!peOffset)
        return Fail(QStringLiteral("DOS header is truncated"), kNewHeaderPointer);
    const auto signature = SliceOf(file, *peOffset, 4);
    if (!signature || std::memcmp(signature->data(), "PE\0\0", 4) != 0)
        return Fail(QStringLiteral("no PE signature"), *peOffset);
    const std::uint64_t fileHeader = std::uint64_t(*peOffset) + 4;
    const auto sectionCount = U16At(file, fileHeader + 2);
    const auto optionalSize = U16At(file, fileHeader + 16);
    const std::uint64_t optional = fileHeader + kFileHeaderSize;
    const auto magic = U16At(file, optional);
    if (!sectionCount || !optionalSize || !magic)
        return Fail(QStringLiteral("PE file header is truncated"), fileHeader);
    if (*magic != kPe32Magic && *magic != kPe32PlusMagic)
        return Fail(QStringLiteral("optional header magic %1 is neither PE32 nor PE32+").arg(*magic, 0, 16),
                    optional);
    PeHeaders headers;
    headers.plus = *magic == kPe32PlusMagic;
    const std::uint64_t directoryCountAt = optional + (headers.plus ? 108 : 92);
    const std::uint64_t directories = optional + (headers.plus ? 112 : 96);
    const std::uint64_t resourceDirectory = directories + 8 * kResourceDataDirectory;
    const auto directoryCount = U32At(file, directoryCountAt);
    if (directoryCount && *directoryCount > kResourceDataDirectory
        && resourceDirectory + 8 <= optional + *optionalSize) {
        const auto rva = U32At(file, resourceDirectory);
        const auto size = U32At(file, resourceDirectory + 4);
        if (rva && size && *rva != 0 && *size != 0)
            headers.resourceRva = *rva;
    }
    const std::uint64_t table = optional + *optionalSize;
    const std::uint16_t count = std::min(*sectionCount, kMaxSections);
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto header = SliceOf(file, table + std::uint64_t(i) * kSectionHeaderSize, kSectionHeaderSize);
        if (!header)
            break;
        headers.sections.push_back({*U32At(*header, 12), *U32At(*header, 8), *U32At(*header, 16),
                                    *U32At(*header, 20)});
    }
    return headers;
}

} // namespace

bool LooksLikePeImage(Bytes file)
{
    if (U16At(file, 0) != kDosMagic)
        return false;
    const auto peOffset = U32At(file, kNewHeaderPointer);
    const auto signature = peOffset ? SliceOf(file, *peOffset, 4) : std::nullopt;
    return signature && std::memcmp(signature->data(), "PE\0\0", 4) == 0;
}

Result<IconSet> ReadPeIcons(Bytes file)
{
    const auto headers = ReadHeaders(file);
    if (!headers)
        return headers.error();
    IconSet set;
    set.format = headers->plus ? IconFileFormat::Pe32Plus : IconFileFormat::Pe32;
    if (!headers->resourceRva)
        return set;
    ResourceWalker walker(file, headers->sections, set.skipped);
    if (!walker.start(*headers->resourceRva)) {
        NoteSkipped(set.skipped, [&] {
            return Fail(QStringLiteral("resource directory at address %1 lies outside the file")
                            .arg(*headers->resourceRva));
        });
        return set;
    }

    std::optional<DirectoryEntry> iconType;
    std::optional<DirectoryEntry> groupType;
    for (const DirectoryEntry &type : walker.directory(0)) {
        if (type.named || !type.directory)
            continue;
        if (type.name == kIconType && !iconType)
            iconType = type;
        else if (type.name == kGroupIconType && !groupType)
            groupType = type;
    }
    if (!groupType)
        return set;

    std::vector<GroupResource> groups;
    for (const DirectoryEntry &entry : walker.directory(groupType->target)) {
        if (groups.size() >= std::size_t(kMaxIconsPerFile))
            break;
        if (auto data = walker.data(entry))
            groups.push_back({walker.name(entry), *data});
    }
    std::map<std::uint16_t, Bytes> images;
    if (iconType) {
        for (const DirectoryEntry &entry : walker.directory(iconType->target)) {
            if (entry.named || entry.name > 0xFFFF || images.count(std::uint16_t(entry.name)))
                continue;
            if (auto data = walker.data(entry))
                images.emplace(std::uint16_t(entry.name), *data);
        }
    }
    set.icons = ResolveGroups(groups, images, set.skipped);
    return set;
}
