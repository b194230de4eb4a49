#pragma once
// The DOS header that starts PE and NE images: its magic "MZ", and at offset
// 0x3C the file offset of the newer header ("PE\0\0" or "NE") that follows.

#include "icons/ByteReader.h"

#include <cstdint>

struct DosHeader {
    static constexpr std::size_t kSize = 64;
    static constexpr std::uint16_t kMagic = 0x5A4D; // "MZ"
    std::uint16_t magic;
    std::uint32_t newHeader;
    static DosHeader Decode(Bytes r) { return {.magic = Le16(r, 0), .newHeader = Le32(r, 0x3C)}; }
    bool valid() const { return magic == kMagic; }
};
