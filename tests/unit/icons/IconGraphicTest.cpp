#include "icons/Dib.h"
#include "icons/qt/PictureImage.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "icons/Quantize.h"

#include "support/IconFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <thread>

using fixtures::DibLayout;
using fixtures::Get16;
using fixtures::Get32;
using fixtures::MakeDib;
using fixtures::MakeIconFile;

namespace {

Bytes span(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

IconImage colourful(int seed = 0)
{
    return IconImageOf(fixtures::ColourfulIcon(seed));
}

// A 4-bit icon of `size` pixels with 15 colours and a transparent corner,
// as another tool would write it: the usual entry fields, colours-used 16.
QByteArray foreignRecord(int size = 32)
{
    std::vector<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table.push_back(qRgb(i * 16, 255 - i * 16, (i * 77) & 0xFF));
    DibLayout layout{.width = size, .height = size, .bitCount = 4, .colorsUsed = 16};
    const QByteArray dib = MakeDib(
        layout, table, [](int x, int y) { return std::uint32_t(1 + (x / 3 + y) % 15); },
        [](int x, int y) { return x + y < 6; });
    return MakeIconFile(dib, {.width = std::uint8_t(size), .height = std::uint8_t(size), .colorCount = 16,
                              .reserved = 0, .planes = 1, .bitCount = 4});
}

IconGraphic loaded(const QByteArray &bytes)
{
    IconGraphic icon;
    icon.LoadRecord(bytes);
    return icon;
}

QImage drawnOverWhite(const IconGraphic &icon)
{
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    DrawIcon(painter, QPoint(0, 0), icon.Image());
    painter.end();
    return canvas;
}

TEST(IconRecord, BuiltRecordHasTheFixedLayout)
{
    IconGraphic icon;
    icon.SetImage(colourful(3));
    const QByteArray record = icon.RecordBytes();
    ASSERT_EQ(record.size(), IconRecordSize);

    const std::vector<std::uint8_t> start = {0, 0, 1, 0, 1, 0, 32, 32, 4, 0, 0, 0, 0, 0};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(start.data()), qsizetype(start.size())), record.left(14));
    EXPECT_EQ(Get32(record, 14), 744u);
    EXPECT_EQ(Get32(record, 18), 22u);
    // Bitmap header at 22: size, width, height of colour and mask rows, planes,
    // bits, compression, image size (colour pixels only), then zeros.
    EXPECT_EQ(Get32(record, 22), 40u);
    EXPECT_EQ(Get32(record, 26), 32u);
    EXPECT_EQ(Get32(record, 30), 64u);
    EXPECT_EQ(Get16(record, 34), 1u);
    EXPECT_EQ(Get16(record, 36), 4u);
    EXPECT_EQ(Get32(record, 38), 0u);
    EXPECT_EQ(Get32(record, 42), 512u);
    for (int offset = 46; offset < 62; offset += 4)
        EXPECT_EQ(Get32(record, offset), 0u) << offset;
    for (int entry = 0; entry < 16; ++entry)
        EXPECT_EQ(record[62 + 4 * entry + 3], '\0') << "table entry " << entry;

    // Transparent pixels: mask bit set and a black colour, so that the colour
    // leaves the screen unchanged where the mask lets it through. Pixel (0, 0)
    // of the fixture is transparent: top row = last stored row.
    const int topColourRow = 126 + 31 * 16, topMaskRow = 638 + 31 * 4;
    EXPECT_TRUE(std::uint8_t(record[topMaskRow]) & 0x80);
    const int index = std::uint8_t(record[topColourRow]) >> 4;
    EXPECT_EQ(Get32(record, 62 + 4 * index) & 0xFFFFFF, 0u);

    // The record decodes to the same mask and close colours, and is kept.
    const auto decoded = DecodeIconRecord(span(record));
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe().toStdString();
    EXPECT_EQ(decoded->mask(), icon.Image().mask());
    EXPECT_EQ(icon.RecordBytes(), record);
}

// Icons of 15 colours or fewer plus transparency need no reduction: the
// record keeps every pixel, whatever depth the icon came in.
TEST(IconRecord, FewColoursSurviveExactly)
{
    for (int bits : {1, 4, 8, 24}) {
        std::vector<QRgb> table = {qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200), qRgb(250, 250, 0)};
        table.resize(std::size_t(1) << std::min(bits, 8), qRgb(1, 2, 3));
        const auto value = [&](int x, int y) -> std::uint32_t {
            const std::uint32_t i = std::uint32_t(x / 5 + y / 7) % (bits == 1 ? 2 : 4);
            return bits == 24 ? table[i] & 0xFFFFFF : i;
        };
        const QByteArray dib = MakeDib({.width = 32, .height = 32, .bitCount = bits}, table, value,
                                       [](int x, int y) { return (x * y) % 11 == 3; });
        const auto source = DecodeIconDib(span(dib));
        ASSERT_TRUE(source.ok());
        IconGraphic icon;
        icon.SetImage(*source);
        const auto back = DecodeIconRecord(span(icon.RecordBytes()));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back->color(), source->color()) << bits << " bits";
        EXPECT_EQ(back->mask(), source->mask()) << bits << " bits";
    }
}

// Records are remembered by the picture they were built from: pictures that
// differ in one pixel's colour, one mask bit or one inverting pixel each get
// their own, built in any order, after the remembered ones were pushed out
// by a thousand others, and from several threads at once.
TEST(IconRecord, EachPictureGetsItsOwnRecord)
{
    const auto few = [](Argb corner) {
        Picture colour(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                colour.row(y)[x] = ArgbOf(40 * ((x / 4 + y / 8) % 6), 200, 0);
        colour.row(31)[31] = corner;
        return colour;
    };
    PictureMask corner(32, 32);
    corner.setTransparent(0, 0);
    Picture inversion(32, 32, ArgbOf(0, 0, 0));
    inversion.row(0)[0] = ArgbOf(255, 255, 255);
    const std::vector<IconImage> variants = {
        IconImage(few(ArgbOf(0, 200, 51))),
        IconImage(few(ArgbOf(1, 200, 51))),
        IconImage(few(ArgbOf(0, 200, 51)), corner),
        IconImage(few(ArgbOf(0, 200, 51)), corner, inversion),
    };
    const auto check = [](const IconImage &source, const QByteArray &record, int variant) {
        const auto back = DecodeIconRecord(span(record));
        ASSERT_TRUE(back.ok()) << variant;
        EXPECT_EQ(back->color(), source.color()) << variant;
        EXPECT_EQ(back->mask(), source.mask()) << variant;
        EXPECT_EQ(back->inversion(), source.inversion()) << variant;
    };
    std::vector<QByteArray> first;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        first.push_back(BuildIconRecord(variants[i]));
        check(variants[i], first.back(), int(i));
    }
    for (std::size_t i = variants.size(); i-- > 0;)
        EXPECT_EQ(BuildIconRecord(variants[i]), first[i]) << i;

    for (int k = 0; k < 1100; ++k)
        BuildIconRecord(IconImage(few(ArgbOf(k & 0xFF, k >> 8, 99))));
    for (std::size_t i = 0; i < variants.size(); ++i)
        EXPECT_EQ(BuildIconRecord(variants[i]), first[i]) << i;

    // Pictures reduced for real, asked for by four threads at once, each in its
    // own order: every thread gets each picture's own table.
    std::vector<IconImage> colourfuls;
    for (int seed = 20; seed < 26; ++seed)
        colourfuls.push_back(colourful(seed));
    std::vector<std::vector<QByteArray>> built(4, std::vector<QByteArray>(colourfuls.size()));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < built.size(); ++t)
        threads.emplace_back([&, t] {
            for (std::size_t k = 0; k < colourfuls.size(); ++k) {
                const std::size_t i = (k + t) % colourfuls.size();
                built[t][i] = BuildIconRecord(colourfuls[i]);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    for (std::size_t i = 0; i < colourfuls.size(); ++i) {
        const Reduced16 reduced = ReduceTo16Colours(colourfuls[i]);
        for (std::size_t t = 0; t < built.size(); ++t) {
            ASSERT_EQ(built[t][i].size(), IconRecordSize);
            for (std::size_t e = 0; e < reduced.table.size(); ++e)
                EXPECT_EQ(Get32(built[t][i], int(62 + 4 * e)) & 0xFFFFFFu, reduced.table[e] & 0xFFFFFFu)
                    << "picture " << i << ", thread " << t << ", entry " << e;
        }
    }
}

TEST(IconRecord, LoadedRecordSavesBackByteForByte)
{
    // Another tool's entry fields (colour count 16, planes 1, 4 bits) and a
    // colours-used field are kept as they are, also after drawing.
    const QByteArray foreign = foreignRecord();
    ASSERT_EQ(foreign.size(), IconRecordSize);
    IconGraphic icon = loaded(foreign);
    EXPECT_FALSE(icon.Empty());
    EXPECT_EQ(icon.RecordBytes(), foreign);
    drawnOverWhite(icon);
    EXPECT_FALSE(icon.Image().isNull());

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    icon.WriteRecord(out);
    EXPECT_EQ(out.data(), foreign);
}

TEST(IconRecord, LoadTakesTheRestOfTheStream)
{
    const QByteArray record = foreignRecord();
    QByteArray bytes = "prefix" + record;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    in.seek(6);
    IconGraphic icon;
    icon.LoadRecord(in);
    EXPECT_EQ(icon.RecordBytes(), record);
}

TEST(IconRecord, TypeFieldDecidesWhatLoads)
{
    QByteArray typeZero = foreignRecord();
    fixtures::Put16(typeZero, 2, 0);
    QByteArray typeTwo = typeZero;
    fixtures::Put16(typeTwo, 2, 2);

    // Type 0: the default application picture, saved back unchanged.
    IconGraphic application = loaded(typeZero);
    EXPECT_EQ(application.Image().color(), DefaultApplicationIcon().color());
    EXPECT_EQ(application.RecordBytes(), typeZero);
    EXPECT_FALSE(application.DecodeError());

    // Type 2, and fewer than 6 bytes: refused, and the graphic keeps what it held.
    IconGraphic icon = loaded(foreignRecord());
    try {
        icon.LoadRecord(typeTwo);
        FAIL() << "type 2 loaded";
    } catch (const EInvalidGraphic &error) {
        EXPECT_EQ(error.Message(), "Icon image is not valid");
    }
    EXPECT_THROW(icon.LoadRecord(QByteArray(5, '\0')), EReadError);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_THROW(icon.LoadRecord(empty), EReadError);
    EXPECT_EQ(icon.RecordBytes(), foreignRecord());

    // Six bytes of type 1 load (nothing else is examined yet) but cannot be drawn.
    IconGraphic header = loaded(QByteArray::fromHex("000001000100"));
    EXPECT_FALSE(header.Empty());
    EXPECT_TRUE(header.Image().isNull());
}

TEST(IconRecord, SmallerImageIsStretchedToStandardSize)
{
    const QByteArray record = foreignRecord(16);
    const auto source = DecodeIconDib(span(record.mid(22)), {.honourColorsUsed = false});
    ASSERT_TRUE(source.ok());
    IconGraphic icon = loaded(record);
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
    const IconImage &image = icon.Image();
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(image.color().pixel(x, y), source->color().pixel(x / 2, y / 2)) << x << "," << y;
            ASSERT_EQ(image.mask().transparent(x, y), source->mask().transparent(x / 2, y / 2));
        }
    EXPECT_EQ(icon.RecordBytes(), record);
}

TEST(IconRecord, EmptyGraphicAndFixedSize)
{
    IconGraphic icon;
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(icon.Width(), 32);
    try {
        icon.RecordBytes();
        FAIL() << "an empty graphic saved";
    } catch (const EInvalidGraphic &error) {
        EXPECT_EQ(error.Message(), "Icon image is not valid");
    }
    QImage white(32, 32, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(drawnOverWhite(icon), white);

    icon.SetImage(colourful());
    EXPECT_FALSE(icon.Empty());
    icon.SetImage(IconImage());
    EXPECT_TRUE(icon.Empty());
}

TEST(IconRecord, DrawsWithItsMaskAtItsOwnSize)
{
    IconGraphic icon;
    icon.SetImage(IconImageOf(fixtures::ColourfulIcon(1, 64))); // scaled to 32 when taken over
    const QImage drawn = drawnOverWhite(icon);
    const IconImage &image = icon.Image();
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(16, 16), image.color().pixel(16, 16) | 0xFF000000u);
}

TEST(IconRecord, CopiesShareAndLoadingGivesNewState)
{
    IconGraphic first;
    first.SetImage(colourful(5));
    IconGraphic second = first;
    const QByteArray built = second.RecordBytes();
    EXPECT_EQ(first.RecordBytes(), built);

    second.LoadRecord(foreignRecord());
    EXPECT_EQ(first.RecordBytes(), built);
    EXPECT_EQ(second.RecordBytes(), foreignRecord());
}

// A record that loads but cannot be decoded draws as an empty picture, gives
// its reason once for all copies, and still saves back byte for byte.
TEST(IconRecord, UndecodableRecordIsReportedOnce)
{
    QByteArray damaged = foreignRecord();
    fixtures::Put32(damaged, 18, 700); // image offset: 744 bytes from 700 run past the end
    IconGraphic icon = loaded(damaged);
    IconGraphic copy = icon;

    EXPECT_FALSE(icon.Empty());
    QImage white(32, 32, QImage::Format_ARGB32);
    white.fill(Qt::white);
    EXPECT_EQ(drawnOverWhite(icon), white);
    ASSERT_TRUE(icon.DecodeError());
    EXPECT_TRUE(icon.DecodeError()->contains("runs past the end"));

    const auto error = copy.TakeDecodeError();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->Message().startsWith("Icon image is not valid"));
    EXPECT_FALSE(icon.TakeDecodeError());
    EXPECT_FALSE(copy.TakeDecodeError());
    EXPECT_EQ(icon.RecordBytes(), damaged);

    // Damage inside the bitmap is reported with where it is in the record.
    QByteArray badDepth = foreignRecord();
    fixtures::Put16(badDepth, 22 + 14, 3);
    EXPECT_TRUE(loaded(badDepth).DecodeError()->contains("offset 36"));
}

TEST(IconRecord, SaveFailsWhenTheDeviceRefusesBytes)
{
    IconGraphic icon;
    icon.SetImage(colourful());
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(icon.WriteRecord(readOnly), EWriteError);
}

TEST(Quantize, KeepsAColourfulIconClose)
{
    for (int seed = 0; seed < 8; ++seed) {
        const IconImage source = colourful(seed);
        const auto back = DecodeIconRecord(span(BuildIconRecord(source)));
        ASSERT_TRUE(back.ok());
        double total = 0;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (source.mask().transparent(x, y))
                    continue;
                total += OklabDistance(ToOklab(source.color().pixel(x, y)), ToOklab(back->color().pixel(x, y)));
                ++opaque;
            }
        // About 2 for these gradients; a fixed 16-colour table gives 8 or more.
        EXPECT_LT(100 * total / opaque, 4.0) << "seed " << seed;
    }
}

TEST(Quantize, OklabRoundTripsThe8BitCube)
{
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                ASSERT_EQ(FromOklab(ToOklab(qRgb(r, g, b))), qRgb(r, g, b));
}

} // namespace
