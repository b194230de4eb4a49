#include "icons/IconRecord.h"

#include "icons/ContentMemo.h"
#include "icons/Dib.h"
#include "icons/IconDirectory.h"
#include "icons/Png.h"
#include "icons/Quantize.h"

#include <cstring>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr int kHeaderSize = int(IconDirectoryHeader::kSize);
constexpr int kEntrySize = int(IconFileEntry::kSize);
constexpr int kImageOffset = kHeaderSize + kEntrySize;  // 22
constexpr int kBitmapHeaderSize = 40;
constexpr int kTableSize = 16 * 4;
constexpr int kColourRowBytes = StandardIconSize / 2;   // 4 bits a pixel
constexpr int kMaskRowBytes = StandardIconSize / 8;     // 1 bit a pixel, already a multiple of 4
constexpr int kColourBytes = kColourRowBytes * StandardIconSize; // 512
constexpr int kMaskBytes = kMaskRowBytes * StandardIconSize;     // 128
constexpr int kBytesInImage = kBitmapHeaderSize + kTableSize + kColourBytes + kMaskBytes; // 744
constexpr int kTableOffset = kImageOffset + kBitmapHeaderSize;   // 62
constexpr int kColourOffset = kTableOffset + kTableSize;         // 126
constexpr int kMaskOffset = kColourOffset + kColourBytes;        // 638
static_assert(kImageOffset + kBytesInImage == IconRecordSize);

constexpr std::uint16_t kTypeApplication = 0; // no image of its own: the default picture
constexpr std::uint16_t kTypeIcon = kIconDirectoryType;

void put16(QByteArray &bytes, int offset, std::uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void put32(QByteArray &bytes, int offset, std::uint32_t value)
{
    put16(bytes, offset, std::uint16_t(value & 0xFFFF));
    put16(bytes, offset + 2, std::uint16_t(value >> 16));
}

// A PNG image stored in place of a bitmap, as icon files of large icons do.
Result<IconImage> decodePng(Bytes png)
{
    const auto header = ReadPngHeader(png);
    if (!header)
        return Fail(QStringLiteral("PNG image: no image header"), 0);
    if (header->width == 0 || header->height == 0 || header->width > std::uint32_t(kMaxDibDimension)
        || header->height > std::uint32_t(kMaxDibDimension))
        return Fail(QStringLiteral("PNG image: %1 x %2 pixels").arg(header->width).arg(header->height),
                    kPngWidthOffset);
    // The engine's reader, which keeps a damaged image's complaints to itself.
    Result<Picture> image = DecodePng(png);
    if (!image)
        return Fail(image.error().fault, QStringLiteral("PNG image: cannot be decoded"), 0);
    return IconImage(std::move(*image));
}

// Both bitmaps are stretched as they are, pixel for pixel, so that a 16 x 16
// icon doubles every pixel and its mask stays crisp.
IconImage stretchToStandard(const IconImage &image)
{
    const int side = StandardIconSize;
    if (image.width() == side && image.height() == side)
        return image;
    // The colour goes through premultiplied pixels, as the window's drawing
    // stretched it: a transparent pixel keeps no colour.
    Picture colour = ScaledToNearest(image.color(), side, side);
    for (Argb &p : std::span(colour.pixels(), colour.pixelCount()))
        p = Unpremultiplied(Premultiplied(p));
    return IconImage(std::move(colour), ScaledToNearest(image.mask(), side, side),
                     ScaledToNearest(image.inversion(), side, side));
}

// The records built lately, by the exact 32 x 32 picture each was built from
// (colour, mask and inversion): reducing the colours is nearly all the cost
// of a record.
ContentMemo<QByteArray> &builtRecords()
{
    static ContentMemo<QByteArray> memo(1024, 8 << 20);
    return memo;
}

QByteArray pictureKey(const IconImage &image)
{
    QByteArray key;
    key.reserve(qsizetype(image.byteCount()));
    key.append(reinterpret_cast<const char *>(image.color().pixels()), qsizetype(image.color().byteCount()));
    key.append(reinterpret_cast<const char *>(image.mask().row(0)), qsizetype(image.mask().byteCount()));
    if (image.inverts())
        key.append(reinterpret_cast<const char *>(image.inversion().pixels()), qsizetype(image.inversion().byteCount()));
    return key;
}

} // namespace

QByteArray BuildIconRecord(const IconImage &source)
{
    if (source.isNull())
        return {};
    const IconImage image = source.scaled(QSize(StandardIconSize, StandardIconSize));
    const QByteArray key = pictureKey(image);
    if (std::optional<QByteArray> known = builtRecords().find(key))
        return *std::move(known);
    const QByteArray record = BuildIconRecordAfresh(image);
    builtRecords().add(key, record, record.size());
    return record;
}

QByteArray BuildIconRecordAfresh(const IconImage &source)
{
    if (source.isNull())
        return {};
    const IconImage image = source.scaled(QSize(StandardIconSize, StandardIconSize));
    const Reduced16 reduced = ReduceTo16Colours(image);

    QByteArray record(IconRecordSize, '\0');
    put16(record, 2, kTypeIcon);
    put16(record, 4, 1);
    record[6] = char(StandardIconSize);
    record[7] = char(StandardIconSize);
    put16(record, 8, 1 * 4); // planes x bits per pixel of the bitmap header
    put32(record, 14, kBytesInImage);
    put32(record, 18, kImageOffset);

    put32(record, kImageOffset + 0, kBitmapHeaderSize);
    put32(record, kImageOffset + 4, StandardIconSize);
    put32(record, kImageOffset + 8, 2 * StandardIconSize);
    put16(record, kImageOffset + 12, 1);
    put16(record, kImageOffset + 14, 4);
    put32(record, kImageOffset + 20, kColourBytes);

    for (int i = 0; i < 16; ++i) {
        const Argb c = reduced.table[std::size_t(i)];
        record[kTableOffset + 4 * i] = char(BlueOf(c));
        record[kTableOffset + 4 * i + 1] = char(GreenOf(c));
        record[kTableOffset + 4 * i + 2] = char(RedOf(c));
    }
    for (int y = 0; y < StandardIconSize; ++y) {
        const int stored = StandardIconSize - 1 - y; // bottom row first
        char *row = record.data() + kColourOffset + stored * kColourRowBytes;
        for (int x = 0; x < StandardIconSize; x += 2)
            row[x / 2] = char(reduced.at(x, y) << 4 | reduced.at(x + 1, y));
        std::memcpy(record.data() + kMaskOffset + stored * kMaskRowBytes, image.mask().row(y),
                    kMaskRowBytes);
    }
    return record;
}

Result<Bytes> IconRecordImage(Bytes record)
{
    ByteReader reader(record);
    const auto header = reader.read<IconDirectoryHeader>();
    if (!header)
        return Fail(Fault::CutShort, QStringLiteral("icon record: shorter than its 6-byte header"), 0);
    if (header->type != kTypeIcon)
        return Fail(Fault::NotAnIcon, QStringLiteral("icon record: type %1 holds no image").arg(header->type), 2);
    if (header->count == 0)
        return Fail(Fault::NoPicture, QStringLiteral("icon record: no image in its directory"), 4);
    // The whole directory must lie inside the record; its first entry is the image.
    const auto entry =
        reader.recordsLeft<IconFileEntry>() >= header->count ? reader.read<IconFileEntry>() : std::nullopt;
    if (!entry)
        return Fail(Fault::CutShort,
                    QStringLiteral("icon record: directory of %1 entries runs past the end").arg(header->count),
                    kHeaderSize);
    const auto image = SliceOf(record, entry->imageOffset, entry->bytesInResource);
    if (!image)
        return Fail(Fault::CutShort,
                    QStringLiteral("icon record: image of %1 bytes at %2 runs past the end of %3 bytes")
                        .arg(entry->bytesInResource)
                        .arg(entry->imageOffset)
                        .arg(record.size()),
                    kHeaderSize + IconFileEntry::kImageOffsetAt);
    return *image;
}

Result<IconImage> DecodeIconRecord(Bytes record)
{
    const auto header = ReadRecord<IconDirectoryHeader>(record, 0);
    if (!header)
        return Fail(Fault::CutShort, QStringLiteral("icon record: shorter than its 6-byte header"), 0);
    if (header->type == kTypeApplication)
        return DefaultApplicationIcon();
    const auto image = IconRecordImage(record);
    if (!image)
        return image.error();
    const Bytes bytes = *image;
    const auto base = std::uint64_t(bytes.data() - record.data());
    auto decoded = HasPngSignature(bytes) ? decodePng(bytes) : DecodeIconDib(bytes, {.honourColorsUsed = false});
    if (!decoded) {
        ParseError error = decoded.error();
        error.offset += base;
        return error;
    }
    return stretchToStandard(*decoded);
}

IconImage DefaultApplicationIcon()
{
    static const IconImage picture = [] {
        // A window: dark frame, blue title bar with a light close box, white
        // client area with a pale menu line, and a soft shadow to the lower right.
        Picture image(StandardIconSize, StandardIconSize);
        const auto put = [&](int x, int y, Argb c) { image.row(y)[x] = c; };
        for (int y = 6; y <= 28; ++y)
            for (int x = 4; x <= 30; ++x)
                put(x, y, ArgbOf(0, 0, 0, 70)); // shadow, overdrawn below but for its offset edge
        for (int y = 4; y <= 26; ++y) {
            for (int x = 2; x <= 28; ++x) {
                const bool frame = x == 2 || x == 28 || y == 4 || y == 26;
                Argb c;
                if (frame)
                    c = ArgbOf(40, 48, 64);
                else if (y <= 9)
                    c = ArgbOf(40 + 4 * (x - 3), 90 + 3 * (x - 3), 200); // title bar shading left to right
                else if (y == 10)
                    c = ArgbOf(40, 48, 64);
                else if (y == 12 && x >= 4 && x <= 26)
                    c = ArgbOf(220, 226, 236);
                else
                    c = ArgbOf(255, 255, 255);
                put(x, y, c);
            }
        }
        for (int y = 6; y <= 8; ++y)
            for (int x = 23; x <= 25; ++x)
                put(x, y, ArgbOf(235, 240, 250));
        return IconImage(std::move(image));
    }();
    return picture;
}
