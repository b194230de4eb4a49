// Pixels that invert the screen: a bitmap icon drawn by its masks whose mask
// says transparent while its colour is not black. The platform draws the
// screen XOR that colour there; they must survive decoding, the engine's
// scaling and the 16-colour record, and be drawn so over any background.

#include "EngineHelpers.h"
#include "icons/qt/PictureImage.h"

#include "icons/Dib.h"
#include "icons/FileIcons.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "icons/Quantize.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

#include <QPainter>

#include <algorithm>

using namespace fixtures;

namespace {

constexpr int kSide = 16;

// The picture: the left half opaque, the right half transparent; of the
// transparent half, the top rows invert (colour not black), the bottom rows
// are plainly transparent (colour black).
enum class Kind { Opaque, Inverting, Transparent };
Kind KindAt(int x, int y)
{
    if (x < kSide / 2)
        return Kind::Opaque;
    return y < kSide / 2 ? Kind::Inverting : Kind::Transparent;
}

struct Depth {
    const char *name;
    int bits;
    QRgb opaque;    // the colour of the opaque half
    QRgb inverting; // the colour the inverting pixels XOR onto the screen
};

// Palette depths take colours from a table of black, the opaque colour and
// the inverting colour; deeper ones store them directly.
std::vector<QRgb> TableOf(const Depth &depth)
{
    if (depth.bits == 1)
        return {qRgb(0, 0, 0), depth.inverting}; // a monochrome icon: white over its black
    return {qRgb(0, 0, 0), depth.opaque, depth.inverting};
}

QByteArray DibOf(const Depth &depth)
{
    DibLayout layout;
    layout.width = kSide;
    layout.height = kSide;
    layout.bitCount = depth.bits;
    const auto value = [&](int x, int y) -> std::uint32_t {
        const Kind kind = KindAt(x, y);
        if (depth.bits <= 8) {
            if (kind == Kind::Transparent)
                return 0;
            if (depth.bits == 1)
                return kind == Kind::Inverting ? 1 : 0; // the opaque half is black
            return kind == Kind::Opaque ? 1 : 2;
        }
        const QRgb c = kind == Kind::Opaque ? depth.opaque : kind == Kind::Inverting ? depth.inverting : 0;
        if (depth.bits == 16)
            return std::uint32_t(qRed(c) >> 3) << 10 | std::uint32_t(qGreen(c) >> 3) << 5 | std::uint32_t(qBlue(c) >> 3);
        return c & 0xFFFFFFu; // 24 bits, and 32 bits with alpha 0 everywhere
    };
    return MakeDib(layout, depth.bits <= 8 ? TableOf(depth) : std::vector<QRgb>{}, value,
                   [](int x, int y) { return KindAt(x, y) != Kind::Opaque; });
}

QRgb Xor(QRgb background, QRgb colour)
{
    return 0xFF000000u | ((background ^ colour) & 0xFFFFFFu);
}

// Checks `image` drawn over white and over black against what the platform draws.
void ExpectDrawnAsThePlatformDraws(const IconImage &image, QRgb opaque, QRgb inverting)
{
    for (const QRgb background : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(40, 160, 90)}) {
        SCOPED_TRACE(QString::number(background, 16).toStdString());
        const QImage drawn = DrawnOver(image, QColor::fromRgb(background));
        ASSERT_EQ(drawn.size(), image.size());
        // A smoothly scaled image blends its neighbours at the borders of the
        // regions: only the pixels inside them are checked.
        const auto kindAt = [&](int x, int y) {
            return KindAt(std::clamp(x, 0, image.width() - 1) * kSide / image.width(),
                          std::clamp(y, 0, image.height() - 1) * kSide / image.height());
        };
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Kind kind = kindAt(x, y);
                if (image.width() != kSide
                    && (kindAt(x - 1, y) != kind || kindAt(x + 1, y) != kind || kindAt(x, y - 1) != kind
                        || kindAt(x, y + 1) != kind))
                    continue;
                const QRgb expected = kind == Kind::Opaque      ? opaque
                                      : kind == Kind::Inverting ? Xor(background, inverting)
                                                                : background;
                ASSERT_EQ(drawn.pixel(x, y) | 0xFF000000u, expected | 0xFF000000u) << "at " << x << ", " << y;
            }
        }
    }
}

const Depth kDepths[] = {
    {"1 bit: white over black inverts", 1, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    {"4 bits", 4, qRgb(200, 30, 30), qRgb(0, 128, 255)},
    {"8 bits", 8, qRgb(10, 200, 60), qRgb(255, 255, 0)},
    {"16 bits", 16, qRgb(255, 255, 0), qRgb(0, 255, 255)}, // exact in 5 bits a channel
    {"24 bits", 24, qRgb(30, 60, 90), qRgb(200, 100, 50)},
    {"32 bits, alpha 0 everywhere", 32, qRgb(90, 60, 30), qRgb(17, 34, 51)},
};

} // namespace

TEST(InvertingPixels, KeptThroughDecodingAndDrawnAsThePlatformDraws)
{
    for (const Depth &depth : kDepths) {
        SCOPED_TRACE(depth.name);
        const auto decoded = DecodeIconDib(AsBytes(DibOf(depth)));
        ASSERT_TRUE(decoded) << decoded.error().describe().toStdString();
        ASSERT_TRUE(decoded->inverts());
        // Pictures that cannot invert (PNG, the file list's icons) see them transparent.
        EXPECT_EQ(qAlpha(decoded->color().pixel(kSide - 1, 0)), 0);
        EXPECT_EQ(decoded->mask().transparent(kSide - 1, 0), 1);
        ExpectDrawnAsThePlatformDraws(*decoded, depth.opaque, depth.inverting);

        // The engine hands icons out at 32 x 32: the 16 x 16 image doubled
        // keeps its inverting pixels where they were.
        IconResources resources;
        resources.images = {{1, DibOf(depth)}};
        resources.groups = {{std::nullopt, 1, {1}}};
        const auto icons = IconsOf(MakePe(resources));
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_TRUE(icons[0].inverts());
        ExpectDrawnAsThePlatformDraws(icons[0], depth.opaque, depth.inverting);
    }
}

TEST(InvertingPixels, NoneWhereTheMaskHidesBlackOrAlphaDecides)
{
    // Transparent pixels of colour black, and a 32-bit image with alpha, keep
    // no inversion layer at all.
    DibLayout layout;
    const auto plain = DecodeIconDib(AsBytes(MakeDib(
        layout, {qRgb(0, 0, 0), qRgb(9, 9, 9)}, [](int x, int) { return x < 16 ? 1u : 0u; },
        [](int x, int) { return x >= 16; })));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->inverts());
    EXPECT_TRUE(plain->inversion().isNull());
    const auto withAlpha = DecodeIconDib(AsBytes(TestDib(32, 32, true)));
    ASSERT_TRUE(withAlpha);
    EXPECT_FALSE(withAlpha->inverts());
}

TEST(InvertingPixels, KeptByTheRecordAndItsBitmapOverWhite)
{
    for (const Depth &depth : kDepths) {
        SCOPED_TRACE(depth.name);
        const auto decoded = DecodeIconDib(AsBytes(DibOf(depth)));
        ASSERT_TRUE(decoded);
        IconGraphic extracted;
        extracted.SetImage(*decoded);
        const QByteArray record = extracted.RecordBytes();
        ASSERT_EQ(record.size(), IconRecordSize);

        // In the record: mask bit 1 with a colour of the table that is not
        // black, the nearest to the inverting colour (here: the colour itself,
        // as the icon has fewer than 16).
        constexpr int kTable = 62, kPixels = 126, kMask = 638;
        const int x = 31, y = 0, stored = 31 - y;
        EXPECT_TRUE(std::uint8_t(record[kMask + stored * 4 + x / 8]) & (0x80 >> (x % 8)));
        const int index = (std::uint8_t(record[kPixels + stored * 16 + x / 2]) >> (x % 2 ? 0 : 4)) & 0xF;
        const QRgb entry = qRgb(std::uint8_t(record[kTable + 4 * index + 2]), std::uint8_t(record[kTable + 4 * index + 1]),
                                std::uint8_t(record[kTable + 4 * index]));
        EXPECT_EQ(entry, depth.inverting | 0xFF000000u);

        // Read back, the record inverts where the icon did; a bitmap of it
        // (the drawing over white) holds the inverse of the colour there.
        IconGraphic loaded;
        loaded.LoadRecord(record);
        ASSERT_TRUE(loaded.Image().inverts());
        ExpectDrawnAsThePlatformDraws(loaded.Image(), depth.opaque, depth.inverting);
        for (const IconGraphic *icon : {&extracted, &loaded}) {
            const Picture bitmap = DrawingOverWhite(*icon);
            EXPECT_EQ(bitmap.pixel(31, 0) | 0xFF000000u, Xor(qRgb(255, 255, 255), depth.inverting));
            EXPECT_EQ(bitmap.pixel(31, 31) | 0xFF000000u, qRgb(255, 255, 255));
            EXPECT_EQ(bitmap.pixel(0, 0) | 0xFF000000u, depth.opaque | 0xFF000000u);
        }
    }
}

TEST(InvertingPixels, RecordTakesTheNearestColourThatIsNotBlack)
{
    // Many colours: the inverting one is not in the table and takes the
    // nearest entry; a nearly black one must not become black, which would
    // make it plainly transparent.
    QImage colour = ColourfulIcon(5).convertToFormat(QImage::Format_ARGB32);
    QImage inversion(32, 32, QImage::Format_RGB32);
    inversion.fill(qRgb(0, 0, 0));
    for (int x = 0; x < 32; ++x) {
        colour.setPixel(x, 0, 0);
        colour.setPixel(x, 1, 0);
        inversion.setPixel(x, 0, qRgb(1, 1, 1));
        inversion.setPixel(x, 1, qRgb(250, 10, 200));
    }
    const IconImage icon = IconImageOf(colour, QImage(), inversion);
    ASSERT_TRUE(icon.inverts());
    IconGraphic extracted;
    extracted.SetImage(icon);
    IconGraphic loaded;
    loaded.LoadRecord(extracted.RecordBytes());
    const IconImage &back = loaded.Image();
    ASSERT_TRUE(back.inverts());
    for (int x = 0; x < 32; ++x) {
        EXPECT_NE(back.inversion().pixel(x, 0) & 0xFFFFFFu, 0u) << x;
        const Oklab wanted = ToOklab(qRgb(250, 10, 200));
        EXPECT_LT(OklabDistance(ToOklab(back.inversion().pixel(x, 1)), wanted), 0.15f) << x;
    }
}
