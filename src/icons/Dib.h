#pragma once
// Device-independent bitmaps as icons store them: a bitmap information header
// whose height counts the colour rows and the mask rows together, an optional
// colour table, the colour pixels bottom row first, then the 1-bit AND mask.
// Shared by the icon record (collection files) and the extraction engine.

#include "icons/ByteReader.h"
#include "icons/IconImage.h"
#include "icons/Limits.h"
#include "icons/Result.h"

#include <cstdint>

// The field every bitmap header starts with: the header's own size, which
// tells which of the published layouts follows.
struct DibHeaderStart {
    static constexpr std::size_t kSize = 4;
    std::uint32_t headerSize;
    static DibHeaderStart Decode(Bytes r) { return {.headerSize = Le32(r, 0)}; }
};

// What the header says about the image, whichever layout it has.
struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;       // the image's own height (header height halved)
    bool topDown = false;          // a negative header height: rows stored top row first
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

struct DibOptions {
    // The icon record's reader takes 2, 16 or 256 table entries for 1, 4 and 8
    // bits whatever the header's colours-used field says; icons found in
    // executables honour a smaller colours-used count, as the system's loader does.
    bool honourColorsUsed = true;
};

// Reads and checks the header at the start of `dib`: a 12-byte core header or
// an information header of 40 bytes or more; positive width and height within
// kMaxDibDimension; 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with
// colour masks (16 and 32 bits).
Result<DibHeader> ReadDibHeader(Bytes dib);

// Decodes an icon image of 1, 4, 8, 16, 24 or 32 bits per pixel with its mask.
// A 32-bit image whose alpha is zero everywhere is opaque and uses its mask;
// otherwise its alpha decides. Where the mask decides, a transparent pixel
// whose colour is not black inverts what lies below (IconImage::inversion).
// Every read is bounds-checked against `dib`.
Result<IconImage> DecodeIconDib(Bytes dib, const DibOptions &options = {});
