// PNG files written by the engine's own writer: the same pictures, chunk for
// chunk, as the class library's writer made of the same images before it,
// only compressed otherwise; and the check that lets a stored PNG be written
// out as it is without decoding it.

#include "icons/IconExtractor.h"
#include "icons/qt/PictureImage.h"
#include "icons/Png.h"
#include "icons/PngWriter.h"
#include "support/ResourceWriters.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

using namespace fixtures;

namespace {

Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

struct Chunk {
    QByteArray type;
    QByteArray data;
};

std::vector<Chunk> ChunksOf(const QByteArray &png)
{
    std::vector<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(png.constData() + at);
        const qsizetype length = qsizetype(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += length + 12;
    }
    return chunks;
}

// Every chunk but the image data, which is the one thing allowed to differ.
std::vector<Chunk> ChunksBesideData(const QByteArray &png)
{
    std::vector<Chunk> chunks;
    for (Chunk &chunk : ChunksOf(png))
        if (chunk.type != "IDAT")
            chunks.push_back(std::move(chunk));
    return chunks;
}

// The pixels as every reader in the program sees them: the engine's own
// decoder (libpng, which applies gamma and colour chunks) and the class
// library's.
void ExpectSamePicture(const QByteArray &before, const QByteArray &after, const char *name)
{
    const auto engineBefore = DecodePng(AsBytes(before));
    const auto engineAfter = DecodePng(AsBytes(after));
    ASSERT_TRUE(engineBefore && engineAfter) << name;
    EXPECT_EQ(*engineBefore, *engineAfter) << name;
    EXPECT_EQ(QImage::fromData(before).convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(after).convertToFormat(QImage::Format_ARGB32))
        << name;
    const auto chunksBefore = ChunksBesideData(before);
    const auto chunksAfter = ChunksBesideData(after);
    ASSERT_EQ(chunksBefore.size(), chunksAfter.size()) << name;
    for (std::size_t i = 0; i < chunksBefore.size(); ++i) {
        EXPECT_EQ(chunksBefore[i].type, chunksAfter[i].type) << name;
        EXPECT_EQ(chunksBefore[i].data, chunksAfter[i].data) << name << ", chunk " << chunksBefore[i].type.data();
    }
}

QImage Noise(int width, int height, QImage::Format format, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Runs of one colour and edges, as icons have, with every alpha
            // (colour left under alpha 0, which a writer must keep).
            const std::uint32_t value = (x / 3 + y / 5) % 4 == 0 ? 0x00FF8040u : std::uint32_t(random());
            row[x] = value;
        }
    }
    return image.convertToFormat(format);
}

} // namespace

TEST(PngWriter, WritesThePicturesTheClassLibraryWroteChunkForChunk)
{
    const struct {
        const char *name;
        QImage image;
    } cases[] = {
        {"1 x 1", Noise(1, 1, QImage::Format_ARGB32, 1)},
        {"16 x 16 with alpha", Noise(16, 16, QImage::Format_ARGB32, 2)},
        {"odd sides", Noise(37, 5, QImage::Format_ARGB32, 3)},
        {"256 x 256 with alpha", Noise(256, 256, QImage::Format_ARGB32, 4)},
        {"premultiplied", Noise(48, 48, QImage::Format_ARGB32_Premultiplied, 5)},
        {"opaque", Noise(32, 32, QImage::Format_RGB32, 6)},
        {"solid", SolidImage(64, 0x80FF0000)},
    };
    for (const auto &c : cases) {
        const QByteArray after = PngOfImage(c.image);
        ASSERT_FALSE(after.isEmpty()) << c.name;
        ExpectSamePicture(PngBytes(c.image), after, c.name);
    }
    EXPECT_TRUE(PngOfImage(QImage()).isEmpty());
}

// The icons of a real program library, every image of every group, as the
// tool writes them (when Debian's libwine is installed).
TEST(PngWriter, WritesTheSamePicturesOfRealIcons)
{
    const QString library = QStringLiteral("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/shell32.dll");
    if (!QFile::exists(library))
        GTEST_SKIP() << "libwine is not installed";
    IconExtractor extractor;
    const auto icons = extractor.Icons(library);
    ASSERT_TRUE(icons);
    int images = 0;
    for (const FileIcon &icon : icons->icons)
        for (const IconCandidate &candidate : icon.candidates) {
            const auto decoded = extractor.DecodeImage(library, candidate);
            ASSERT_TRUE(decoded);
            const QImage color = ImageOf(decoded->color());
            ExpectSamePicture(PngBytes(color), PngOfImage(color), qPrintable(icon.name));
            ++images;
        }
    EXPECT_GT(images, 500);
}

TEST(PngWriter, ASurePngDecodesAndAnUnknownRowFilterIsCaught)
{
    const QByteArray signature = QByteArray::fromHex("89504E470D0A1A0A");
    const auto header = [](int colourType, int interlace) {
        return QByteArray::fromHex("0000000400000003") + char(8) + char(colourType) + char(0) + char(0)
            + char(interlace);
    };
    const auto deflated = [](const QByteArray &rows) {
        QByteArray packed(int(compressBound(uLong(rows.size()))), '\0');
        uLongf size = uLongf(packed.size());
        ::compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(rows.constData()),
                   uLong(rows.size()));
        packed.resize(qsizetype(size));
        return packed;
    };
    // 4 x 3 pixels of RGBA, each row behind the filter byte given.
    const auto rgba = [&](int filter, const QByteArray &before = {}) {
        QByteArray rows;
        for (int y = 0; y < 3; ++y)
            rows += char(filter) + QByteArray(16, char(0x40 + y));
        return signature + ChunkBytes("IHDR", header(6, 0)) + before + ChunkBytes("IDAT", deflated(rows))
            + ChunkBytes("IEND", {});
    };
    // A large grey image (rows of 128 bytes with their filter byte, so that
    // some start exactly where tens of kilobytes of them do) or RGBA one,
    // whose row `unknown` names an unknown filter: the check reads the rows
    // a piece at a time.
    const auto large = [&](int width, int height, bool grey, int unknown) {
        const int rowBytes = 1 + width * (grey ? 1 : 4);
        QByteArray rows;
        for (int y = 0; y < height; ++y)
            rows += char(y == unknown ? 5 : y % 5) + QByteArray(rowBytes - 1, char(y * 7));
        QByteArray size = QByteArray::fromHex("0000000000000000");
        qToBigEndian<quint32>(quint32(width), size.data());
        qToBigEndian<quint32>(quint32(height), size.data() + 4);
        return signature + ChunkBytes("IHDR", size + char(8) + char(grey ? 0 : 6) + QByteArray(3, '\0'))
            + ChunkBytes("IDAT", deflated(rows)) + ChunkBytes("IEND", {});
    };
    const QByteArray gamma = ChunkBytes("gAMA", QByteArray::fromHex("0000B18F"));
    const QByteArray chroma = ChunkBytes("cHRM", QByteArray::fromHex("00007A2600008084" "0000FA00000080E8"
                                                                     "00007530" "0000EA60" "00003A98" "00001770"));
    const QByteArray transparency = ChunkBytes("tRNS", QByteArray::fromHex("000100020003"));
    QByteArray badHeaderChecksum = rgba(0);
    badHeaderChecksum[8 + 8 + 13] = char(badHeaderChecksum[8 + 8 + 13] ^ 1);
    const struct {
        const char *name;
        QByteArray png;
        bool sure;
        bool decodes;
    } cases[] = {
        {"filter none", rgba(0), true, true},
        {"filter Paeth", rgba(4), true, true},
        {"with gamma and colour chunks", rgba(2, gamma + chroma), true, true},
        {"unknown filter", rgba(5), false, false},
        {"header checksum fails", badHeaderChecksum, false, false},
        {"transparency chunk: left to the decoder", rgba(0, transparency), false, true},
        {"cut in its data", rgba(0).left(60), false, false},
        {"large, every filter known", large(127, 512, true, -1), true, true},
        {"large, an unknown filter where 32 KB of rows end", large(127, 512, true, 256), false, false},
        {"large, an unknown filter in its last row", large(127, 512, true, 511), false, false},
        {"large RGBA, an unknown filter in a row across 32 KB", large(256, 256, false, 31), false, false},
        {"large RGBA, every filter known", large(256, 256, false, -1), true, true},
    };
    for (const int pass : {1, 2}) // the second answered by the memo of answers
        for (const auto &c : cases) {
            EXPECT_EQ(PngDecodesSurely(AsBytes(c.png)), c.sure) << c.name << ", pass " << pass;
            EXPECT_EQ(bool(DecodePng(AsBytes(c.png))), c.decodes) << c.name;
        }

    // Whatever one byte of it is changed to, a PNG the check is sure of
    // decodes.
    const QByteArray whole = rgba(1, gamma + chroma);
    int sure = 0;
    for (qsizetype at = 0; at < whole.size(); ++at)
        for (const int flip : {0x01, 0x10, 0x80, 0xFF}) {
            QByteArray changed = whole;
            changed[at] = char(changed[at] ^ flip);
            if (PngDecodesSurely(AsBytes(changed))) {
                ++sure;
                EXPECT_TRUE(DecodePng(AsBytes(changed))) << "byte " << at << " ^ " << flip;
            }
        }
    EXPECT_GT(sure, 0);
}
