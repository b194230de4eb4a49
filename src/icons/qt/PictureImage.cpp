/*
 * Moves pixels between Picture and QImage, and draws icons through those conversions. Going out,
 * pixels are borrowed, so the picture must outlast the painting or copying that reads them; coming
 * in, they are copied. A null image or picture converts to an empty result.
 */
#include "icons/qt/PictureImage.h"

#include <QPainter>

#include <cstring>

QImage ImageOf(const Picture &picture, QImage::Format format)
{
    if (picture.isNull())
        return {};
    // Rows lie back to back at four bytes a pixel: 48 pixels make 192 bytes. The const pointer
    // makes QImage detach before a write.
    return QImage(reinterpret_cast<const uchar *>(picture.pixels()), picture.width(), picture.height(),
                  qsizetype(picture.width()) * 4, format);
}

Picture PictureOf(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(picture.row(y), argb.constScanLine(y), std::size_t(argb.width()) * 4);
    return picture;
}

PictureMask MaskOf(const QImage &mask)
{
    if (mask.isNull())
        return {};
    const QImage mono = mask.convertToFormat(QImage::Format_Mono);
    // A set bit means transparent whatever table the image uses.
    const bool oneIsWhite = mono.colorCount() < 2 || qGray(mono.color(1)) > qGray(mono.color(0));
    PictureMask bits(mono.width(), mono.height());
    for (int y = 0; y < mono.height(); ++y) {
        const uchar *in = mono.constScanLine(y);
        // Format_Mono keeps the leftmost pixel in the highest bit: x = 10 reads byte 1 shifted
        // right by 5.
        for (int x = 0; x < mono.width(); ++x)
            if (bool((in[x >> 3] >> (7 - (x & 7))) & 1) == oneIsWhite)
                bits.setTransparent(x, y);
    }
    return bits;
}

IconImage IconImageOf(const QImage &color, const QImage &mask, const QImage &inversion)
{
    return IconImage(PictureOf(color), MaskOf(mask), PictureOf(inversion));
}

QByteArray PngOfImage(const QImage &image, PngCompression compression)
{
    // Alpha is asked of the source image, since PictureOf converts everything to ARGB32.
    return PngOfPicture(PictureOf(image), compression, image.hasAlphaChannel());
}

void DrawIcon(QPainter &painter, QPoint at, const IconImage &icon)
{
    if (icon.isNull())
        return;
    painter.drawImage(at, ImageOf(icon.color()));
    if (!icon.inverts())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // As RGB32 the alpha byte is ignored; XOR with black changes nothing.
    painter.drawImage(at, ImageOf(icon.inversion(), QImage::Format_RGB32));
    painter.restore();
}

QImage DrawnOver(const IconImage &icon, QColor background)
{
    // The copy is needed because the temporary picture dies with this statement.
    return ImageOf(icon.drawnOver(background.rgb()), QImage::Format_RGB32).copy();
}
