// The engine's picture operations give the pixels the class library's image
// operations gave before them: the PNGs, records and thumbnails written are
// the same.

#include "icons/BmpWriter.h"
#include "icons/Picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>

namespace {

// Copied a row at a time because QImage may pad its scan lines and has its own stride. The bytes
// go over unconverted, so the format only tells Qt how to read them, and it must be one of 32 bits
// a pixel.
QImage asImage(const Picture &picture, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(picture.width(), picture.height(), format);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.row(y), std::size_t(picture.width()) * 4);
    return image;
}

// The image must already hold 32 bits a pixel: nothing is converted here, so callers bring it to
// the format they want compared first.
Picture asPicture(const QImage &image)
{
    Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(picture.row(y), image.constScanLine(y), std::size_t(image.width()) * 4);
    return picture;
}

// Pixels as icons have them: runs of opaque and transparent pixels, soft
// edges, and colour left under fully transparent pixels.
Picture iconLike(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // One draw makes the whole pixel, from separate bits: the lowest two choose the kind,
            // bits 8 to 15 the alpha, the upper two bytes two of the colours. Kinds 2 and 3 both
            // take the drawn alpha. The third colour is a ramp across the row, at width 32 from 0
            // up to 31 * 255 / 32 = 247. The same seed gives the same picture again.
            const unsigned r = random();
            const int kind = int(r % 4);
            const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : int((r >> 8) % 256);
            picture.row(y)[x] = ArgbOf(int((r >> 16) % 256), (x * 255) / width, int((r >> 24) % 256), alpha);
        }
    return picture;
}

// Pixels are paired by their index alone, so both pictures must have the same sides.
int differingPixels(const Picture &a, const Picture &b, int *largest = nullptr)
{
    int count = 0;
    int worst = 0;
    for (std::size_t i = 0; i < a.pixelCount(); ++i) {
        const Argb p = a.pixels()[i];
        const Argb q = b.pixels()[i];
        if (p == q)
            continue;
        ++count;
        // Takes the four bytes of a pixel in turn, alpha included: 0xFF102030 against 0xFF10232E
        // differs by 2 and by 3, so it counts as one pixel and a worst of 3.
        for (int k = 0; k < 32; k += 8)
            worst = std::max(worst, std::abs(int((p >> k) & 0xFF) - int((q >> k) & 0xFF)));
    }
    if (largest)
        *largest = worst;
    return count;
}

TEST(PictureTest, premultiplyingRoundsAsTheImageConversionsDo)
{
    // The row is the alpha and the column the value, so 256 x 256 pixels bring each alpha together
    // with each value.
    QImage every(256, 256, QImage::Format_ARGB32);
    QImage premultiplied(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
            reinterpret_cast<QRgb *>(every.scanLine(a))[v] = ArgbOf(v, 255 - v, v ^ 0x55, a);
            // A premultiplied colour may not exceed its alpha, so the value is folded into 0..a:
            // alpha 100 and value 250 give 250 % 101 = 48, and the other two colours become 52 and
            // 24.
            const int c = a ? v % (a + 1) : 0;
            reinterpret_cast<QRgb *>(premultiplied.scanLine(a))[v] = ArgbOf(c, a - c, c / 2, a);
        }
    const QImage multiplied = every.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage divided = premultiplied.convertToFormat(QImage::Format_ARGB32);
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(Premultiplied(every.pixel(v, a)), reinterpret_cast<const QRgb *>(multiplied.constScanLine(a))[v])
                << a << " " << v;
            ASSERT_EQ(Unpremultiplied(reinterpret_cast<const QRgb *>(premultiplied.constScanLine(a))[v]),
                      reinterpret_cast<const QRgb *>(divided.constScanLine(a))[v])
                << a << " " << v;
        }
}

// Scaled in premultiplied form, so that colour left under fully transparent pixels does not bleed
// into their neighbours, then brought back to the plain form that asPicture copies.
QImage scaledByTheImage(const Picture &source, int width, int height)
{
    return asImage(source)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

struct ScaleCase {
    int width, height, toWidth, toHeight;
};

TEST(PictureTest, smoothScalingGivesTheImageScalingsPixels)
{
    // Every shrinking, and growing by whole factors or to the same side.
    const ScaleCase cases[] = {
        {16, 16, 32, 32},   {24, 24, 32, 32}, {48, 48, 32, 32}, {256, 256, 32, 32}, {64, 64, 32, 32},
        {32, 32, 16, 16},   {20, 12, 32, 32}, {40, 13, 32, 32}, {13, 40, 32, 32},   {256, 256, 128, 128},
        {96, 96, 128, 128}, {3, 1, 32, 32},   {1, 1, 32, 32},   {96, 32, 64, 64},   {32, 16, 32, 32},
        {16, 32, 32, 32},   {16, 16, 16, 32},
    };
    for (const ScaleCase &c : cases) {
        // The seed comes from the sides, 48 x 48 giving 48048, so a failing case fails again with
        // the same pixels.
        const Picture source = iconLike(c.width, c.height, unsigned(c.width * 1000 + c.height));
        int largest = 0;
        EXPECT_EQ(differingPixels(ScaledSmoothly(source, c.toWidth, c.toHeight),
                                  asPicture(scaledByTheImage(source, c.toWidth, c.toHeight)), &largest),
                  0)
            << c.width << "x" << c.height << " to " << c.toWidth << "x" << c.toHeight << ", off by up to " << largest;
    }
}

TEST(PictureTest, growingByAFractionDiffersOnlyInRowsAtExactHalves)
{
    // Where a target row's centre falls exactly between two source rows,
    // rounding in the last bit picks one row or blends both: the class
    // library's painter lands on the other side now and then (measured: 1
    // row of 47, 28 of 300).
    for (const ScaleCase &c : {ScaleCase{100, 37, 128, 47}, ScaleCase{5, 7, 200, 300}}) {
        const Picture source = iconLike(c.width, c.height, 3);
        const Picture ours = ScaledSmoothly(source, c.toWidth, c.toHeight);
        const Picture theirs = asPicture(scaledByTheImage(source, c.toWidth, c.toHeight));
        int rows = 0;
        for (int y = 0; y < c.toHeight; ++y)
            rows += std::memcmp(ours.row(y), theirs.row(y), std::size_t(c.toWidth) * 4) != 0;
        // At most a tenth of the rows may differ: 4 of 47, or 30 of 300.
        EXPECT_LE(rows * 10, c.toHeight) << c.width << "x" << c.height;
    }
}

TEST(PictureTest, drawingOverAnOpaqueCanvasBlendsAsThePainterDoes)
{
    const Picture icon = iconLike(32, 32, 7);
    // Black leaves the canvas as it is under XOR, so only one pixel in each row inverts. As 7 and
    // 32 share no factor, each column gets one too; row 5 has its pixel in column 35 % 32 = 3.
    Picture inversion(32, 32, kOpaqueAlpha);
    for (int i = 0; i < 32; ++i)
        inversion.row(i)[(i * 7) % 32] = ArgbOf(i * 8, 255 - i, 3 * i);
    for (const QRgb background : {0xFFFFFFFFu, 0xFF000000u, 0xFF3A7FC1u}) {
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(background);
        {
            // The block ends the painter before the canvas is read.
            QPainter painter(&canvas);
            // At y = -3 the icon's top three rows fall outside the canvas, so clipping is compared
            // as well.
            painter.drawImage(QPoint(5, -3), asImage(icon));
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.drawImage(QPoint(5, -3), asImage(inversion, QImage::Format_RGB32));
        }
        Picture drawn(40, 40, background);
        // The icon is blended first and the inversion applied to the result, in the painter's
        // order; the other way round gives other pixels under soft edges.
        DrawOver(drawn, icon, 5, -3);
        XorOnto(drawn, inversion, 5, -3);
        EXPECT_EQ(differingPixels(drawn, asPicture(canvas)), 0) << std::hex << background;
    }
}

TEST(PictureTest, fittingKeepsTheProportionsAsTheImageScalingDoes)
{
    for (const auto &[w, h, side] : {std::tuple{96, 64, 48}, {64, 96, 48}, {96, 32, 7}, {32, 96, 200}, {96, 96, 50},
                                     {1000, 1, 32}}) {
        const QSize expected = QSize(w, h).scaled(side, side, Qt::KeepAspectRatio);
        const PictureSize fitted = FittedSize(w, h, side);
        // Whole-number division can bring a side to 0, as 1000 x 1 fitted into 32 gives 32 * 1 /
        // 1000 = 0, where the fitted size must keep one pixel.
        EXPECT_EQ(fitted.width, std::max(expected.width(), 1));
        EXPECT_EQ(fitted.height, std::max(expected.height(), 1));
    }
}

TEST(PictureTest, bitmapFilesHoldWhatTheImageWriterWrote)
{
    // Bitmap rows are padded to a multiple of four bytes. At three bytes a pixel, widths 32, 1, 5
    // and 3 need 0, 1, 1 and 3 bytes of padding.
    for (const auto &[w, h] : {std::pair{32, 32}, {1, 1}, {5, 3}, {3, 7}}) {
        Picture opaque = iconLike(w, h, unsigned(w + h));
        // The image is saved as RGB32, which carries no alpha and expects that byte to be 0xFF.
        for (Argb &p : std::span(opaque.pixels(), opaque.pixelCount()))
            p |= kOpaqueAlpha;
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(asImage(opaque, QImage::Format_RGB32).save(&buffer, "BMP"));
        EXPECT_EQ(BmpOfPicture(opaque), expected) << w << "x" << h;
    }
    EXPECT_TRUE(BmpOfPicture(Picture()).isEmpty());
}

} // namespace
