#include "icons/Png.h"

#include "icons/Limits.h"

#include <QtEndian>

#include <png.h>

namespace {

// ARGB32 holds each pixel as one native 32-bit word: B, G, R, A in memory on
// a little-endian machine.
constexpr auto kArgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

QString Message(const png_image &image)
{
    return QString::fromLatin1(image.message).trimmed();
}

} // namespace

Result<QImage> DecodePng(Bytes png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return Fail(QStringLiteral("PNG image does not decode: %1").arg(Message(image)), 0);
    if (image.width == 0 || image.height == 0 || image.width > std::uint32_t(kMaxIconSide)
        || image.height > std::uint32_t(kMaxIconSide)) {
        const auto width = image.width;
        const auto height = image.height;
        png_image_free(&image);
        return Fail(QStringLiteral("PNG image of %1 x %2 pixels").arg(width).arg(height), 16);
    }
    image.format = kArgb32Layout;
    QImage decoded(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (decoded.isNull()) {
        png_image_free(&image);
        return Fail(QStringLiteral("PNG image: no memory for %1 x %2 pixels").arg(image.width).arg(image.height), 16);
    }
    if (!png_image_finish_read(&image, nullptr, decoded.bits(), png_int_32(decoded.bytesPerLine()), nullptr))
        return Fail(QStringLiteral("PNG image does not decode: %1").arg(Message(image)), 0);
    return decoded;
}
