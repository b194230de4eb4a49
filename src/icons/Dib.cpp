#include "icons/Dib.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>

namespace {

// Header sizes of the published bitmap layouts: the old core header, the
// information header, and its later versions that carry the colour masks
// inside the header (52 bytes: red, green, blue; 56 and more: also alpha).
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgbMasksHeaderSize = 52;
constexpr std::uint32_t kAlphaMaskHeaderSize = 56;

// The old core header: 16-bit width and height.
struct CoreHeader {
    static constexpr std::size_t kSize = kCoreHeaderSize;
    std::uint16_t width;
    std::uint16_t height; // colour rows and mask rows together
    std::uint16_t bitCount;
    static CoreHeader Decode(Bytes r) { return {.width = Le16(r, 4), .height = Le16(r, 6), .bitCount = Le16(r, 10)}; }
};

// The information header, in the fields the reader needs.
struct InfoHeader {
    static constexpr std::size_t kSize = kInfoHeaderSize;
    std::int32_t width;
    std::int32_t height; // colour rows and mask rows together; negative: top row first
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t colorsUsed;
    static InfoHeader Decode(Bytes r)
    {
        return {.width = std::int32_t(Le32(r, 4)), .height = std::int32_t(Le32(r, 8)), .bitCount = Le16(r, 14),
                .compression = Le32(r, 16), .colorsUsed = Le32(r, 32)};
    }
};

// Compression values of the information header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

std::uint64_t rowBytes(std::uint64_t width, std::uint64_t bits)
{
    return (width * bits + 31) / 32 * 4;
}

QString text(const char *what)
{
    return QString::fromLatin1(what);
}

// One colour channel described by a mask over the pixel value, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0; // the channel's largest value after shifting

    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        if (max == 255)
            return value;
        return std::uint32_t((std::uint64_t(value) * 255 + max / 2) / max);
    }
};

struct Masks {
    Channel red, green, blue, alpha;
};

// Writes the image's pixels as ARGB32 with the file's alpha (0 where the file
// has none) and tells whether any pixel had a non-zero alpha.
bool decodeColour(Picture &image, Bytes pixels, std::uint64_t stride, const DibHeader &header,
                  const std::array<Argb, 256> &palette, const Masks &masks)
{
    const int width = header.width;
    const int height = header.height;
    std::uint32_t alphaSeen = 0;
    for (int y = 0; y < height; ++y) {
        const int stored = header.topDown ? y : height - 1 - y;
        const std::uint8_t *in = pixels.data() + std::size_t(stride) * std::size_t(stored);
        Argb *out = image.row(y);
        switch (header.bitCount) {
        case 1:
            for (int x = 0; x < width; ++x)
                out[x] = palette[(in[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                out[x] = palette[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = palette[in[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = std::uint32_t(in[2 * x]) | std::uint32_t(in[2 * x + 1]) << 8;
                out[x] = ArgbOf(int(masks.red(p)), int(masks.green(p)), int(masks.blue(p)), int(masks.alpha(p)));
                alphaSeen |= masks.alpha(p);
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x)
                out[x] = ArgbOf(in[3 * x + 2], in[3 * x + 1], in[3 * x], 0);
            break;
        case 32:
            if (header.compression == kBiRgb) {
                // Blue, green, red, alpha: ARGB32 read as little-endian words.
                for (int x = 0; x < width; ++x) {
                    out[x] = qFromLittleEndian<std::uint32_t>(in + 4 * x);
                    alphaSeen |= out[x] >> 24;
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t p = qFromLittleEndian<std::uint32_t>(in + 4 * x);
                    out[x] = ArgbOf(int(masks.red(p)), int(masks.green(p)), int(masks.blue(p)),
                                    int(masks.alpha(p)));
                    alphaSeen |= masks.alpha(p);
                }
            }
            break;
        }
    }
    return alphaSeen != 0;
}

} // namespace

Result<DibHeader> ReadDibHeader(Bytes dib)
{
    DibHeader header;
    const auto start = ReadRecord<DibHeaderStart>(dib, 0);
    if (!start)
        return Fail(Fault::CutShort, text("bitmap header: truncated before its size field"), 0);
    header.headerSize = start->headerSize;

    std::int64_t headerHeight = 0;
    if (header.headerSize == kCoreHeaderSize) {
        const auto core = ReadRecord<CoreHeader>(dib, 0);
        if (!core)
            return Fail(Fault::CutShort, QStringLiteral("bitmap header: 12 bytes needed, %1 present").arg(dib.size()),
                        0);
        header.width = core->width;
        headerHeight = core->height;
        header.bitCount = core->bitCount;
        if (header.bitCount == 16 || header.bitCount == 32)
            return Fail(Fault::Unsupported, QStringLiteral("bitmap header: %1 bits per pixel in a core header")
                            .arg(header.bitCount), 10);
    } else if (header.headerSize >= kInfoHeaderSize) {
        // Later versions of the information header add fields after its 40
        // bytes; the reader needs none of them, but they must be there.
        const auto info = ReadRecord<InfoHeader>(dib, 0);
        if (!info || !SliceOf(dib, 0, header.headerSize))
            return Fail(Fault::CutShort, QStringLiteral("bitmap header: %1 bytes claimed, %2 present")
                            .arg(header.headerSize)
                            .arg(dib.size()),
                        0);
        header.width = info->width;
        headerHeight = info->height;
        header.bitCount = info->bitCount;
        header.compression = info->compression;
        header.colorsUsed = info->colorsUsed;
    } else {
        return Fail(Fault::Unsupported,
                    QStringLiteral("bitmap header: unsupported header size %1").arg(header.headerSize), 0);
    }

    if (header.width <= 0 || header.width > kMaxDibDimension)
        return Fail(QStringLiteral("bitmap header: width %1 outside 1 to %2")
                        .arg(header.width)
                        .arg(kMaxDibDimension),
                    4);
    // The height counts the colour rows and the mask rows; a negative one
    // stores both top row first.
    header.topDown = headerHeight < 0;
    const std::int64_t rows = (headerHeight < 0 ? -headerHeight : headerHeight) / 2;
    if (rows <= 0 || rows > kMaxDibDimension)
        return Fail(QStringLiteral("bitmap header: height %1 does not hold 1 to %2 rows and their mask")
                        .arg(headerHeight)
                        .arg(kMaxDibDimension),
                    8);
    header.height = std::int32_t(rows);

    // Palette depths and 24 bits are stored plainly; 16 and 32 bits may
    // also come with their channel masks.
    bool compressionUsed = false;
    switch (header.bitCount) {
    case 1: case 4: case 8: case 24:
        compressionUsed = header.compression == kBiRgb;
        break;
    case 16: case 32:
        compressionUsed = header.compression == kBiRgb || header.compression == kBiBitfields
                          || header.compression == kBiAlphaBitfields;
        break;
    default:
        return Fail(Fault::Unsupported, QStringLiteral("bitmap header: %1 bits per pixel").arg(header.bitCount), 14);
    }
    if (!compressionUsed)
        return Fail(Fault::Unsupported,
                    QStringLiteral("bitmap header: compression %1 at %2 bits per pixel is not used by icons")
                        .arg(header.compression)
                        .arg(header.bitCount),
                    16);
    return header;
}

Result<IconImage> DecodeIconDib(Bytes dib, const DibOptions &options)
{
    auto parsed = ReadDibHeader(dib);
    if (!parsed)
        return parsed.error();
    const DibHeader &header = *parsed;
    const bool core = header.headerSize == kCoreHeaderSize;
    std::uint64_t offset = header.headerSize;

    // Colour masks: in the header from its 52-byte form on, after a 40-byte one.
    Masks masks;
    if (header.compression == kBiBitfields || header.compression == kBiAlphaBitfields) {
        const bool inHeader = header.headerSize >= kRgbMasksHeaderSize;
        const std::uint64_t at = inHeader ? kInfoHeaderSize : offset;
        const int count = header.compression == kBiAlphaBitfields
                || (inHeader && header.headerSize >= kAlphaMaskHeaderSize)
            ? 4
            : 3;
        const auto bytes = SliceOf(dib, at, 4 * std::uint64_t(count));
        if (!bytes)
            return Fail(Fault::CutShort, text("colour masks: run past the end"), at);
        masks.red = Channel(Le32(*bytes, 0));
        masks.green = Channel(Le32(*bytes, 4));
        masks.blue = Channel(Le32(*bytes, 8));
        if (count == 4) {
            masks.alpha = Channel(Le32(*bytes, 12));
        } else if (header.bitCount == 32
                   && ((masks.red.mask | masks.green.mask | masks.blue.mask) & 0xFF000000u) == 0) {
            // As with uncompressed 32-bit icons, the byte the colours leave free is alpha.
            masks.alpha = Channel(0xFF000000u);
        }
        if (!inHeader)
            offset += 4 * std::uint64_t(count);
    } else if (header.bitCount == 16) {
        masks = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel(0)};
    }

    // Colour table. Entries the pixels may name but the table lacks are black.
    std::array<Argb, 256> palette;
    palette.fill(0);
    const std::uint64_t entrySize = core ? 3 : 4;
    if (header.bitCount <= 8) {
        std::uint64_t entries = std::uint64_t(1) << header.bitCount;
        if (options.honourColorsUsed && !core && header.colorsUsed > 0 && header.colorsUsed < entries)
            entries = header.colorsUsed;
        const auto table = SliceOf(dib, offset, entries * entrySize);
        if (!table)
            return Fail(Fault::CutShort, QStringLiteral("colour table: %1 entries run past the end").arg(entries),
                        offset);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t *e = table->data() + i * entrySize;
            palette[i] = ArgbOf(e[2], e[1], e[0], 0);
        }
        offset += entries * entrySize;
    } else if (options.honourColorsUsed && !core && header.colorsUsed > 0) {
        // Deeper images may carry a table for palette devices; the pixels follow it.
        if (!SliceOf(dib, offset, std::uint64_t(header.colorsUsed) * entrySize))
            return Fail(Fault::CutShort,
                        QStringLiteral("colour table: %1 entries run past the end").arg(header.colorsUsed),
                        offset);
        offset += std::uint64_t(header.colorsUsed) * entrySize;
    }

    const std::uint64_t stride = rowBytes(std::uint64_t(header.width), header.bitCount);
    const std::uint64_t colourSize = stride * std::uint64_t(header.height);
    const auto pixels = SliceOf(dib, offset, colourSize);
    if (!pixels)
        return Fail(Fault::CutShort, QStringLiteral("colour pixels: %1 bytes needed, %2 present")
                        .arg(colourSize)
                        .arg(offset <= dib.size() ? dib.size() - offset : 0),
                    offset);
    offset += colourSize;

    Picture colour(header.width, header.height);
    if (colour.isNull())
        return Fail(text("colour pixels: out of memory"), offset);
    const bool hasAlpha = decodeColour(colour, *pixels, stride, header, palette, masks);
    // An image that carries alpha is drawn by it, and its mask is not needed.
    // Without alpha (or with alpha zero everywhere, as older tools wrote
    // 32-bit icons) the image is opaque and its mask says what is transparent.
    const bool useAlpha = hasAlpha;

    const std::uint64_t maskStride = rowBytes(std::uint64_t(header.width), 1);
    const std::uint64_t maskSize = maskStride * std::uint64_t(header.height);
    const auto maskBits = SliceOf(dib, offset, maskSize);
    if (useAlpha)
        return IconImage(std::move(colour)); // a missing or short mask does no harm here
    if (!maskBits)
        return Fail(Fault::CutShort, QStringLiteral("mask: %1 bytes needed, %2 present")
                        .arg(maskSize)
                        .arg(offset <= dib.size() ? dib.size() - offset : 0),
                    offset);

    PictureMask mask(header.width, header.height);
    if (mask.isNull())
        return Fail(text("mask: out of memory"), offset);
    const std::size_t used = std::size_t(header.width + 7) / 8;
    const int spare = int(used * 8) - header.width;
    // A pixel the mask leaves transparent but whose colour is not black
    // inverts the screen under it; the layer that keeps those colours is
    // made only when the first such pixel turns up.
    Picture inversion;
    for (int y = 0; y < header.height; ++y) {
        const int stored = header.topDown ? y : header.height - 1 - y;
        std::uint8_t *out = mask.row(y);
        std::memcpy(out, maskBits->data() + std::size_t(maskStride) * std::size_t(stored), used);
        if (spare)
            out[used - 1] &= uchar(0xFF << spare);
        Argb *row = colour.row(y);
        for (int x = 0; x < header.width; ++x) {
            if (!((out[x >> 3] >> (7 - (x & 7))) & 1)) {
                row[x] |= 0xFF000000u;
                continue;
            }
            if ((row[x] & 0xFFFFFFu) != 0) {
                if (inversion.isNull()) {
                    inversion = Picture(header.width, header.height, kOpaqueAlpha);
                    if (inversion.isNull())
                        return Fail(text("inverting pixels: out of memory"), offset);
                }
                inversion.row(y)[x] = row[x] | kOpaqueAlpha;
            }
            row[x] = 0;
        }
    }
    return IconImage(std::move(colour), std::move(mask), std::move(inversion));
}
