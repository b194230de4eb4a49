#include "icons/IcoFile.h"

#include <algorithm>

namespace {

constexpr std::size_t kIcoHeaderSize = 6;

// An entry of the icon file's directory.
struct IcoEntry {
    static constexpr std::size_t kSize = 16;
    std::uint32_t bytesInResource;
    std::uint32_t imageOffset;
    static IcoEntry Decode(Bytes r) { return {.bytesInResource = Le32(r, 8), .imageOffset = Le32(r, 12)}; }
};

} // namespace

bool LooksLikeIcoFile(const ByteSource &file)
{
    const auto header = file.read(0, kIcoHeaderSize);
    return header && Le16(*header, 0) == 0 && Le16(*header, 2) == 1;
}

Result<FileIcon> ReadIcoFile(const ByteSource &file, std::vector<ParseError> &skipped)
{
    const auto header = file.read(0, kIcoHeaderSize);
    if (!header || Le16(*header, 0) != 0 || Le16(*header, 2) != 1)
        return Fail(QStringLiteral("not an icon file"), 0);
    const std::uint16_t count = Le16(*header, 4);
    if (count == 0)
        return Fail(QStringLiteral("icon file lists no image"), 4);
    const std::size_t present = std::size_t((file.size() - kIcoHeaderSize) / IcoEntry::kSize);
    const std::size_t used = std::min<std::size_t>({count, present, std::size_t(kMaxImagesPerGroup)});
    if (used < count)
        NoteSkipped(skipped, [&] {
            return Fail(QStringLiteral("icon file lists %1 images; %2 are read").arg(count).arg(used), 4);
        });
    const auto table = file.read(kIcoHeaderSize, std::uint64_t(used) * IcoEntry::kSize);
    if (!table)
        return table.error();
    std::vector<Extent> images;
    for (std::size_t i = 0; i < used; ++i) {
        const auto entry = IcoEntry::Decode(table->bytes().subspan(i * IcoEntry::kSize, IcoEntry::kSize));
        if (entry.imageOffset >= file.size()) {
            NoteSkipped(skipped, [&] {
                return Fail(QStringLiteral("icon file image %1 starts past the end").arg(i),
                            kIcoHeaderSize + i * IcoEntry::kSize + 12);
            });
            continue;
        }
        const std::uint64_t available = std::min<std::uint64_t>(entry.bytesInResource, file.size() - entry.imageOffset);
        images.push_back({entry.imageOffset, std::min(available, kMaxIconImageBytes)});
    }
    auto icon = MakeFileIcon(file, QStringLiteral("1"), images, skipped);
    if (!icon)
        return Fail(QStringLiteral("icon file has no readable image"), kIcoHeaderSize);
    return std::move(*icon);
}
