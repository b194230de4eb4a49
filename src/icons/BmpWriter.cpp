/*
 * Encodes a picture in memory as an uncompressed 24-bit BMP: both headers, then the pixel rows.
 * The buffer starts zeroed, so header fields not written, compression among them, and the row
 * padding stay 0. Alpha is dropped, and a null picture gives an empty array.
 */
#include "icons/BmpWriter.h"

#include <QtEndian>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void put16(QByteArray &bytes, int at, std::uint16_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void put32(QByteArray &bytes, int at, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

QByteArray BmpOfPicture(const Picture &opaque)
{
    if (opaque.isNull())
        return {};
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15, and (15 + 3) & ~3 gives 16.
    const qsizetype rowBytes = (qsizetype(opaque.width()) * 3 + 3) & ~qsizetype(3);
    const qsizetype imageBytes = rowBytes * opaque.height();
    const qsizetype headers = kFileHeaderSize + kInfoHeaderSize;
    QByteArray bytes(headers + imageBytes, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, std::uint32_t(headers + imageBytes));
    put32(bytes, 10, std::uint32_t(headers));
    put32(bytes, 14, kInfoHeaderSize);
    put32(bytes, 18, std::uint32_t(opaque.width()));
    put32(bytes, 22, std::uint32_t(opaque.height()));
    put16(bytes, 26, 1);  // planes
    put16(bytes, 28, 24); // bits a pixel
    put32(bytes, 34, std::uint32_t(imageBytes));
    put32(bytes, 38, std::uint32_t(kPictureDotsPerMeter));
    put32(bytes, 42, std::uint32_t(kPictureDotsPerMeter));
    for (int y = 0; y < opaque.height(); ++y) {
        // A positive height in the header means bottom-up rows, so row 0 lands last.
        char *out = bytes.data() + headers + rowBytes * (opaque.height() - 1 - y);
        const Argb *in = opaque.row(y);
        for (int x = 0; x < opaque.width(); ++x) {
            out[3 * x] = char(BlueOf(in[x]));
            out[3 * x + 1] = char(GreenOf(in[x]));
            out[3 * x + 2] = char(RedOf(in[x]));
        }
    }
    return bytes;
}
