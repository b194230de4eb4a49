#include "icons/PeImage.h"

#include "icons/DosHeader.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDataDirectory = 2;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;

// The records of the PE/COFF description that the reader needs, each decoded
// once from a block of exactly its size.

// The signature and the file header that follows it.
struct FileHeader {
    static constexpr std::size_t kSize = 24;
    bool signature;
    std::uint16_t sectionCount;
    std::uint16_t optionalHeaderSize;
    static FileHeader Decode(Bytes r)
    {
        return {.signature = std::memcmp(r.data(), "PE\0\0", 4) == 0,
                .sectionCount = Le16(r, 4 + 2),
                .optionalHeaderSize = Le16(r, 4 + 16)};
    }
};

// The optional header's magic, which tells PE32 from PE32+.
struct OptionalHeaderMagic {
    static constexpr std::size_t kSize = 2;
    std::uint16_t magic;
    static OptionalHeaderMagic Decode(Bytes r) { return {.magic = Le16(r, 0)}; }
};

// The optional header's count of data directories and the resource
// directory's entry (the third) among the directories after it; at offset 92
// of a PE32 optional header, 108 of a PE32+ one.
struct DataDirectories {
    static constexpr std::size_t kSize = 4 + 8 * (kResourceDataDirectory + 1);
    static constexpr std::uint64_t kPe32Offset = 92;
    static constexpr std::uint64_t kPe32PlusOffset = 108;
    std::uint32_t count;
    std::uint32_t resourceRva;
    std::uint32_t resourceSize;
    static DataDirectories Decode(Bytes r)
    {
        return {.count = Le32(r, 0), .resourceRva = Le32(r, 4 + 8 * kResourceDataDirectory),
                .resourceSize = Le32(r, 4 + 8 * kResourceDataDirectory + 4)};
    }
};

struct SectionHeader {
    static constexpr std::size_t kSize = 40;
    std::uint32_t virtualSize;
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
    static SectionHeader Decode(Bytes r)
    {
        return {.virtualSize = Le32(r, 8), .virtualAddress = Le32(r, 12), .rawSize = Le32(r, 16),
                .rawOffset = Le32(r, 20)};
    }
};

struct ResourceDirectoryHeader {
    static constexpr std::size_t kSize = 16;
    std::uint16_t namedEntries;
    std::uint16_t numberedEntries;
    static ResourceDirectoryHeader Decode(Bytes r)
    {
        return {.namedEntries = Le16(r, 12), .numberedEntries = Le16(r, 14)};
    }
};

struct DirectoryEntry {
    static constexpr std::size_t kSize = 8;
    bool named = false;
    std::uint32_t name = 0;   // a number, or the offset of a name
    bool directory = false;
    std::uint32_t target = 0; // the offset of a directory or a data entry
    static DirectoryEntry Decode(Bytes r)
    {
        const std::uint32_t name = Le32(r, 0);
        const std::uint32_t target = Le32(r, 4);
        return {.named = (name & kHighBit) != 0, .name = name & ~kHighBit,
                .directory = (target & kHighBit) != 0, .target = target & ~kHighBit};
    }
};

struct ResourceDataEntry {
    static constexpr std::size_t kSize = 16;
    std::uint32_t dataRva;
    std::uint32_t size;
    static ResourceDataEntry Decode(Bytes r) { return {.dataRva = Le32(r, 0), .size = Le32(r, 4)}; }
};

// Walks the resource tree with positioned reads. Directories are read once
// and kept, since many entries may share one; a directory may be reached in
// several roles (six groups sharing one language directory, a group pointing
// at the image type's directory), and only one that refers back to a
// directory on the path being walked is refused. All visits together may look
// at kMaxDirectoryEntriesWalked entries.
class ResourceWalker {
public:
    ResourceWalker(const ByteSource &file, std::vector<SectionHeader> sections, std::vector<ParseError> &skipped)
        : m_file(file), m_sections(std::move(sections)), m_skipped(skipped) {}

    // The resource directory is at `rva`; false when it lies outside the file.
    bool start(std::uint32_t rva)
    {
        const auto place = locate(rva);
        if (!place)
            return false;
        m_base = place->offset;
        m_end = place->end;
        return true;
    }

    using Path = std::vector<std::uint32_t>;

    // The entries of the directory at `offset`, reached along `path`.
    std::vector<DirectoryEntry> directory(std::uint32_t offset, const Path &path)
    {
        if (std::find(path.begin(), path.end(), offset) != path.end()) {
            note(QStringLiteral("resource directory refers back to a directory it lies in"), offset);
            return {};
        }
        if (path.size() >= std::size_t(kMaxResourceDepth)) {
            note(QStringLiteral("resource tree deeper than type, name and language"), offset);
            return {};
        }
        auto known = m_directories.find(offset);
        if (known == m_directories.end())
            known = m_directories.emplace(offset, readDirectory(offset)).first;
        if (m_entriesWalked + known->second.size() > kMaxDirectoryEntriesWalked) {
            if (!m_budgetNoted)
                note(QStringLiteral("resource tree walked over more than %1 entries; the rest is left out")
                         .arg(kMaxDirectoryEntriesWalked),
                     offset);
            m_budgetNoted = true;
            return {};
        }
        m_entriesWalked += known->second.size();
        return known->second;
    }

    // Where the data of a name-level entry lies, the entry being reached
    // along `path`: the first language whose data entry reads. A data entry
    // straight at the name level is taken as well.
    std::optional<Extent> data(const DirectoryEntry &entry, const Path &path)
    {
        if (!entry.directory)
            return dataEntry(entry.target);
        for (const DirectoryEntry &language : directory(entry.target, path)) {
            if (language.directory) {
                note(QStringLiteral("resource tree deeper than type, name and language"), language.target);
                continue;
            }
            if (auto extent = dataEntry(language.target))
                return extent;
        }
        return std::nullopt;
    }

    QString name(const DirectoryEntry &entry) const
    {
        if (!entry.named)
            return QStringLiteral("#%1").arg(entry.name);
        const auto length = readInDirectory(entry.name, 2);
        if (!length)
            return QStringLiteral("@%1").arg(entry.name);
        const std::uint16_t units = std::min(Le16(*length, 0), kMaxNameLength);
        const std::uint64_t at = std::uint64_t(m_base) + entry.name + 2;
        const auto text = at < m_end ? m_file.readUpTo(at, std::min<std::uint64_t>(2u * units, m_end - at))
                                     : Result<Block>(Fail(QString()));
        QString result;
        if (text)
            for (std::size_t i = 0; i + 1 < text->size(); i += 2)
                result.append(QChar(Le16(*text, i)));
        return result;
    }

    void note(const QString &what, std::uint64_t offsetInDirectory)
    {
        NoteSkipped(m_skipped, [&] { return Fail(what, m_base + offsetInDirectory); });
    }

private:
    struct Place {
        std::uint64_t offset;
        std::uint64_t end; // end of the section's bytes in the file
    };

    std::optional<Place> locate(std::uint32_t rva) const
    {
        for (const SectionHeader &section : m_sections) {
            if (rva < section.virtualAddress)
                continue;
            const std::uint32_t into = rva - section.virtualAddress;
            if (into >= std::max(section.virtualSize, section.rawSize))
                continue;
            if (into >= section.rawSize)
                return std::nullopt; // in memory only, never in the file
            const std::uint64_t offset = std::uint64_t(section.rawOffset) + into;
            const std::uint64_t end =
                std::min<std::uint64_t>(std::uint64_t(section.rawOffset) + section.rawSize, m_file.size());
            if (offset >= end)
                return std::nullopt;
            return Place{offset, end};
        }
        return std::nullopt;
    }

    // `size` bytes at `offset` of the resource directory, inside its section.
    Result<Block> readInDirectory(std::uint64_t offset, std::uint64_t size) const
    {
        if (offset > m_end - m_base || size > m_end - m_base - offset)
            return Fail(QStringLiteral("lies past the end of the resource section"), m_base + offset);
        return m_file.read(m_base + offset, size);
    }

    std::vector<DirectoryEntry> readDirectory(std::uint32_t offset)
    {
        const auto headerBytes = readInDirectory(offset, ResourceDirectoryHeader::kSize);
        if (!headerBytes) {
            note(QStringLiteral("resource directory header lies past the end"), offset);
            return {};
        }
        const auto header = ResourceDirectoryHeader::Decode(*headerBytes);
        const std::uint64_t first = std::uint64_t(offset) + ResourceDirectoryHeader::kSize;
        const std::size_t claimed = std::size_t(header.namedEntries) + header.numberedEntries;
        const std::uint64_t room = m_end - m_base;
        const std::size_t present = first <= room ? std::size_t((room - first) / DirectoryEntry::kSize) : 0;
        if (present < claimed)
            note(QStringLiteral("resource directory lists %1 entries; %2 lie inside the file")
                     .arg(claimed)
                     .arg(present),
                 offset);
        const std::size_t count = std::min(claimed, present);
        const auto table = readInDirectory(first, std::uint64_t(count) * DirectoryEntry::kSize);
        if (!table) {
            note(table.error().what, offset);
            return {};
        }
        std::vector<DirectoryEntry> entries;
        entries.reserve(count);
        ByteReader reader(*table);
        while (const auto entry = reader.read<DirectoryEntry>())
            entries.push_back(*entry);
        return entries;
    }

    // Many entries may share one data entry; each is read and judged once.
    std::optional<Extent> dataEntry(std::uint32_t offset)
    {
        const auto known = m_dataEntries.find(offset);
        if (known != m_dataEntries.end())
            return known->second;
        return m_dataEntries.emplace(offset, readDataEntry(offset)).first->second;
    }

    std::optional<Extent> readDataEntry(std::uint32_t offset)
    {
        const auto bytes = readInDirectory(offset, ResourceDataEntry::kSize);
        if (!bytes) {
            note(QStringLiteral("resource data entry lies past the end"), offset);
            return std::nullopt;
        }
        const auto entry = ResourceDataEntry::Decode(*bytes);
        const auto place = locate(entry.dataRva);
        if (!place) {
            note(QStringLiteral("resource data at address %1 lies outside the file").arg(entry.dataRva), offset);
            return std::nullopt;
        }
        // Data that runs past the end of the file is cut there: a truncated
        // file still gives the images it holds whole.
        const std::uint64_t available = std::min<std::uint64_t>(entry.size, m_file.size() - place->offset);
        return Extent{place->offset, std::min(available, kMaxIconImageBytes)};
    }

    const ByteSource &m_file;
    std::vector<SectionHeader> m_sections;
    std::vector<ParseError> &m_skipped;
    std::uint64_t m_base = 0;
    std::uint64_t m_end = 0;
    std::map<std::uint32_t, std::vector<DirectoryEntry>> m_directories;
    std::map<std::uint32_t, std::optional<Extent>> m_dataEntries;
    std::size_t m_entriesWalked = 0;
    bool m_budgetNoted = false;
};

struct PeHeaders {
    bool plus = false;
    std::optional<std::uint32_t> resourceRva; // none: the image has no resources
    std::vector<SectionHeader> sections;
};

// The DOS header's pointer to the PE headers, when the file has one.
Result<FileHeader> ReadFileHeader(const ByteSource &file, std::uint64_t &at)
{
    const auto dos = file.readRecord<DosHeader>(0);
    if (!dos)
        return Fail(QStringLiteral("DOS header is truncated"), 0);
    if (!dos->valid())
        return Fail(QStringLiteral("no DOS header"), 0);
    const auto header = file.readRecord<FileHeader>(dos->newHeader);
    if (!header || !header->signature)
        return Fail(QStringLiteral("no PE signature"), dos->newHeader);
    at = dos->newHeader;
    return header;
}

Result<PeHeaders> ReadHeaders(const ByteSource &file)
{
    std::uint64_t at = 0;
    const auto fileHeader = ReadFileHeader(file, at);
    if (!fileHeader)
        return fileHeader.error();
    const std::uint64_t optional = at + FileHeader::kSize;
    // The optional header up to the resource directory's entry, as far as the
    // header and the file hold it.
    const auto optionalBytes = file.readUpTo(optional, std::min<std::uint64_t>(fileHeader->optionalHeaderSize, 256));
    const Bytes optionalView = optionalBytes ? optionalBytes->bytes() : Bytes();
    const auto magic = ReadRecord<OptionalHeaderMagic>(optionalView, 0);
    if (!magic)
        return Fail(QStringLiteral("PE file header is truncated"), at + 4);
    if (magic->magic != kPe32Magic && magic->magic != kPe32PlusMagic)
        return Fail(QStringLiteral("optional header magic %1 is neither PE32 nor PE32+").arg(magic->magic, 0, 16),
                    optional);
    PeHeaders headers;
    headers.plus = magic->magic == kPe32PlusMagic;
    // The bytes read stop at the header's own size, so directories that lie
    // past it do not read.
    const auto directories = ReadRecord<DataDirectories>(
        optionalView, headers.plus ? DataDirectories::kPe32PlusOffset : DataDirectories::kPe32Offset);
    if (directories && directories->count > kResourceDataDirectory && directories->resourceRva != 0
        && directories->resourceSize != 0)
        headers.resourceRva = directories->resourceRva;
    const std::uint64_t table = optional + fileHeader->optionalHeaderSize;
    const std::uint16_t count = std::min(fileHeader->sectionCount, kMaxSections);
    if (count > 0 && table < file.size()) {
        const auto sections = file.readUpTo(table, std::uint64_t(count) * SectionHeader::kSize);
        if (sections) {
            ByteReader reader(*sections);
            while (const auto section = reader.read<SectionHeader>())
                headers.sections.push_back(*section);
        }
    }
    return headers;
}

// The image resources by id, for a reader that wants a few icons: the
// directory of the image type is read at once, but an image's language
// directory and data entry only when a group names its id. As the whole
// walk does, an id is the first entry of that number whose data reads.
class ImagesById {
public:
    ImagesById(ResourceWalker &walker, const std::optional<DirectoryEntry> &type) : m_walker(walker)
    {
        if (!type)
            return;
        m_type = type->target;
        m_entries = walker.directory(m_type, {0});
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (!m_entries[i].named && m_entries[i].name <= 0xFFFF)
                m_order.push_back({std::uint16_t(m_entries[i].name), i});
        std::sort(m_order.begin(), m_order.end()); // by id, then directory order
    }

    std::optional<Extent> find(std::uint16_t id)
    {
        const auto known = m_found.find(id);
        if (known != m_found.end())
            return known->second;
        std::optional<Extent> found;
        for (auto it = std::lower_bound(m_order.begin(), m_order.end(), std::pair<std::uint16_t, std::size_t>(id, 0));
             it != m_order.end() && it->first == id && !found; ++it)
            found = m_walker.data(m_entries[it->second], {0, m_type});
        m_found.emplace(id, found);
        return found;
    }

private:
    ResourceWalker &m_walker;
    std::uint32_t m_type = 0;
    std::vector<DirectoryEntry> m_entries;
    std::vector<std::pair<std::uint16_t, std::size_t>> m_order; // id, place in the directory
    std::map<std::uint16_t, std::optional<Extent>> m_found;
};

// The first `wanted` icons, their groups resolved one by one: the groups
// after them are never looked at.
std::vector<FileIcon> FirstIcons(ResourceWalker &walker, const DirectoryEntry &groupType,
                                 const std::optional<DirectoryEntry> &iconType, const ByteSource &file,
                                 std::size_t wanted, std::vector<ParseError> &skipped)
{
    ImagesById images(walker, iconType);
    GroupResolver resolver(file, [&](std::uint16_t id) { return images.find(id); }, skipped);
    std::size_t groups = 0;
    for (const DirectoryEntry &entry : walker.directory(groupType.target, {0})) {
        if (resolver.iconCount() >= wanted || groups >= std::size_t(kMaxIconsPerFile))
            break;
        const auto data = walker.data(entry, {0, groupType.target});
        if (!data)
            continue;
        ++groups;
        if (!resolver.add({walker.name(entry), *data}))
            break;
    }
    return resolver.take();
}

} // namespace

bool LooksLikePeImage(const ByteSource &file)
{
    std::uint64_t at = 0;
    return ReadFileHeader(file, at).ok();
}

Result<IconSet> ReadPeIcons(const ByteSource &file, std::size_t wanted)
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
    for (const DirectoryEntry &type : walker.directory(0, {})) {
        if (type.named || !type.directory)
            continue;
        if (type.name == kIconType && !iconType)
            iconType = type;
        else if (type.name == kGroupIconType && !groupType)
            groupType = type;
    }
    if (!groupType)
        return set;
    if (wanted < std::size_t(kMaxIconsPerFile)) {
        set.icons = FirstIcons(walker, *groupType, iconType, file, wanted, set.skipped);
        return set;
    }

    std::vector<GroupResource> groups;
    for (const DirectoryEntry &entry : walker.directory(groupType->target, {0})) {
        if (groups.size() >= std::size_t(kMaxIconsPerFile))
            break;
        if (auto data = walker.data(entry, {0, groupType->target}))
            groups.push_back({walker.name(entry), *data});
    }
    std::map<std::uint16_t, Extent> images;
    if (iconType) {
        for (const DirectoryEntry &entry : walker.directory(iconType->target, {0})) {
            if (entry.named || entry.name > 0xFFFF || images.count(std::uint16_t(entry.name)))
                continue;
            if (auto data = walker.data(entry, {0, iconType->target}))
                images.emplace(std::uint16_t(entry.name), *data);
        }
    }
    set.icons = ResolveGroups(file, groups, images, set.skipped);
    return set;
}
