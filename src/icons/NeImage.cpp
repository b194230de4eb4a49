#include "icons/NeImage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kDosMagic = 0x5A4D; // "MZ"
constexpr std::uint64_t kNewHeaderPointer = 0x3C;
constexpr std::uint64_t kResourceTablePointer = 0x24;
constexpr std::uint64_t kResidentNamesPointer = 0x26;
constexpr std::size_t kTypeRecordSize = 8;
constexpr std::size_t kResourceRecordSize = 12;
constexpr std::uint16_t kNumbered = 0x8000;
constexpr std::uint16_t kIconType = kNumbered | 3;
constexpr std::uint16_t kGroupIconType = kNumbered | 14;
// Real files use 4 to 9; a larger shift only serves to point far past the end
// of any file this format can describe.
constexpr std::uint16_t kMaxAlignShift = 24;

std::optional<std::uint64_t> NeHeaderOffset(Bytes file)
{
    if (U16At(file, 0) != kDosMagic)
        return std::nullopt;
    const auto offset = U32At(file, kNewHeaderPointer);
    const auto signature = offset ? SliceOf(file, *offset, 2) : std::nullopt;
    if (!signature || std::memcmp(signature->data(), "NE", 2) != 0)
        return std::nullopt;
    return *offset;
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

bool LooksLikeNeImage(Bytes file)
{
    return NeHeaderOffset(file).has_value();
}

Result<IconSet> ReadNeIcons(Bytes file)
{
    const auto header = NeHeaderOffset(file);
    if (!header)
        return Fail(QStringLiteral("no NE signature"), 0);
    const auto tableOffset = U16At(file, *header + kResourceTablePointer);
    const auto namesOffset = U16At(file, *header + kResidentNamesPointer);
    if (!tableOffset || !namesOffset)
        return Fail(QStringLiteral("NE header is truncated"), *header);
    IconSet set;
    set.format = IconFileFormat::Ne;
    if (*tableOffset == *namesOffset)
        return set; // no resources
    const auto shift = U16At(file, *header + *tableOffset);
    if (!shift) {
        NoteSkipped(set.skipped, [&] {
            return Fail(QStringLiteral("resource table lies past the end"), *header + *tableOffset);
        });
        return set;
    }
    if (*shift > kMaxAlignShift) {
        NoteSkipped(set.skipped, [&] {
            return Fail(QStringLiteral("resource alignment shift %1 is too large").arg(*shift),
                        *header + *tableOffset);
        });
        return set;
    }
    // Names lie inside the table; it runs to the end of the file at most.
    const Bytes view = file.subspan(std::size_t(*header + *tableOffset));
    const auto note = [&](const QString &what, std::uint64_t at) {
        NoteSkipped(set.skipped, [&] { return Fail(what, *header + *tableOffset + at); });
    };
    const auto data = [&](std::uint64_t record) -> std::optional<Bytes> {
        const std::uint64_t offset = std::uint64_t(*U16At(view, record)) << *shift;
        const std::uint64_t length = std::uint64_t(*U16At(view, record + 2)) << *shift;
        if (offset >= file.size()) {
            note(QStringLiteral("resource data lies past the end"), record);
            return std::nullopt;
        }
        const std::uint64_t available = std::min({length, file.size() - offset, kMaxIconImageBytes});
        return file.subspan(std::size_t(offset), std::size_t(available));
    };

    std::vector<GroupResource> groups;
    std::map<std::uint16_t, Bytes> images;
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
            const std::uint64_t record = first + i * kResourceRecordSize;
            const std::uint16_t id = *U16At(view, record + 6);
            if (*type == kGroupIconType && groups.size() < std::size_t(kMaxIconsPerFile)) {
                if (auto bytes = data(record))
                    groups.push_back({ResourceName(view, id), *bytes});
            } else if (*type == kIconType && (id & kNumbered)) {
                const std::uint16_t number = id & ~kNumbered;
                if (!images.count(number))
                    if (auto bytes = data(record))
                        images.emplace(number, *bytes);
            }
        }
        if (used < *count)
            break;
        position = first + std::uint64_t(used) * kResourceRecordSize;
    }
    set.icons = ResolveGroups(groups, images, set.skipped);
    return set;
}
