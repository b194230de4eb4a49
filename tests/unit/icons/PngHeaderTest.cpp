// The one reader of a PNG's signature and header chunk, which the engine's
// image scan and the icon record's decoder both trust.

#include "icons/Png.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>

namespace {

// The signature and a header chunk of 16 x 8 pixels, 8-bit RGBA; the bytes
// after it do not matter to the header.
QByteArray PngStart()
{
    QByteArray bytes = QByteArray::fromHex("89504E470D0A1A0A"            // signature
                                           "0000000D" "49484452"          // length 13, "IHDR"
                                           "00000010" "00000008"          // width 16, height 8
                                           "08" "06" "00" "00" "01");     // depth, colour type, methods
    return bytes + QByteArray(4, '\0'); // the chunk's checksum
}

Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

} // namespace

TEST(PngHeader, ReadsTheHeaderChunkOrSaysWhyNot)
{
    const auto cut = [](int size) { return PngStart().left(size); };
    const auto with = [](int at, const char *bytes) {
        QByteArray png = PngStart();
        png.replace(at, int(std::strlen(bytes)), bytes);
        return png;
    };
    const struct {
        const char *name;
        QByteArray png;
        const char *why; // null: read
        std::uint64_t offset;
    } cases[] = {
        {"whole header", PngStart(), nullptr, 0},
        {"header fields end at the end", cut(29), nullptr, 0},
        {"one byte of the fields missing", cut(28), "header is truncated", 28},
        {"signature alone", cut(8), "header is truncated", 8},
        {"short of the signature", cut(7), "not a PNG image", 0},
        {"signature damaged", with(1, "Q"), "not a PNG image", 0},
        {"another chunk first", with(12, "IDAT"), "does not start with its header chunk", 8},
        {"header chunk of another length", with(11, "\x0E"), "does not start with its header chunk", 8},
    };
    for (const auto &c : cases) {
        const auto header = ReadPngHeader(AsBytes(c.png));
        if (!c.why) {
            ASSERT_TRUE(header) << c.name << ": " << header.error().describe().toStdString();
            EXPECT_EQ(header->width, 16u) << c.name;
            EXPECT_EQ(header->height, 8u) << c.name;
            EXPECT_EQ(header->bitDepth, 8) << c.name;
            EXPECT_EQ(header->colourType, 6) << c.name;
            EXPECT_EQ(header->interlace, 1) << c.name;
            continue;
        }
        ASSERT_FALSE(header) << c.name;
        EXPECT_TRUE(header.error().what.contains(QLatin1String(c.why))) << c.name << ": "
                                                                         << header.error().what.toStdString();
        EXPECT_EQ(header.error().offset, c.offset) << c.name;
    }
}
