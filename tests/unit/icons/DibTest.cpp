/*
 * Builds bitmaps in memory with MakeDib and checks what DecodeIconDib and ReadDibHeader make of
 * their bytes. The tests by depth rest on two functions that must change together: storedValue
 * gives the raw pixel written, and expectedColour works out from that same value the colour that
 * must come back. The remaining tests cover colour tables shorter than the depth allows, bitmaps
 * without a mask, row order, and the sizes at which a header is refused.
 */
#include "icons/Dib.h"

#include "support/IconFixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>

using fixtures::DibLayout;
using fixtures::MakeDib;

namespace {

// Passes on the array's own pointer, so the array must outlive the reading. A temporary from
// MakeDib is good enough inside a call, as it lives to the end of the full expression.
Bytes span(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

// A small odd width so that rows need padding at every depth.
constexpr int kW = 13;
constexpr int kH = 5;

// The holes move two pixels left with each row: row 0 has them at x = 0 and 7, row 1 at 5 and 12.
// A mask read upside down or mirrored therefore does not match.
bool maskedOut(int x, int y)
{
    return (x + 2 * y) % 7 == 0;
}

// 37 is odd, so over 256 entries red takes each value from 0 to 255 once and no two entries share
// a colour. A wrong index thus always shows as a wrong colour. Entry 1 is (37, 108, 242).
std::vector<QRgb> distinctTable(int entries)
{
    std::vector<QRgb> table;
    for (int i = 0; i < entries; ++i)
        table.push_back(qRgb((i * 37) & 0xFF, (i * 91 + 17) & 0xFF, (255 - i * 13) & 0xFF));
    return table;
}

// Scales 0..max to 0..255, adding half of max to round to the nearest. With max 31, 31 gives 7920
// / 31 = 255 and 16 gives 4095 / 31 = 132.
int expand(std::uint32_t value, std::uint32_t max)
{
    return int((value * 255 + max / 2) / max);
}

struct DepthCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    int bits;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    bool alpha;     // the 32-bit pixels carry alpha
    // The one case that sets 56 has 16 bytes more than the usual 40, just the room its four masks
    // take.
    std::uint32_t headerSize = 40;
};

// The stored value and the colour it must decode to, for every depth.
std::uint32_t storedValue(const DepthCase &c, int x, int y)
{
    // The channels change at different rates over x and y, so swapped channels or rows show. Pixel
    // (1, 1) has r = 59, g = 107, b = 51, which the 5-5-5 form stores as 7, 13, 6, or 0x1DA6.
    const std::uint32_t r = (x * 19 + y * 40) & 0xFF, g = (x * 7 + 100) & 0xFF, b = (y * 50 + x) & 0xFF;
    switch (c.bits) {
    // The remainder keeps the index inside a full table for the depth: at 4 bits, pixel (5, 2)
    // gives 17 % 16 = 1.
    case 1: case 4: case 8: return std::uint32_t(x * 3 + y) % (1u << c.bits);
    case 16:
        if (c.compression == 0) // 5-5-5
            return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); // 5-6-5 masks
    case 24: return r << 16 | g << 8 | b;
    default: {
        // Alpha grows by 20 a column, from 0 to 240, so each row crosses the limit of 128 that the
        // test uses for transparency: 120 at x = 6, 140 at x = 7.
        const std::uint32_t a = c.alpha ? std::uint32_t(x * 20 % 256) : 0;
        return a << 24 | r << 16 | g << 8 | b;
    }
    }
}

// Starts from the stored value, not the original channels, because 16 bits lose precision: a red
// of 59 is stored as 7 and must come back as 58.
QRgb expectedColour(const DepthCase &c, int x, int y)
{
    const std::uint32_t v = storedValue(c, x, y);
    if (c.bits == 32 && c.alpha)
        return v; // alpha decides; the mask is ignored
    // Without alpha, a masked pixel must lose its colour as well and come back as 0, whatever was
    // stored there.
    if (maskedOut(x, y))
        return 0;
    switch (c.bits) {
    case 1: case 4: case 8: return distinctTable(1 << c.bits)[v] | 0xFF000000u;
    case 16:
        if (c.compression == 0)
            return qRgb(expand(v >> 10 & 31, 31), expand(v >> 5 & 31, 31), expand(v & 31, 31));
        return qRgb(expand(v >> 11 & 31, 31), expand(v >> 5 & 63, 63), expand(v & 31, 31));
    default: return v | 0xFF000000u;
    }
}

class DibDepths : public testing::TestWithParam<DepthCase> {};

// The mask is written for the alpha cases too, which proves that alpha wins: pixel (7, 0) is a
// hole in the mask, but its alpha of 140 must keep it visible.
TEST_P(DibDepths, DecodesEveryPixelWithMaskOrAlpha)
{
    const DepthCase &c = GetParam();
    DibLayout layout{.width = kW, .height = kH, .bitCount = c.bits, .headerSize = c.headerSize,
                 .compression = c.compression, .masks = c.masks};
    // Only depths up to 8 bits index a colour table; the deeper ones store the colour itself and
    // get none.
    const QByteArray dib = MakeDib(layout, c.bits <= 8 ? distinctTable(1 << c.bits) : std::vector<QRgb>{},
                                   [&](int x, int y) { return storedValue(c, x, y); }, maskedOut);

    const auto decoded = DecodeIconDib(span(dib));
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe().toStdString();
    ASSERT_EQ(decoded->size(), QSize(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(decoded->color().pixel(x, y), expectedColour(c, x, y)) << "at " << x << "," << y;
            // The decoded mask must agree with the colour: alpha below 128 counts as transparent.
            // Cases without alpha only have 0 or 255 here, so the limit matters just for those
            // with it.
            const bool transparent = qAlpha(expectedColour(c, x, y)) < 128;
            ASSERT_EQ(decoded->mask().transparent(x, y), transparent) << "at " << x << "," << y;
        }
}

// The 32-bit cases with alpha false store 0 in the top byte of every pixel. They must not come out
// wholly transparent; the mask decides instead.
INSTANTIATE_TEST_SUITE_P(
    Depths, DibDepths,
    testing::Values(DepthCase{"bits1", 1, 0, {}, false}, DepthCase{"bits4", 4, 0, {}, false},
                    DepthCase{"bits8", 8, 0, {}, false}, DepthCase{"bits16rgb555", 16, 0, {}, false},
                    DepthCase{"bits16masks565", 16, 3, {0xF800, 0x07E0, 0x001F}, false},
                    DepthCase{"bits16masksInV3Header", 16, 3, {0xF800, 0x07E0, 0x001F, 0}, false, 56},
                    DepthCase{"bits24", 24, 0, {}, false},
                    DepthCase{"bits32zeroAlphaUsesMask", 32, 0, {}, false},
                    DepthCase{"bits32alpha", 32, 0, {}, true},
                    DepthCase{"bits32masks", 32, 3, {0xFF0000, 0xFF00, 0xFF}, true},
                    DepthCase{"bits32masksZeroAlpha", 32, 3, {0xFF0000, 0xFF00, 0xFF}, false}),
    [](const testing::TestParamInfo<DepthCase> &param) { return std::string(param.param.name); });

// The first row starts with index 0 and the last with 3, so rows taken in the wrong order fail for
// either layout.
TEST(Dib, CoreHeaderAndTopDownRows)
{
    const auto table = distinctTable(16);
    const auto value = [](int x, int y) { return std::uint32_t(x + y) % 16; };
    for (const DibLayout &layout : {DibLayout{.width = 3, .height = 4, .bitCount = 4, .headerSize = 12},
                               DibLayout{.width = 3, .height = 4, .bitCount = 4, .topDown = true}}) {
        const auto decoded = DecodeIconDib(span(MakeDib(layout, table, value)));
        ASSERT_TRUE(decoded.ok()) << decoded.error().describe().toStdString();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(decoded->color().pixel(x, y), table[value(x, y)] | 0xFF000000u);
    }
}

// Icons of executables may carry a short table and say so in colours-used;
// the icon record's reader always takes the full table for the depth.
TEST(Dib, ColoursUsedHonouredOrIgnored)
{
    const auto table = distinctTable(256);
    // Only indexes 0 and 1 occur, so the short and the full table give the same colours.
    const auto value = [](int x, int y) { return std::uint32_t(x + y) % 2; };
    DibLayout shortTable{.width = 4, .height = 4, .bitCount = 8, .colorsUsed = 2, .tableEntries = 2};
    DibLayout fullTable = shortTable;
    // The header still claims two colours while 256 entries are written, so the pixels are found
    // only by a reader that ignores the claim.
    fullTable.tableEntries = 256;

    const auto honoured = DecodeIconDib(span(MakeDib(shortTable, table, value)), {.honourColorsUsed = true});
    ASSERT_TRUE(honoured.ok());
    EXPECT_EQ(honoured->color().pixel(1, 0), table[1] | 0xFF000000u);

    const auto ignored = DecodeIconDib(span(MakeDib(fullTable, table, value)), {.honourColorsUsed = false});
    ASSERT_TRUE(ignored.ok());
    EXPECT_EQ(ignored->color().pixel(1, 0), table[1] | 0xFF000000u);

    // The record reader skips a whole 256-entry table, so a short one leaves too few bytes.
    EXPECT_FALSE(DecodeIconDib(span(MakeDib(shortTable, table, value)), {.honourColorsUsed = false}).ok());
}

// Index 9 fits in 4 bits but not in a table of two entries. The pixel must become opaque black,
// and the rest of the image must still be read.
TEST(Dib, PixelIndexBeyondAShortTableIsBlack)
{
    DibLayout layout{.width = 2, .height = 1, .bitCount = 4, .colorsUsed = 2, .tableEntries = 2};
    const auto decoded = DecodeIconDib(span(MakeDib(layout, distinctTable(2), [](int x, int) { return x ? 9u : 1u; })));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->color().pixel(0, 0), distinctTable(2)[1] | 0xFF000000u);
    EXPECT_EQ(decoded->color().pixel(1, 0), qRgb(0, 0, 0));
}

// One bitmap has alpha 128 throughout and keeps it unchanged; the other has alpha 0 in every
// pixel, so only a mask could tell what is visible, and it is refused.
TEST(Dib, AlphaImageNeedsNoMask)
{
    DibLayout layout{.width = 4, .height = 4, .bitCount = 32, .withMask = false};
    const auto decoded = DecodeIconDib(span(MakeDib(layout, {}, [](int, int) { return 0x80FF0000u; })));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->color().pixel(0, 0), 0x80FF0000u);

    const auto opaque = DecodeIconDib(span(MakeDib(layout, {}, [](int, int) { return 0x00FF0000u; })));
    EXPECT_FALSE(opaque.ok()) << "without alpha the mask is required";
}

// Boundary pairs: a bitmap that ends exactly at the end of its bytes is read;
// one byte less, or a header that claims more than there is, is refused.
TEST(Dib, BoundsAndDamagedHeaders)
{
    const auto value = [](int x, int y) { return std::uint32_t(x ^ y) % 16; };
    const QByteArray good = MakeDib({.width = 32, .height = 32, .bitCount = 4}, distinctTable(16), value);
    // Header, 16 table entries of 4 bytes, 32 rows of 16 bytes, then 32 mask rows of 4 bytes. The
    // cases below cut and patch at these offsets, so this must hold first.
    ASSERT_EQ(good.size(), 40 + 64 + 512 + 128);

    // Patches a copy, so each case differs from the good bitmap in one field only.
    const auto with = [&](int offset, std::uint32_t v) {
        QByteArray bytes = good;
        fixtures::Put32(bytes, offset, v);
        return bytes;
    };
    const auto with16 = [&](int offset, std::uint16_t v) {
        QByteArray bytes = good;
        fixtures::Put16(bytes, offset, v);
        return bytes;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        bool accepted;
    };
    // The stored height counts image and mask rows together. That is why 1 leaves no image row,
    // and why the case past the cap doubles it: 2 * kMaxDibDimension + 2 means kMaxDibDimension +
    // 1 image rows.
    const std::vector<Case> cases = {
        {"ends exactly at the end", good, true},
        {"one byte of mask missing", good.left(good.size() - 1), false},
        {"no colour pixels", good.left(40 + 64), false},
        {"table cut short", good.left(40 + 63), false},
        {"header cut short", good.left(39), false},
        {"nothing", QByteArray(), false},
        {"header claims its own bytes and one more", with(0, 40 + 64 + 512 + 128 + 1), false},
        {"header claims all bytes", with(0, 40 + 64 + 512 + 128), false /* no room for pixels */},
        {"huge header size", with(0, 0xFFFFFFFFu), false},
        {"header size between core and info", with(0, 20), false},
        {"zero width", with(4, 0), false},
        {"negative width", with(4, std::uint32_t(-32)), false},
        {"width past the cap", with(4, kMaxDibDimension + 1), false},
        {"zero height", with(8, 0), false},
        {"height of one row: no image rows", with(8, 1), false},
        {"most negative height", with(8, 0x80000000u), false},
        {"height past the cap", with(8, 2 * kMaxDibDimension + 2), false},
        {"two bits per pixel", with16(14, 2), false},
        {"zero bits per pixel", with16(14, 0), false},
        {"run-length compression", with(16, 2), false},
        {"png compression", with(16, 5), false},
    };
    for (const Case &c : cases) {
        const auto decoded = DecodeIconDib(span(c.bytes));
        EXPECT_EQ(decoded.ok(), c.accepted) << c.name;
        if (!decoded.ok()) {
            // A refusal must also say why, so that callers have something to report.
            EXPECT_FALSE(decoded.error().what.isEmpty()) << c.name;
        }
    }
}

// In 32 bits, 0xFFFFFFFF entries of 4 bytes would wrap to 0xFFFFFFFC. The same bytes are read once
// the claim is ignored, so the claim alone causes the refusal.
TEST(Dib, LargestAllowedSizeAndOverflowingTables)
{
    // 24 bits with colours-used claiming four billion table entries must not wrap.
    DibLayout deep{.width = 2, .height = 2, .bitCount = 24, .colorsUsed = 0xFFFFFFFFu};
    const QByteArray dib = MakeDib(deep, {}, [](int, int) { return 0x123456u; });
    EXPECT_FALSE(DecodeIconDib(span(dib), {.honourColorsUsed = true}).ok());
    EXPECT_TRUE(DecodeIconDib(span(dib), {.honourColorsUsed = false}).ok());

    // The accepted side of the cap; one pixel wider is refused in the damaged header cases.
    DibLayout largest{.width = kMaxDibDimension, .height = 2, .bitCount = 1};
    const auto decoded = DecodeIconDib(span(MakeDib(largest, distinctTable(2), [](int x, int) { return x & 1u; })));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->width(), kMaxDibDimension);
}

// The height must be that of the image, 48, without the mask rows that the stored height includes.
TEST(Dib, HeaderReportsTheImageItself)
{
    const QByteArray dib = MakeDib({.width = 48, .height = 48, .bitCount = 8}, distinctTable(256),
                                   [](int, int) { return 0u; });
    const auto header = ReadDibHeader(span(dib));
    ASSERT_TRUE(header.ok());
    EXPECT_EQ(header->width, 48);
    EXPECT_EQ(header->height, 48);
    EXPECT_EQ(header->bitCount, 8);
    EXPECT_FALSE(header->topDown);
}

} // namespace
