#include "icons/NeImage.h"

#include "icons/DosHeader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kNumbered = 0x8000;
constexpr std::uint16_t kIconType = kNumbered | 3;
constexpr std::uint16_t kGroupIconType = kNumbered | 14;

// The records of the NE description that the reader needs, each decoded once
// from exactly its bytes.

// The part of the NE header the reader needs, after the "NE" signature.
struct NeHeader {
    static constexpr std::size_t kSize = 0x28;
    bool signature;
    std::uint16_t resourceTable;  // from the NE header
    std::uint16_t residentNames;  // from the NE header; the resource table ends there
    static NeHeader Decode(Bytes r)
    {
        return {.signature = r[0] == 'N' && r[1] == 'E', .resourceTable = Le16(r, 0x24), .residentNames = Le16(r, 0x26)};
    }
};

// What the resource table starts with: resource offsets and lengths are in
// units of 1 << shift.
struct AlignmentShift {
    static constexpr std::size_t kSize = 2;
    std::uint16_t shift;
    static AlignmentShift Decode(Bytes r) { return {.shift = Le16(r, 0)}; }
};

// The type that ends the table: a 0 of two bytes, with no count after it.
struct TableEnd {
    static constexpr std::size_t kSize = 2;
    bool reached;
    static TableEnd Decode(Bytes r) { return {.reached = Le16(r, 0) == 0}; }
};

struct TypeRecord {
    static constexpr std::size_t kSize = 8;
    std::uint16_t type;
    std::uint16_t count; // resource records that follow
    static TypeRecord Decode(Bytes r) { return {.type = Le16(r, 0), .count = Le16(r, 2)}; }
};

struct ResourceRecord {
    static constexpr std::size_t kSize = 12;
    std::uint16_t offset; // in units of 1 << shift
    std::uint16_t length; // likewise
    std::uint16_t id;     // high bit: a number; otherwise where the name lies in the table
    static ResourceRecord Decode(Bytes r) { return {.offset = Le16(r, 0), .length = Le16(r, 2), .id = Le16(r, 6)}; }
};

std::optional<std::uint64_t> NeHeaderOffset(const ByteSource &file)
{
    const auto dos = file.readRecord<DosHeader>(0);
    if (!dos || !dos->valid())
        return std::nullopt;
    const auto signature = file.read(dos->newHeader, 2);
    if (!signature || std::memcmp(signature->bytes().data(), "NE", 2) != 0)
        return std::nullopt;
    return dos->newHeader;
}

QString ResourceName(Bytes table, std::uint16_t id)
{
    if (id & kNumbered)
        return QStringLiteral("#%1").arg(id & ~kNumbered);
    ByteReader name(table, id);
    const auto length = name.take(1);
    const auto text = length ? name.take((*length)[0]) : std::nullopt;
    if (!text)
        return QStringLiteral("@%1").arg(id);
    return QString::fromLatin1(reinterpret_cast<const char *>(text->data()), qsizetype(text->size()));
}

} // namespace

bool LooksLikeNeImage(const ByteSource &file)
{
    return NeHeaderOffset(file).has_value();
}

Result<IconSet> ReadNeIcons(const ByteSource &file)
{
    const auto header = NeHeaderOffset(file);
    if (!header)
        return Fail(QStringLiteral("no NE signature"), 0);
    const auto ne = file.readRecord<NeHeader>(*header);
    if (!ne)
        return Fail(QStringLiteral("NE header is truncated"), *header);
    IconSet set;
    set.format = IconFileFormat::Ne;
    if (ne->resourceTable == ne->residentNames)
        return set; // no resources
    const std::uint64_t tableAt = *header + ne->resourceTable;
    // Names lie inside the table; it runs to the end of the file at most.
    const auto table = tableAt < file.size() ? file.readUpTo(tableAt, kMaxNeResourceTableBytes)
                                             : Result<Block>(Fail(QString()));
    const Bytes view = table ? table->bytes() : Bytes();
    ByteReader reader(view);
    const auto alignment = reader.read<AlignmentShift>();
    if (!alignment) {
        NoteSkipped(set.skipped, [&] { return Fail(QStringLiteral("resource table lies past the end"), tableAt); });
        return set;
    }
    const std::uint16_t shift = alignment->shift;
    if (shift > kMaxAlignShift) {
        NoteSkipped(set.skipped, [&] {
            return Fail(QStringLiteral("resource alignment shift %1 is too large").arg(shift), tableAt);
        });
        return set;
    }
    const auto note = [&](const QString &what, std::uint64_t at) {
        NoteSkipped(set.skipped, [&] { return Fail(what, tableAt + at); });
    };
    // Where a resource's data lies; `at` is the record's place in the table.
    const auto data = [&](const ResourceRecord &record, std::uint64_t at) -> std::optional<Extent> {
        const std::uint64_t offset = std::uint64_t(record.offset) << shift;
        const std::uint64_t length = std::uint64_t(record.length) << shift;
        if (offset >= file.size()) {
            note(QStringLiteral("resource data lies past the end"), at);
            return std::nullopt;
        }
        return Extent{offset, std::min({length, file.size() - offset, kMaxIconImageBytes})};
    };

    std::vector<GroupResource> groups;
    std::map<std::uint16_t, Extent> images;
    // Each type record moves the reader forward, so the walk ends at the end
    // of the table at the latest.
    while (true) {
        const std::uint64_t position = reader.offset();
        const auto end = ReadRecord<TableEnd>(view, position);
        if (!end || end->reached)
            break;
        const auto type = reader.read<TypeRecord>();
        if (!type) {
            note(QStringLiteral("resource type record is truncated"), position);
            break;
        }
        const std::size_t used = std::min<std::size_t>(type->count, reader.recordsLeft<ResourceRecord>());
        if (used < type->count)
            note(QStringLiteral("resource type lists %1 resources; %2 lie inside the file").arg(type->count).arg(used),
                 position);
        for (std::size_t i = 0; i < used; ++i) {
            const std::uint64_t at = reader.offset();
            const auto record = reader.read<ResourceRecord>();
            if (!record)
                break; // counted above; never taken
            if (type->type == kGroupIconType && groups.size() < std::size_t(kMaxIconsPerFile)) {
                if (auto extent = data(*record, at))
                    groups.push_back({ResourceName(view, record->id), *extent});
            } else if (type->type == kIconType && (record->id & kNumbered)) {
                const std::uint16_t number = record->id & ~kNumbered;
                if (!images.count(number))
                    if (auto extent = data(*record, at))
                        images.emplace(number, *extent);
            }
        }
        if (used < type->count)
            break;
    }
    set.icons = ResolveGroups(file, groups, images, set.skipped);
    return set;
}
