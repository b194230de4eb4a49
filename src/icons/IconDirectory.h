#pragma once
// The directory that starts an icon file, an icon record and a group
// resource: a 6-byte header, then one entry for each image. Icon files and records
// use 16-byte entries that give where the image lies; group resources use
// 14-byte entries that name an image resource by number (see IcoFile.h and
// IconGroup.h for the layouts).

#include "icons/ByteReader.h"

#include <cstdint>

inline constexpr std::uint16_t kIconDirectoryType = 1; // 2 would be a cursor

struct IconDirectoryHeader {
    static constexpr std::size_t kSize = 6;
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
    static IconDirectoryHeader Decode(Bytes r)
    {
        return {.reserved = Le16(r, 0), .type = Le16(r, 2), .count = Le16(r, 4)};
    }
    bool isIcon() const { return reserved == 0 && type == kIconDirectoryType; }
};

// An entry of an icon file's (or an icon record's) directory.
struct IconFileEntry {
    static constexpr std::size_t kSize = 16;
    std::uint32_t bytesInResource;
    std::uint32_t imageOffset;
    // Where imageOffset lies inside the entry, for errors that point at it.
    static constexpr std::size_t kImageOffsetAt = 12;
    static IconFileEntry Decode(Bytes r)
    {
        return {.bytesInResource = Le32(r, 8), .imageOffset = Le32(r, kImageOffsetAt)};
    }
};
