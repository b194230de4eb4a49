/*
 * Reads an icon file's directory into a list of byte ranges and lets MakeFileIcon build a single
 * icon from them. Damage that leaves other images usable is noted in skipped and reading goes on;
 * the whole read fails only when the header, the table or every image is unusable.
 */
#include "icons/IcoFile.h"

#include "icons/IconDirectory.h"

#include <algorithm>

bool LooksLikeIcoFile(const ByteSource &file)
{
    const auto header = file.readRecord<IconDirectoryHeader>(0);
    return header && header->isIcon();
}

Result<FileIcon> ReadIcoFile(const ByteSource &file, std::vector<ParseError> &skipped)
{
    const auto header = file.readRecord<IconDirectoryHeader>(0);
    if (!header || !header->isIcon())
        return Fail(QStringLiteral("not an icon file"), 0);
    if (header->count == 0)
        return Fail(QStringLiteral("icon file lists no image"), 4);
    constexpr std::uint64_t first = IconDirectoryHeader::kSize;
    // Counts only whole entries: a 50-byte file has room for (50 - 6) / 16 = 2, so a header
    // listing 5 gets at most 2 read.
    const std::size_t present = std::size_t((file.size() - first) / IconFileEntry::kSize);
    const std::size_t used = std::min<std::size_t>({header->count, present, std::size_t(kMaxImagesPerGroup)});
    if (used < header->count)
        NoteSkipped(skipped, [&] {
            return Fail(QStringLiteral("icon file lists %1 images; %2 are read").arg(header->count).arg(used), 4);
        });
    const auto table = file.read(first, std::uint64_t(used) * IconFileEntry::kSize);
    if (!table)
        return table.error();
    std::vector<Extent> images;
    ByteReader entries(*table);
    for (std::size_t i = 0; i < used; ++i) {
        const auto entry = entries.read<IconFileEntry>();
        if (!entry)
            break; // the table was read whole; never taken
        if (entry->imageOffset >= file.size()) {
            // The error points at the offset field itself; for entry 1 that is 6 + 16 + 12 = 34.
            NoteSkipped(skipped, [&] {
                return Fail(QStringLiteral("icon file image %1 starts past the end").arg(i),
                            first + i * IconFileEntry::kSize + IconFileEntry::kImageOffsetAt);
            });
            continue;
        }
        // The check above keeps this subtraction from wrapping. An entry of 1000 bytes at offset
        // 900 in a 1500-byte file is cut to 600.
        const std::uint64_t available =
            std::min<std::uint64_t>(entry->bytesInResource, file.size() - entry->imageOffset);
        images.push_back({entry->imageOffset, std::min(available, kMaxIconImageBytes)});
    }
    auto icon = MakeFileIcon(file, QStringLiteral("1"), images, skipped);
    if (!icon)
        return Fail(QStringLiteral("icon file has no readable image"), first);
    return std::move(*icon);
}
