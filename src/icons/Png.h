#pragma once
// PNG images inside icons, decoded with libpng's simplified reader: it keeps
// its errors to itself (a damaged image in a folder of thousands must not
// print a library's complaints on standard error), and the engine checks the
// size an image claims before anything is allocated for it. The image data is
// inflated by the engine itself, within the bytes the declared rows need.

#include "icons/ByteReader.h"
#include "icons/Picture.h"
#include "icons/Result.h"

#include <QByteArray>

#include <cstdint>

// The fields of a PNG's header chunk (IHDR), which must follow the signature.
// Numbers are big-endian, as the PNG format stores them.
struct PngHeader {
    static constexpr std::size_t kSize = 13; // the chunk's data
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bitDepth;
    std::uint8_t colourType;
    std::uint8_t compression;
    std::uint8_t filter;
    std::uint8_t interlace;
    static PngHeader Decode(Bytes r)
    {
        return {.width = Be32(r, 0), .height = Be32(r, 4), .bitDepth = r[8], .colourType = r[9],
                .compression = r[10], .filter = r[11], .interlace = r[12]};
    }
};

// The eight bytes that start every PNG file.
inline constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Where the header chunk's width and colour type lie, for errors that point at them.
inline constexpr std::uint64_t kPngWidthOffset = sizeof kPngSignature + 8;
inline constexpr std::uint64_t kPngColourTypeOffset = kPngWidthOffset + 9;

// Whether `bytes` start with the PNG signature.
bool HasPngSignature(Bytes bytes);

// The signature and the header chunk after it: its length (13) and type
// ("IHDR") checked and its fields decoded; the values themselves are the
// caller's to judge. Fails when the signature is missing, the bytes end
// before the header's fields do, or the first chunk is another one.
Result<PngHeader> ReadPngHeader(Bytes png);

// The image at its own size (not premultiplied), or why it does not
// decode. Images larger than kMaxIconSide a side are refused unread; image
// data that inflates past its rows (more than kPngInflateSlackBytes beyond
// them) or falls short of them is refused as damaged, after inflating at
// most that much.
Result<Picture> DecodePng(Bytes png);

// Whether DecodePng decodes `png`, told without decoding its pixels: the
// chunks are walked and the data inflated as DecodePng does, and each row's
// filter is checked. False also where that alone cannot tell (a palette,
// transparency, interlacing, a header chunk whose checksum fails): there only
// DecodePng can say. A stored image written out as it is needs no more.
bool PngDecodesSurely(Bytes png);

// Whether any reader sees in `png` the very pixels DecodePng gives, so that
// the file may stand for its picture as it is: 8 bits a channel, no palette,
// and beside the image's own chunks only text, resolution, time, a suggested
// background, a statement that the colours are sRGB, and chunks private to
// some program; none that a reader may apply to the colours (any other
// gamma or chromaticities, a colour profile, significant bits,
// transparency). The chunks are only walked: whether the image decodes is
// for DecodePng or PngDecodesSurely to say.
bool PngShowsAsDecoded(Bytes png);

// `png` with only its image's own chunks (header, data, end), each kept as
// it is, so that nothing else a file carries travels on with its picture:
// text, a program's private chunks, a suggested background. The chunks are
// moved up within `png` itself, not copied to a new file. Empty when the
// chunks do not walk to the end chunk.
QByteArray PngImageChunksOnly(QByteArray png);

// The step of DecodePng that reads what the file holds: the same image with
// its data inflated (within the budget above) and stored uncompressed, and
// only the chunks that shape its pixels. `inflated`, when given, receives the
// bytes the data was inflated to (for tests of the budget).
Result<QByteArray> InflatePngData(Bytes png, std::uint64_t *inflated = nullptr);
