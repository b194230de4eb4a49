/*
 * Builds icon test data in memory, byte by byte and little-endian. MakeDib lays out a bitmap from
 * a layout and two callbacks that give the colour value and the transparency of a pixel. Its
 * result can go straight into MakeIconFile, which puts an icon header and one directory entry in
 * front. The Put functions write into bytes that must already exist, so the writers size and zero
 * a buffer first and then fill in fields. ColourfulIcon is separate: it computes a picture from a
 * seed and gives the same picture for the same arguments.
 */
#include "IconFixtures.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace fixtures {

void Put16(QByteArray &bytes, int offset, std::uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void Put32(QByteArray &bytes, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

std::uint16_t Get16(const QByteArray &bytes, int offset)
{
    // The bytes pass through an unsigned type first: where char is signed, a low byte of 0x80 or
    // more would otherwise be sign-extended and fill the high byte with ones.
    return std::uint16_t(std::uint8_t(bytes[offset]) | std::uint8_t(bytes[offset + 1]) << 8);
}

std::uint32_t Get32(const QByteArray &bytes, int offset)
{
    return std::uint32_t(Get16(bytes, offset)) | std::uint32_t(Get16(bytes, offset + 2)) << 16;
}

namespace {

int rowBytes(int width, int bits)
{
    // Rows are padded to whole 32-bit words: 33 pixels at 1 bit give 64 / 32 * 4 = 8 bytes, while
    // 32 pixels need only 4.
    return (width * bits + 31) / 32 * 4;
}

} // namespace

QByteArray MakeDib(const DibLayout &layout, const std::vector<QRgb> &table, const PixelValue &pixel,
                   const MaskBit &transparent)
{
    // A 12-byte header has 16-bit sizes and no fields for compression, colours used or masks, so
    // those layout values are not written for it.
    const bool core = layout.headerSize == 12;
    QByteArray dib(int(layout.headerSize), '\0');
    Put32(dib, 0, layout.headerSize);
    if (core) {
        Put16(dib, 4, std::uint16_t(layout.width));
        Put16(dib, 6, std::uint16_t(layout.height * 2));
        Put16(dib, 8, 1);
        Put16(dib, 10, std::uint16_t(layout.bitCount));
    } else {
        Put32(dib, 4, std::uint32_t(layout.width));
        // The doubled height counts colour and mask rows together, and stays doubled when withMask
        // is false.
        Put32(dib, 8, std::uint32_t(layout.topDown ? -2 * layout.height : 2 * layout.height));
        Put16(dib, 12, 1);
        Put16(dib, 14, std::uint16_t(layout.bitCount));
        Put32(dib, 16, layout.compression);
        Put32(dib, 20, std::uint32_t(rowBytes(layout.width, layout.bitCount) * layout.height));
        Put32(dib, 32, layout.colorsUsed);
        for (std::size_t i = 0; i < layout.masks.size(); ++i) {
            // Masks that do not fit inside the header are dropped: a 52-byte header has room for
            // three, the third ending at 40 + 8 + 4 = 52.
            if (layout.headerSize > 40 && 40 + 4 * i + 4 <= layout.headerSize)
                Put32(dib, int(40 + 4 * i), layout.masks[i]);
        }
    }
    if (layout.headerSize == 40) {
        for (std::uint32_t mask : layout.masks) {
            QByteArray word(4, '\0');
            Put32(word, 0, mask);
            dib += word;
        }
    }

    // An explicit count wins over the depth, so a table can be shorter or longer than the bit
    // count implies.
    const int entries = layout.tableEntries >= 0 ? layout.tableEntries
        : layout.bitCount <= 8                   ? 1 << layout.bitCount
                                               : 0;
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < int(table.size()) ? table[std::size_t(i)] : 0;
        dib += char(qBlue(c));
        dib += char(qGreen(c));
        dib += char(qRed(c));
        if (!core)
            dib += '\0';
    }

    const int stride = rowBytes(layout.width, layout.bitCount);
    const int maskStride = rowBytes(layout.width, 1);
    // Both buffers start as zeros because pixels under 8 bits and mask bits are ORed in, and row
    // padding is never written.
    QByteArray colour(stride * layout.height, '\0');
    QByteArray mask(maskStride * layout.height, '\0');
    for (int y = 0; y < layout.height; ++y) {
        // Colour and mask rows share this order. Bottom-up, row 0 of a 32-row image is stored as
        // row 31.
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        char *row = colour.data() + stride * stored;
        char *maskRow = mask.data() + maskStride * stored;
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t v = pixel(x, y);
            switch (layout.bitCount) {
            // The leftmost pixel takes the highest bit of its byte; at 4 bits, even columns take
            // the high half.
            case 1: row[x / 8] = char(row[x / 8] | (v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] = char(row[x / 2] | (v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = char(v); break;
            case 16:
                row[2 * x] = char(v & 0xFF);
                row[2 * x + 1] = char(v >> 8 & 0xFF);
                break;
            case 24:
                row[3 * x] = char(v & 0xFF);
                row[3 * x + 1] = char(v >> 8 & 0xFF);
                row[3 * x + 2] = char(v >> 16 & 0xFF);
                break;
            case 32:
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = char(v >> (8 * i) & 0xFF);
                break;
            }
            // An empty callback tests false, which leaves the mask all zero and so the image
            // opaque.
            if (transparent && transparent(x, y))
                maskRow[x / 8] = char(maskRow[x / 8] | 1 << (7 - x % 8));
        }
    }
    dib += colour;
    if (layout.withMask)
        dib += mask;
    return dib;
}

QByteArray MakeIconFile(const QByteArray &image, const IconEntry &entry, std::uint16_t type)
{
    // 6 bytes of header and 16 of directory entry, which is why the image starts at 22 by default.
    QByteArray file(22, '\0');
    Put16(file, 2, type);
    Put16(file, 4, 1);
    file[6] = char(entry.width);
    file[7] = char(entry.height);
    file[8] = char(entry.colorCount);
    file[9] = char(entry.reserved);
    Put16(file, 10, entry.planes);
    Put16(file, 12, entry.bitCount);
    // A size or offset of zero or more is written unchecked, so an entry can disagree with the
    // image that follows.
    Put32(file, 14, std::uint32_t(entry.bytesInImage >= 0 ? entry.bytesInImage : image.size()));
    Put32(file, 18, std::uint32_t(entry.imageOffset >= 0 ? entry.imageOffset : 22));
    return file + image;
}

QImage ColourfulIcon(int seed, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double hue = std::fmod(seed * 0.137, 1.0);
    const double c = (size - 1) / 2.0;
    // The remainder runs from 0 to 4 for seeds of zero and up, so the radius is 0.36 to 0.44 of
    // the size: seed 1 at size 32 gives 0.40 * 32 = 12.8.
    const double radius = size * (0.36 + 0.08 * ((seed * 7) % 5) / 4.0);
    for (int y = 0; y < size; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from full to none over one pixel around the radius, which gives the disc
            // its partly transparent rim.
            const double edge = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            const double h = std::fmod(hue + 0.25 * x / size + 0.1 * y / size, 1.0);
            const double v = 0.45 + 0.55 * (1.0 - double(y) / size);
            const double s = 0.35 + 0.6 * double(x) / size;
            QColor colour = QColor::fromHsvF(float(h), float(s), float(v));
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(255 * edge)));
        }
    }
    return image;
}

} // namespace fixtures
