#include "icons/NeImage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D; // "MZ"
constexpr std::uint64_t kNewHeaderPointer = 0x3C;
constexpr std::size_t kTypeRecordSize = 8;
constexpr std::size_t kResourceRecordSize = 12;
constexpr std::uint16_t kNumbered = 0x8000;
constexpr std::uint16_t kIconType = kNumbered | 3;
constexpr std::uint16_t kGroupIconType = kNumbered | 14;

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

std::optional<std::uint64_t> NeHeaderOffset(const ByteSource &file)
{
    const auto dos = file.read(0, 64);
    if (!dos || Le16(*dos, 0) != kDosMagic)
        return std::nullopt;
    const std::uint32_t offset = Le32(*dos, kNewHeaderPointer);
    const auto signature = file.read(offset, 2);
    if (!signature || std::memcmp(signature->bytes().data(), "NE", 2) != 0)
        return std::nullopt;
    return offset;
}

QString ResourceName(Bytes table, std::uint16_t id)
{
    if (id & kNumbered)
        return QStringLiteral("#%1").arg(id & ~kNumbered);
    const auto length = U8At(table, id);
    const auto text = length ? SliceOf(table, std::uint64_t(id) + 1, *length) : std::nullopt;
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
    const auto headerBytes = file.read(*header, NeHeader::kSize);
    if (!headerBytes)
        return Fail(QStringLiteral("NE header is truncated"), *header);
    const auto ne = NeHeader::Decode(*headerBytes);
    IconSet set;
    set.format = IconFileFormat::Ne;
    if (ne.resourceTable == ne.residentNames)
        return set; // no resources
    const std::uint64_t tableAt = *header + ne.resourceTable;
    // Names lie inside the table; it runs to the end of the file at most.
    const auto table = tableAt < file.size() ? file.readUpTo(tableAt, kMaxNeResourceTableBytes)
                                             : Result<Block>(Fail(QString()));
    const auto shift = table ? U16At(*table, 0) : std::nullopt;
    if (!shift) {
        NoteSkipped(set.skipped, [&] { return Fail(QStringLiteral("resource table lies past the end"), tableAt); });
        return set;
    }
    if (*shift > kMaxAlignShift) {
        NoteSkipped(set.skipped, [&] {
            return Fail(QStringLiteral("resource alignment shift %1 is too large").arg(*shift), tableAt);
        });
        return set;
    }
    const Bytes view = *table;
    const auto note = [&](const QString &what, std::uint64_t at) {
        NoteSkipped(set.skipped, [&] { return Fail(what, tableAt + at); });
    };
    const auto data = [&](Bytes record) -> std::optional<Extent> {
        const std::uint64_t offset = std::uint64_t(Le16(record, 0)) << *shift;
        const std::uint64_t length = std::uint64_t(Le16(record, 2)) << *shift;
        if (offset >= file.size()) {
            note(QStringLiteral("resource data lies past the end"), std::uint64_t(record.data() - view.data()));
            return std::nullopt;
        }
        return Extent{offset, std::min({length, file.size() - offset, kMaxIconImageBytes})};
    };

    std::vector<GroupResource> groups;
    std::map<std::uint16_t, Extent> images;
    // Each type record moves the position forward, so the walk ends at the
    // end of the table at the latest.
    std::uint64_t position = 2;
    while (true) {
        const auto type = U16At(view, position);
        if (!type || *type == 0)
            break;
        const auto count = U16At(view, position + 2);
        if (!count || !SliceOf(view, position, kTypeRecordSize)) {
            note(QStringLiteral("resource type record is truncated"), position);
            break;
        }
        const std::uint64_t first = position + kTypeRecordSize;
        const std::size_t present = first <= view.size() ? (view.size() - first) / kResourceRecordSize : 0;
        const std::size_t used = std::min<std::size_t>(*count, present);
        if (used < *count)
            note(QStringLiteral("resource type lists %1 resources; %2 lie inside the file").arg(*count).arg(used),
                 position);
        for (std::size_t i = 0; i < used; ++i) {
            const Bytes record = *SliceOf(view, first + i * kResourceRecordSize, kResourceRecordSize);
            const std::uint16_t id = Le16(record, 6);
            if (*type == kGroupIconType && groups.size() < std::size_t(kMaxIconsPerFile)) {
                if (auto extent = data(record))
                    groups.push_back({ResourceName(view, id), *extent});
            } else if (*type == kIconType && (id & kNumbered)) {
                const std::uint16_t number = id & ~kNumbered;
                if (!images.count(number))
                    if (auto extent = data(record))
                        images.emplace(number, *extent);
            }
        }
        if (used < *count)
            break;
        position = first + std::uint64_t(used) * kResourceRecordSize;
    }
    set.icons = ResolveGroups(file, groups, images, set.skipped);
    return set;
}
