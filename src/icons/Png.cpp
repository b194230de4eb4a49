#include "icons/Png.h"

#include "icons/ContentMemo.h"
#include "icons/Limits.h"

#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

// The pixel data of a PNG is one deflate stream, and deflate turns a few
// bytes into a thousand times as many: an 8 MB image of one pixel can carry
// 8 GB of zeros after its one row, and a decoder that inflates to the end of
// the stream spends half a minute on it. So the data is inflated here, never
// past what the rows that the header declares need (plus a little slack), and
// libpng is handed a copy of the image whose data is stored uncompressed: it
// still unfilters, expands palettes and depths and applies transparency and
// gamma, but it never inflates what the file holds. Chunks that hold other
// compressed streams (text, colour profiles) are left out of that copy: the
// picture does not depend on them.

namespace {

constexpr std::size_t kChunkOverhead = 12; // length, type, CRC

// ARGB32 holds each pixel as one native 32-bit word: B, G, R, A in memory on
// a little-endian machine.
constexpr auto kArgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Uncompressed deflate blocks of the copy: small enough that each IDAT chunk
// stays below the size libpng accepts for any image.
constexpr std::size_t kStoredBlockBytes = 32000;

QString Message(const png_image &image)
{
    return QString::fromLatin1(image.message).trimmed();
}

void AppendBe32(QByteArray &out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void AppendChunk(QByteArray &out, const char *type, const std::uint8_t *data, std::size_t size)
{
    AppendBe32(out, std::uint32_t(size));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto *crcStart = reinterpret_cast<const Bytef *>(out.constData() + typeAt);
    AppendBe32(out, std::uint32_t(::crc32(0, crcStart, uInt(4 + size))));
}

// The header chunk as it must follow the signature: its length and type,
// then its data (the chunk's checksum is not needed to read it).
struct HeaderChunk {
    static constexpr std::size_t kSize = 8 + PngHeader::kSize;
    std::uint32_t length;
    bool isHeader;
    PngHeader header;
    static HeaderChunk Decode(Bytes r)
    {
        return {.length = Be32(r, 0), .isHeader = std::memcmp(r.data() + 4, "IHDR", 4) == 0,
                .header = PngHeader::Decode(r.subspan(8))};
    }
};

// What the chunk walk learnt of an image.
struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
    std::vector<Bytes> chunksKept; // whole chunks, before the image data
    std::vector<Bytes> data;       // the whole IDAT chunks, in order
    std::uint64_t dataOffset = 0;  // of the first IDAT chunk
};

// Whether a whole chunk's checksum is that of its type and data.
bool ChunkChecksumHolds(Bytes chunk)
{
    const Bytes typeAndData = chunk.subspan(4, chunk.size() - 8);
    return Be32(chunk, chunk.size() - 4) == std::uint32_t(::crc32(0, typeAndData.data(), uInt(typeAndData.size())));
}

bool ChunkIs(Bytes type, const char *name)
{
    return std::memcmp(type.data(), name, 4) == 0;
}

// Ancillary chunks that change the pixels libpng gives and hold nothing
// compressed.
bool AffectsPixels(Bytes type)
{
    return ChunkIs(type, "tRNS") || ChunkIs(type, "gAMA") || ChunkIs(type, "sRGB") || ChunkIs(type, "cHRM")
        || ChunkIs(type, "sBIT");
}

// Walks the chunks from the header chunk to the end chunk. A cut or damaged
// PNG is refused here, for the cost of a walk over chunk headers.
Result<PngLayout> ReadLayout(Bytes png)
{
    if (!HasPngSignature(png))
        return Fail(QStringLiteral("not a PNG image"), 0);
    PngLayout layout;
    bool dataEnded = false;
    for (std::uint64_t at = sizeof kPngSignature;;) {
        const auto header = SliceOf(png, at, 8);
        const std::uint32_t length = header ? Be32(*header, 0) : 0;
        const auto chunk = header ? SliceOf(png, at, std::uint64_t(length) + kChunkOverhead) : std::nullopt;
        if (!chunk || length > 0x7FFFFFFFu)
            return Fail(Fault::CutShort,
                        QStringLiteral("PNG image is cut or damaged: its chunks do not reach their end chunk"), at);
        const Bytes type = chunk->subspan(4, 4);
        const Bytes body = chunk->subspan(8, length);
        const bool first = at == sizeof kPngSignature;
        if (first != ChunkIs(type, "IHDR"))
            return Fail(QStringLiteral("PNG image does not start with its header chunk"), at);
        if (ChunkIs(type, "IHDR")) {
            if (length != 13)
                return Fail(QStringLiteral("PNG image header chunk of %1 bytes").arg(length), at);
            const auto ihdr = PngHeader::Decode(body);
            layout.width = ihdr.width;
            layout.height = ihdr.height;
            layout.bitDepth = ihdr.bitDepth;
            layout.colourType = ihdr.colourType;
            if (ihdr.compression != 0 || ihdr.filter != 0 || ihdr.interlace > 1)
                return Fail(Fault::Unsupported,
                            QStringLiteral("PNG image of unknown compression, filter or interlace method"), at + 18);
            layout.interlaced = ihdr.interlace == 1;
            layout.chunksKept.push_back(*chunk);
        } else if (ChunkIs(type, "IDAT")) {
            if (dataEnded)
                return Fail(QStringLiteral("PNG image data is split by other chunks"), at);
            if (layout.data.empty())
                layout.dataOffset = at;
            layout.data.push_back(*chunk);
        } else if (ChunkIs(type, "IEND")) {
            if (layout.data.empty())
                return Fail(Fault::CutShort,
                            QStringLiteral("PNG image is cut or damaged: its chunks do not reach their end chunk"), at);
            return layout;
        } else {
            dataEnded = !layout.data.empty();
            const bool critical = !(type[0] & 0x20); // an upper-case first letter
            if (layout.data.empty() && (ChunkIs(type, "PLTE") || AffectsPixels(type)))
                layout.chunksKept.push_back(*chunk);
            else if (critical)
                return Fail(QStringLiteral("PNG image with a critical chunk %1 where it cannot be read")
                                .arg(QString::fromLatin1(reinterpret_cast<const char *>(type.data()), 4)),
                            at);
        }
        at += std::uint64_t(length) + kChunkOverhead;
    }
}

// The bytes of filtered rows the header declares: one filter byte and the
// packed pixels per row, and for an interlaced image the same for each of
// its seven passes that holds pixels. Nothing when the depth does not go with
// the colour type.
std::optional<std::uint64_t> DeclaredDataBytes(const PngLayout &layout)
{
    int channels = 0;
    bool depthAllowed = false;
    const int depth = layout.bitDepth;
    switch (layout.colourType) {
    case 0: channels = 1, depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3, depthAllowed = depth == 8 || depth == 16; break;
    case 3: channels = 1, depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2, depthAllowed = depth == 8 || depth == 16; break;
    case 6: channels = 4, depthAllowed = depth == 8 || depth == 16; break;
    default: return std::nullopt;
    }
    if (!depthAllowed)
        return std::nullopt;
    const std::uint64_t bitsPerPixel = std::uint64_t(channels) * std::uint64_t(depth);
    const auto rowsBytes = [&](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
        if (width == 0 || height == 0)
            return 0;
        return height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (!layout.interlaced)
        return rowsBytes(layout.width, layout.height);
    // Adam7: each pass's first column and row, and its steps.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto &pass : kPasses) {
        const auto count = [](std::uint64_t size, int start, int step) {
            return size > std::uint64_t(start) ? (size - std::uint64_t(start) + std::uint64_t(step) - 1) / std::uint64_t(step) : 0;
        };
        total += rowsBytes(count(layout.width, pass[0], pass[2]), count(layout.height, pass[1], pass[3]));
    }
    return total;
}

} // namespace

bool HasPngSignature(Bytes bytes)
{
    return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

Result<PngHeader> ReadPngHeader(Bytes png)
{
    if (!HasPngSignature(png))
        return Fail(QStringLiteral("not a PNG image"), 0);
    const auto chunk = ReadRecord<HeaderChunk>(png, sizeof kPngSignature);
    if (!chunk)
        return Fail(QStringLiteral("PNG image header is truncated"), png.size());
    if (chunk->length != PngHeader::kSize || !chunk->isHeader)
        return Fail(QStringLiteral("PNG image does not start with its header chunk"), sizeof kPngSignature);
    return chunk->header;
}

namespace {

// The gamma and chromaticities that describe sRGB itself (as the PNG format
// defines them), which every reader assumes of an image that names none.
constexpr std::uint8_t kSrgbGamma[] = {0x00, 0x00, 0xB1, 0x8F}; // 1 / 2.2
constexpr std::uint8_t kSrgbChromaticities[] = {
    0x00, 0x00, 0x7A, 0x26, 0x00, 0x00, 0x80, 0x84, // white point
    0x00, 0x00, 0xFA, 0x00, 0x00, 0x00, 0x80, 0xE8, // red
    0x00, 0x00, 0x75, 0x30, 0x00, 0x00, 0xEA, 0x60, // green
    0x00, 0x00, 0x3A, 0x98, 0x00, 0x00, 0x17, 0x70, // blue
};

bool BodyIs(Bytes body, std::span<const std::uint8_t> value)
{
    return body.size() == value.size() && std::equal(body.begin(), body.end(), value.begin());
}

// Whether a chunk beside the image data leaves the colours a reader shows
// as they are: text, resolution, time, a suggested background, a statement
// of sRGB (by name, or by its gamma and chromaticities), and chunks private
// to some program (the second letter of the type in lower case), which no
// other reader interprets.
bool LeavesColoursAlone(Bytes type, Bytes body)
{
    const bool ancillary = type[0] & 0x20;
    const bool privateChunk = type[1] & 0x20;
    return ChunkIs(type, "tEXt") || ChunkIs(type, "zTXt") || ChunkIs(type, "iTXt") || ChunkIs(type, "pHYs")
        || ChunkIs(type, "tIME") || ChunkIs(type, "bKGD") || ChunkIs(type, "sRGB")
        || (ChunkIs(type, "gAMA") && BodyIs(body, kSrgbGamma))
        || (ChunkIs(type, "cHRM") && BodyIs(body, kSrgbChromaticities)) || (ancillary && privateChunk);
}

} // namespace

bool PngShowsAsDecoded(Bytes png)
{
    if (!HasPngSignature(png))
        return false;
    for (std::uint64_t at = sizeof kPngSignature;;) {
        const auto header = SliceOf(png, at, 8);
        if (!header)
            return false;
        const std::uint32_t length = Be32(*header, 0);
        const auto chunk = SliceOf(png, at, std::uint64_t(length) + kChunkOverhead);
        if (!chunk)
            return false;
        const Bytes type = chunk->subspan(4, 4);
        const Bytes body = chunk->subspan(8, length);
        if (ChunkIs(type, "IHDR")) {
            // 8-bit grey or colour, with or without alpha: pixels that
            // every reader takes as they are.
            if (length != PngHeader::kSize)
                return false;
            const auto ihdr = PngHeader::Decode(body);
            if (ihdr.bitDepth != 8 || ihdr.colourType == 3)
                return false;
        } else if (ChunkIs(type, "IEND")) {
            return true;
        } else if (!ChunkIs(type, "IDAT") && !LeavesColoursAlone(type, body)) {
            return false;
        }
        at += std::uint64_t(length) + kChunkOverhead;
    }
}

QByteArray PngImageChunksOnly(QByteArray png)
{
    char *const data = png.data();
    const Bytes bytes(reinterpret_cast<const std::uint8_t *>(data), std::size_t(png.size()));
    if (!HasPngSignature(bytes))
        return {};
    // Each chunk kept moves up to `end`, which never passes the chunk being
    // read: the walk reads only what is still in place.
    std::uint64_t end = sizeof kPngSignature;
    for (std::uint64_t at = sizeof kPngSignature;;) {
        const auto header = SliceOf(bytes, at, 8);
        if (!header)
            return {};
        const std::uint32_t length = Be32(*header, 0);
        const auto chunk = SliceOf(bytes, at, std::uint64_t(length) + kChunkOverhead);
        if (!chunk)
            return {};
        const Bytes type = chunk->subspan(4, 4);
        const bool last = ChunkIs(type, "IEND");
        if (ChunkIs(type, "IHDR") || ChunkIs(type, "IDAT") || last) {
            std::memmove(data + end, chunk->data(), chunk->size());
            end += chunk->size();
        }
        if (last) {
            png.truncate(qsizetype(end));
            return png;
        }
        at += std::uint64_t(length) + kChunkOverhead;
    }
}

namespace {

// The image's chunks and its rows as they inflate, before libpng sees them.
struct InflatedPng {
    PngLayout layout;
    QByteArray rows; // empty when they were only looked through
    bool rowFiltersKnown = true; // whether every row names one of the five row filters
};

// What InflateRows keeps of the rows.
enum class Rows {
    Kept,
    // Only looked through as they inflate, a piece at a time, for their
    // filters: telling whether an image decodes then touches no memory the
    // size of its pixels.
    LookedThrough,
};

// The chunk walk and the bounded inflating of InflatePngData. The checksum
// at the end of the stream is neither computed nor compared (`checkTrailer`
// false): it decides nothing once the rows are complete, and a stream that
// ends short of them is inflated again with it, for the reason it gives.
Result<InflatedPng> InflateRows(Bytes png, std::uint64_t *inflated, Rows keep = Rows::Kept, bool checkTrailer = false)
{
    auto layout = ReadLayout(png);
    if (!layout)
        return layout.error();
    if (layout->width == 0 || layout->height == 0 || layout->width > std::uint32_t(kMaxIconSide)
        || layout->height > std::uint32_t(kMaxIconSide))
        return Fail(QStringLiteral("PNG image of %1 x %2 pixels").arg(layout->width).arg(layout->height), 16);
    const auto declared = DeclaredDataBytes(*layout);
    if (!declared)
        return Fail(Fault::Unsupported, QStringLiteral("PNG image of %1 bits per channel with colour type %2")
                        .arg(layout->bitDepth)
                        .arg(layout->colourType),
                    24);

    // Once the rows are full, a little more output is allowed for the end of
    // the stream; more than that is data the image cannot hold, and inflating
    // stops there.
    std::uint8_t slack[kPngInflateSlackBytes];
    // Rows looked through inflate into `piece` (the slack's memory, which is
    // free until the rows are full), which holds the bytes of the rows from
    // `pieceAt` on; the filter byte that starts each row is checked once a
    // piece is full and again for the last one.
    QByteArray rows;
    std::uint8_t *const piece = slack;
    std::uint64_t pieceAt = 0;
    const std::uint64_t rowBytes = *declared / layout->height;
    std::uint64_t nextRow = 0;
    bool filtersKnown = true;
    const auto lookThrough = [&](std::uint64_t end) {
        for (; nextRow < end; nextRow += rowBytes)
            filtersKnown = filtersKnown && piece[nextRow - pieceAt] <= 4;
    };
    const auto nextPiece = [&](z_stream &stream) {
        pieceAt = stream.total_out;
        stream.next_out = piece;
        stream.avail_out = uInt(std::min<std::uint64_t>(sizeof slack, *declared - pieceAt));
    };
    z_stream stream{};
    if (::inflateInit(&stream) != Z_OK)
        return Fail(QStringLiteral("PNG image: no memory to inflate its data"), layout->dataOffset);
    ::inflateValidate(&stream, checkTrailer ? 1 : 0);
    if (keep == Rows::Kept) {
        rows.resize(qsizetype(*declared));
        stream.next_out = reinterpret_cast<Bytef *>(rows.data());
        stream.avail_out = uInt(rows.size());
    } else {
        nextPiece(stream);
    }
    bool inSlack = false;
    bool ended = false;
    bool overflowed = false;
    bool damaged = false;
    std::uint64_t chunkAt = layout->dataOffset;
    for (const Bytes chunk : layout->data) {
        stream.next_in = const_cast<Bytef *>(chunk.data() + 8);
        stream.avail_in = uInt(chunk.size() - kChunkOverhead);
        while (stream.avail_in > 0) {
            if (stream.avail_out == 0 && keep == Rows::LookedThrough && !inSlack) {
                lookThrough(stream.total_out);
                if (stream.total_out < *declared)
                    nextPiece(stream);
            }
            if (stream.avail_out == 0) {
                if (inSlack) {
                    overflowed = true;
                    break;
                }
                inSlack = true;
                stream.next_out = slack;
                stream.avail_out = sizeof slack;
            }
            const int status = ::inflate(&stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                ended = true;
            else if (status != Z_OK)
                damaged = status != Z_BUF_ERROR;
            if (status != Z_OK)
                break;
        }
        // Image data is critical: a damaged chunk is a damaged image. Data
        // refused for its size is not checked, so that it costs nothing more.
        if (!overflowed && !ChunkChecksumHolds(chunk)) {
            ::inflateEnd(&stream);
            return Fail(QStringLiteral("PNG image data is damaged (checksum of its chunk)"), chunkAt);
        }
        chunkAt += chunk.size();
        if (ended || overflowed || damaged)
            break;
    }
    const std::uint64_t produced = stream.total_out;
    if (inflated)
        *inflated = produced;
    if (keep == Rows::LookedThrough && !inSlack)
        lookThrough(std::min(produced, *declared));
    const QString zlibMessage = stream.msg ? QString::fromLatin1(stream.msg) : QStringLiteral("damaged data");
    ::inflateEnd(&stream);

    if (overflowed)
        return Fail(QStringLiteral("PNG image data inflates past the %1 bytes that its rows of %2 x %3 pixels need")
                        .arg(*declared)
                        .arg(layout->width)
                        .arg(layout->height),
                    layout->dataOffset);
    if (produced < *declared) {
        if (ended && !checkTrailer)
            return InflateRows(png, inflated, keep, true); // a wrong checksum makes it damaged, not cut short
        if (damaged)
            return Fail(QStringLiteral("PNG image data does not inflate: %1").arg(zlibMessage), layout->dataOffset);
        return Fail(Fault::CutShort, QStringLiteral("PNG image data ends after %1 of the %2 bytes its rows need")
                        .arg(produced)
                        .arg(*declared),
                    layout->dataOffset);
    }
    // The rows are complete: damage after them (a wrong checksum at the end
    // of the stream) costs no pixel, as a decoder reading row by row sees it.
    if (keep == Rows::Kept)
        for (std::uint64_t y = 0; y < layout->height; ++y)
            filtersKnown = filtersKnown && std::uint8_t(rows[qsizetype(y * rowBytes)]) <= 4;
    return InflatedPng{std::move(*layout), std::move(rows), filtersKnown};
}

} // namespace

namespace {

bool decodesSurely(Bytes png)
{
    const auto image = InflateRows(png, nullptr, Rows::LookedThrough);
    if (!image)
        return false;
    const PngLayout &layout = image->layout;
    if (layout.interlaced || layout.colourType == 3)
        return false;
    // libpng refuses a header chunk whose checksum fails; the chunks of
    // gamma and colour it only ignores when they are damaged. Any other
    // kept chunk (transparency, significant bits) is left to it.
    for (const Bytes chunk : layout.chunksKept) {
        const Bytes type = chunk.subspan(4, 4);
        if (ChunkIs(type, "IHDR") ? !ChunkChecksumHolds(chunk)
                                  : !(ChunkIs(type, "gAMA") || ChunkIs(type, "cHRM") || ChunkIs(type, "sRGB")))
            return false;
    }
    // libpng refuses an image whose rows name any other filter than the
    // five there are.
    return image->rowFiltersKnown;
}

} // namespace

bool PngDecodesSurely(Bytes png)
{
    // The answers given lately, by the image's bytes: the same PNG image is
    // stored in many files, and telling costs inflating all of its data. An
    // icon's PNG is rarely more than a few hundred kilobytes; a larger one
    // (a crafted file's) is not kept.
    constexpr std::size_t kLargestKept = 1 << 20;
    static ContentMemo<bool> told(4096, 8 << 20);
    if (png.size() > kLargestKept)
        return decodesSurely(png);
    const QByteArray key = QByteArray::fromRawData(reinterpret_cast<const char *>(png.data()), qsizetype(png.size()));
    if (const std::optional<bool> known = told.find(key))
        return *known;
    const bool surely = decodesSurely(png);
    told.add(key, surely);
    return surely;
}

Result<QByteArray> InflatePngData(Bytes png, std::uint64_t *inflated)
{
    const auto image = InflateRows(png, inflated);
    if (!image)
        return image.error();
    const QByteArray &rows = image->rows;
    const auto declared = std::uint64_t(rows.size());

    // The copy for libpng: its header and the chunks that shape the pixels
    // as they are, then the rows in stored deflate blocks.
    QByteArray copy;
    const std::uint64_t blocks = (declared + kStoredBlockBytes - 1) / kStoredBlockBytes;
    copy.reserve(qsizetype(sizeof kPngSignature + declared + blocks * (kChunkOverhead + 5) + 256));
    copy.append(reinterpret_cast<const char *>(kPngSignature), sizeof kPngSignature);
    for (const Bytes chunk : image->layout.chunksKept)
        copy.append(reinterpret_cast<const char *>(chunk.data()), qsizetype(chunk.size()));
    const auto *raw = reinterpret_cast<const std::uint8_t *>(rows.constData());
    const uLong adler = ::adler32(::adler32(0, nullptr, 0), raw, uInt(rows.size()));
    std::vector<std::uint8_t> block;
    block.reserve(kStoredBlockBytes + 2 + 5 + 4);
    for (std::uint64_t at = 0; at < declared; at += kStoredBlockBytes) {
        block.clear();
        if (at == 0) {
            block.push_back(0x78); // deflate, 32 KB window, no dictionary
            block.push_back(0x01);
        }
        const auto size = std::uint16_t(std::min<std::uint64_t>(kStoredBlockBytes, declared - at));
        const bool last = at + size >= declared;
        block.push_back(last ? 1 : 0);
        block.push_back(std::uint8_t(size));
        block.push_back(std::uint8_t(size >> 8));
        block.push_back(std::uint8_t(~size));
        block.push_back(std::uint8_t(std::uint16_t(~size) >> 8));
        block.insert(block.end(), raw + at, raw + at + size);
        if (last)
            for (int shift = 24; shift >= 0; shift -= 8)
                block.push_back(std::uint8_t(adler >> shift));
        AppendChunk(copy, "IDAT", block.data(), block.size());
    }
    AppendChunk(copy, "IEND", nullptr, 0);
    return copy;
}

Result<Picture> DecodePng(Bytes png)
{
    const auto stored = InflatePngData(png, nullptr);
    if (!stored)
        return stored.error();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, stored->constData(), std::size_t(stored->size())))
        return Fail(QStringLiteral("PNG image does not decode: %1").arg(Message(image)), 0);
    image.format = kArgb32Layout;
    Picture decoded(int(image.width), int(image.height));
    if (decoded.isNull()) {
        png_image_free(&image);
        return Fail(QStringLiteral("PNG image: no memory for %1 x %2 pixels").arg(image.width).arg(image.height), 16);
    }
    if (!png_image_finish_read(&image, nullptr, decoded.pixels(), png_int_32(decoded.width() * 4), nullptr))
        return Fail(QStringLiteral("PNG image does not decode: %1").arg(Message(image)), 0);
    return decoded;
}
