#pragma once
// In-memory icon fixtures: a writer of icon bitmaps (DIBs) of any depth and of
// single-image icon files, and full-colour test pictures. Tests build exactly
// the bytes they need instead of carrying binary files.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

void Put16(QByteArray &bytes, int offset, std::uint16_t value);
void Put32(QByteArray &bytes, int offset, std::uint32_t value);
std::uint16_t Get16(const QByteArray &bytes, int offset);
std::uint32_t Get32(const QByteArray &bytes, int offset);

struct DibLayout {
    int width = 32;
    int height = 32;               // image rows; the header gets twice this
    int bitCount = 4;
    std::uint32_t headerSize = 40; // 12 writes a core header (3-byte table entries)
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    int tableEntries = -1;         // entries written; -1: 2^bits up to 8 bits, none above
    std::vector<std::uint32_t> masks = {}; // after a 40-byte header, inside a larger one
    bool topDown = false;          // negative header height, rows top first
    bool withMask = true;          // write the AND mask rows
};

// The raw value stored for pixel (x, y), y counted from the top: a table index
// up to 8 bits, the packed 16-bit value, 0xRRGGBB at 24 bits, and at 32 bits
// 0xAARRGGBB (or the raw value under colour masks).
using PixelValue = std::function<std::uint32_t(int x, int y)>;
// Whether the mask marks pixel (x, y) transparent.
using MaskBit = std::function<bool(int x, int y)>;

QByteArray MakeDib(const DibLayout &layout, const std::vector<QRgb> &table, const PixelValue &pixel,
                   const MaskBit &transparent = {});

// The 16-byte directory entry of an icon file, as written.
struct IconEntry {
    std::uint8_t width = 32;
    std::uint8_t height = 32;
    std::uint8_t colorCount = 16;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 4;
    std::int64_t bytesInImage = -1; // -1: the image's size
    std::int64_t imageOffset = -1;  // -1: right after the directory
};

// An icon file of one image: header (reserved 0, `type`, count 1), the entry, the image.
QByteArray MakeIconFile(const QByteArray &image, const IconEntry &entry = {}, std::uint16_t type = 1);

// A full-colour 32 x 32 picture with smooth gradients, a soft shadow and a
// transparent surround: more than 16 colours, alpha at its edges. `seed`
// varies hue and shape so that many different icons can be made.
QImage ColourfulIcon(int seed = 0, int size = 32);

} // namespace fixtures
