#include "icons/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace {

// Everything libpng is handed: plain data only, since a failure inside
// libpng jumps back over its own frames to the setjmp in WriteRows.
struct Output {
    QByteArray *bytes;
};

void AppendBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto *output = static_cast<Output *>(png_get_io_ptr(png));
    output->bytes->append(reinterpret_cast<const char *>(data), qsizetype(size));
}

void FlushNothing(png_structp) {}

// A library's complaints about a picture the program made are of no use on
// standard error: the caller reports the failure.
[[noreturn]] void Refuse(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void KeepWarning(png_structp, png_const_charp) {}

struct Layout {
    png_uint_32 width;
    png_uint_32 height;
    bool alpha;
    png_uint_32 dotsPerMeterX;
    png_uint_32 dotsPerMeterY;
};

// Writes the file from its rows. No object with a destructor lives in this
// frame, so libpng's longjmp on an error leaves nothing behind.
bool WriteRows(png_structp png, png_infop info, const Layout &layout, png_bytepp rows, PngCompression compression)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, layout.width, layout.height, 8,
                 layout.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.dotsPerMeterX > 0 || layout.dotsPerMeterY > 0)
        png_set_pHYs(png, info, layout.dotsPerMeterX, layout.dotsPerMeterY, PNG_RESOLUTION_METER);
    png_set_compression_level(png, compression.level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_write_info(png, info);
    // The rows go to libpng as the image holds them, one 32-bit word a
    // pixel; libpng reorders the bytes (and drops the unused one of an
    // opaque image) as it writes each row.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!layout.alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (layout.alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

// Measured over the icons of a large program library: rows left unfiltered
// deflate better than filtered ones in icons of few colours (6% smaller than
// libpng's defaults) and cost 4% more in large images of many colours, for
// about half the time of libpng's defaults, which try every filter on every
// row. The faster deflate levels grew the large images by 12% to 31%.
PngCompression IconPngCompression()
{
    return {.level = 6, .filters = PNG_FILTER_NONE};
}

QByteArray PngOfPicture(const Picture &picture, PngCompression compression, bool alpha)
{
    if (picture.isNull())
        return {};
    const Layout layout{.width = png_uint_32(picture.width()),
                        .height = png_uint_32(picture.height()),
                        .alpha = alpha,
                        .dotsPerMeterX = png_uint_32(kPictureDotsPerMeter),
                        .dotsPerMeterY = png_uint_32(kPictureDotsPerMeter)};
    std::vector<png_bytep> rows(layout.height);
    // libpng only reads the rows it is handed, through a pointer that is not
    // const in its interface.
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(const_cast<Argb *>(picture.row(int(y))));
    QByteArray bytes;
    // A 32-bit pixel a byte or two after compression is the usual size.
    bytes.reserve(qsizetype(layout.width) * qsizetype(layout.height) + 128);
    Output output{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, KeepWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    png_set_write_fn(png, &output, AppendBytes, FlushNothing);
    const bool written = WriteRows(png, info, layout, rows.data(), compression);
    png_destroy_write_struct(&png, &info);
    return written ? bytes : QByteArray();
}
