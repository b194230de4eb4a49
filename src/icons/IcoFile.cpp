#include "icons/IcoFile.h"

#include <algorithm>

namespace {

constexpr std::size_t kIcoHeaderSize = 6;
constexpr std::size_t kIcoEntrySize = 16;

} // namespace

bool LooksLikeIcoFile(Bytes file)
{
    return U16At(file, 0) == std::uint16_t(0) && U16At(file, 2) == std::uint16_t(1)
        && U16At(file, 4).has_value();
}

Result<FileIcon> ReadIcoFile(Bytes file, std::vector<ParseError> &skipped)
{
    if (!LooksLikeIcoFile(file))
        return Fail(QStringLiteral("not an icon file"), 0);
    const std::uint16_t count = *U16At(file, 4);
    if (count == 0)
        return Fail(QStringLiteral("icon file lists no image"), 4);
    const std::size_t present = (file.size() - kIcoHeaderSize) / kIcoEntrySize;
    const std::size_t used = std::min<std::size_t>({count, present, std::size_t(kMaxImagesPerGroup)});
    if (used < count)
        NoteSkipped(skipped, [&] {
            return Fail(QStringLiteral("icon file lists %1 images; %2 are read").arg(count).arg(used), 4);
        });
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < used; ++i) {
        const std::uint64_t at = kIcoHeaderSize + i * kIcoEntrySize;
        const std::uint32_t size = *U32At(file, at + 8);
        const std::uint32_t offset = *U32At(file, at + 12);
        if (offset >= file.size()) {
            NoteSkipped(skipped, [&] {
                return Fail(QStringLiteral("icon file image %1 starts past the end").arg(i), at + 12);
            });
            continue;
        }
        const std::uint64_t available = std::min<std::uint64_t>(size, file.size() - offset);
        images.push_back(*SliceOf(file, offset, std::min(available, kMaxIconImageBytes)));
    }
    auto icon = MakeFileIcon(QStringLiteral("1"), images, skipped);
    if (!icon)
        return Fail(QStringLiteral("icon file has no readable image"), kIcoHeaderSize);
    return std::move(*icon);
}
