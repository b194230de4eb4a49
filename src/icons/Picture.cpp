/*
 * Builds, scales and composites pictures held as 32-bit pixels, and scales one-bit masks. Smooth
 * scaling premultiplies a copy, resamples it and divides the alpha out again. Growing both sides
 * runs through a bilinear routine, and any shrinking side through a plan, made once per side, of
 * first source pixels and weights. That arithmetic is integer fixed point, and its weights are
 * chosen so that 32-bit sums cannot overflow. Nearest scaling and the two drawing functions work
 * straight on the rows, the latter clipping the source to the canvas first. No state is kept
 * between calls.
 */
#include "icons/Picture.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define PICTARO_HAVE_SSE 1
#endif

Picture::Picture(int width, int height, Argb fill)
{
    if (width < 1 || height < 1)
        return;
    try {
        // Allocation comes before the sides are stored, so a picture that failed keeps 0 x 0, and
        // loops bounded by its height do nothing.
        m_pixels.assign(std::size_t(width) * std::size_t(height), fill);
    } catch (const std::bad_alloc &) {
        return;
    }
    m_width = width;
    m_height = height;
}

PictureMask::PictureMask(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    try {
        // Rounded up to whole bytes a row: 17 pixels take 3 bytes. The sides are again stored only
        // once the memory is there.
        m_bits.assign(std::size_t((width + 7) / 8) * std::size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return;
    }
    m_width = width;
    m_height = height;
}

namespace {

// Two channels at once (bits 0-7 and 16-23) times a / 255, rounded.
inline Argb twoChannelsTimes(Argb pair, Argb a)
{
    // Each product is at most 255 * 255 = 65025, so it stays in its own 16 bits and both channels
    // can share one multiplication.
    Argb t = pair * a;
    // Adding the high byte and a half turns the shift by 8 into a rounded division by 255. For 200
    // * 128 = 25600: 25600 + 100 + 128 = 25828, and 25828 >> 8 = 100. The largest sum, 65025 + 254
    // + 128, still does not carry into the upper channel.
    t = (t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8;
    return t & 0x00FF00FFu;
}

// Every channel times a / 255, rounded as Premultiplied rounds.
inline Argb channelsTimes(Argb pixel, Argb a)
{
    // Blue and red are done in place; green and alpha are moved down into the same two lanes and
    // back up afterwards.
    return twoChannelsTimes(pixel & 0x00FF00FFu, a) | twoChannelsTimes((pixel >> 8) & 0x00FF00FFu, a) << 8;
}

// 255 / alpha as the window's drawing computes it: the processor's quick
// reciprocal refined by one Newton step, in single precision; the channels
// are then rounded to nearest, ties to even.
inline float inverseAlphaTimes255(Argb alpha)
{
#ifdef PICTARO_HAVE_SSE
    // `alpha` must not be 0; Unpremultiplied returns before that can happen. The refinement is x'
    // = 2x - x * x * a. The plain division in the other branch may differ in its last bits.
    const __m128 a = _mm_set_ss(float(alpha));
    __m128 inverse = _mm_rcp_ss(a);
    inverse = _mm_sub_ss(_mm_add_ss(inverse, inverse), _mm_mul_ss(inverse, _mm_mul_ss(inverse, a)));
    return _mm_cvtss_f32(_mm_mul_ss(inverse, _mm_set_ss(255.0f)));
#else
    return 255.0f / float(alpha);
#endif
}

inline Argb roundedChannel(float value)
{
    // Rounds by the current floating-point mode, by default ties to even (2.5 gives 2). The clamp
    // matters for a colour larger than its alpha: 200 at alpha 100 would come out as 510 and spill
    // into the next channel.
    const long rounded = std::lrint(value);
    return Argb(std::clamp(rounded, 0L, 255L));
}

} // namespace

Argb Premultiplied(Argb pixel)
{
    const Argb alpha = pixel >> 24;
    // The multiplication scales the alpha byte too, so that byte is masked off and the original
    // put back. 0x80FF0000 becomes 0x80800000.
    return (channelsTimes(pixel, alpha) & kColourBits) | alpha << 24;
}

Argb Unpremultiplied(Argb premultiplied)
{
    const Argb alpha = premultiplied >> 24;
    if (alpha == 255)
        return premultiplied;
    // With no alpha the colour is lost and there is nothing to divide by, so the result is plain
    // transparent zero.
    if (alpha == 0)
        return 0;
    const float factor = inverseAlphaTimes255(alpha);
    return alpha << 24 | roundedChannel(float(RedOf(premultiplied)) * factor) << 16
           | roundedChannel(float(GreenOf(premultiplied)) * factor) << 8
           | roundedChannel(float(BlueOf(premultiplied)) * factor);
}

namespace {

// How one side is resampled: for each target pixel the first source pixel
// and its weights. Growing, `weight` (0-255) blends the next pixel in;
// shrinking, the first pixel counts `weight` and each further one `step`,
// in units of 1/16384 of the target pixel, until the whole is used up.
struct SidePlan {
    bool grows = false;
    std::vector<int> first;
    std::vector<int> weight;
    // Used by a shrinking side; stays 0 for a growing one.
    int step = 0;
};

// The weights of one shrinking span add up to this. A channel sum is then at most 255 * 16384,
// which leaves room for a further factor of 256 in 32 bits.
constexpr int kWhole = 1 << 14;

// Both sides must be at least 1. An unchanged side counts as growing, with every weight 0, so each
// pixel maps to itself.
SidePlan planSide(int source, int target)
{
    SidePlan plan;
    plan.grows = target >= source;
    plan.first.resize(std::size_t(target));
    plan.weight.resize(std::size_t(target));
    // Source pixels per target pixel, in 16.16 fixed point.
    const std::int64_t increment = (std::int64_t(source) << 16) / target;
    if (plan.grows) {
        // Target pixel centres mapped onto the source, in 16.16 fixed point.
        std::int64_t at = std::int64_t(0x8000) * source / target - 0x8000;
        for (int i = 0; i < target; ++i, at += increment) {
            const std::int64_t whole = at >> 16;
            plan.first[std::size_t(i)] = int(std::max<std::int64_t>(0, whole));
            // Weight 0 before the first centre and from the last pixel on tells the caller not to
            // touch the next pixel, which may not exist. For 2 pixels grown to 4, the firsts are
            // 0, 0, 0, 1 and the weights 0, 64, 192, 0.
            plan.weight[std::size_t(i)] = whole < 0 || whole >= source - 1 ? 0 : int((at >> 8) & 0xFF);
        }
    } else {
        // The share of one source pixel, target / source, rounded up so that a span is used up
        // without needing an extra pixel. For 3 pixels shrunk to 2 it is 10923.
        plan.step = int(((std::int64_t(target) << 14) + source - 1) / source);
        std::int64_t at = 0;
        for (int i = 0; i < target; ++i, at += increment) {
            plan.first[std::size_t(i)] = int(at >> 16);
            // The first pixel counts only for the part of it right of the start. With 3 shrunk to
            // 2, the second target pixel starts at 1.5, so its first weight is half a step, 5461,
            // and the remaining 10923 falls on pixel 2.
            plan.weight[std::size_t(i)] = int(((0x10000 - (at & 0xFFFF)) * plan.step) >> 16);
        }
    }
    return plan;
}

struct Sums {
    Argb c[4] = {0, 0, 0, 0}; // blue, green, red, alpha

    void add(Argb pixel, Argb weight)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += ((pixel >> (8 * k)) & 0xFF) * weight;
    }
};

// The weighted sum (in 1/16384) of the pixels a shrinking side covers from
// `start`, `stride` apart; the last of them at `last`.
Sums spanSum(const Argb *start, std::ptrdiff_t stride, int firstWeight, int step, const Argb *last)
{
    Sums sums;
    const Argb *p = start;
    sums.add(*p, Argb(firstWeight));
    int left = kWhole - firstWeight;
    // Stops while something between 0 and one step is left, which becomes the last pixel's weight.
    for (; left > step; left -= step) {
        // Rounding in the plan can ask for a pixel beyond the edge; the last one is then counted
        // again instead of reading outside the picture.
        if (p != last)
            p += stride;
        sums.add(*p, Argb(step));
    }
    if (p != last)
        p += stride;
    // Giving the remainder to the last pixel makes the weights total exactly 16384, so an area of
    // one colour keeps that colour.
    sums.add(*p, Argb(left));
    return sums;
}

// The weights must add up to 256. The result is cut, not rounded: 10 at 192 and 20 at 64 give 3200
// >> 8 = 12.
inline Argb blend(Argb a, int weightA, Argb b, int weightB)
{
    Argb out = 0;
    for (int k = 0; k < 4; ++k) {
        const Argb ca = (a >> (8 * k)) & 0xFF;
        const Argb cb = (b >> (8 * k)) & 0xFF;
        out |= ((ca * Argb(weightA) + cb * Argb(weightB)) >> 8) << (8 * k);
    }
    return out;
}

// `shift` removes the scale of the sums: 14 after one shrinking side, 24 after two.
inline Argb packed(const Sums &sums, int shift)
{
    Argb out = 0;
    for (int k = 0; k < 4; ++k)
        out |= ((sums.c[k] >> shift) & 0xFF) << (8 * k);
    return out;
}

// Two sums blended by a growing side's weight (0-255).
inline Sums blendSums(const Sums &a, const Sums &b, int weight)
{
    Sums out;
    for (int k = 0; k < 4; ++k)
        out.c[k] = (a.c[k] * Argb(256 - weight) + b.c[k] * Argb(weight)) >> 8;
    return out;
}

// Works on premultiplied pixels. The two plans choose among four cases, and the meaning of `wx`
// and `wy` follows them: a blend of 0-255 on a growing side, a first weight in 1/16384 on a
// shrinking one.
Picture scaledPremultiplied(const Picture &source, int width, int height)
{
    Picture target(width, height);
    if (target.isNull())
        return target;
    const SidePlan across = planSide(source.width(), width);
    const SidePlan down = planSide(source.height(), height);
    const std::ptrdiff_t stride = source.width();
    for (int y = 0; y < height; ++y) {
        const int sy = down.first[std::size_t(y)];
        const int wy = down.weight[std::size_t(y)];
        const Argb *sourceRow = source.row(sy);
        const Argb *lastRow = source.row(source.height() - 1);
        Argb *out = target.row(y);
        for (int x = 0; x < width; ++x) {
            const int sx = across.first[std::size_t(x)];
            const int wx = across.weight[std::size_t(x)];
            const Argb *p = sourceRow + sx;
            const Argb *rowEnd = sourceRow + source.width() - 1;
            if (across.grows && down.grows) {
                if (wy > 0) {
                    out[x] = wx > 0 ? blend(blend(p[0], 256 - wx, p[1], wx), 256 - wy,
                                            blend(p[stride], 256 - wx, p[stride + 1], wx), wy)
                                    : blend(p[0], 256 - wy, p[stride], wy);
                } else {
                    out[x] = wx > 0 ? blend(p[0], 256 - wx, p[1], wx) : p[0];
                }
            } else if (across.grows) {
                // The same column in the bottom row, where the walk down the span has to stop.
                const Argb *columnEnd = lastRow + sx;
                Sums sums = spanSum(p, stride, wy, down.step, columnEnd);
                // The neighbouring column is read only with a weight above 0, which the plan never
                // gives at the last column.
                if (wx > 0)
                    sums = blendSums(sums, spanSum(p + 1, stride, wy, down.step, columnEnd + 1), wx);
                out[x] = packed(sums, 14);
            } else if (down.grows) {
                Sums sums = spanSum(p, 1, wx, across.step, rowEnd);
                // Likewise the row below is read only when the plan gives it a weight, so never
                // under the last row.
                if (wy > 0)
                    sums = blendSums(sums, spanSum(p + stride, 1, wx, across.step, rowEnd + stride), wy);
                out[x] = packed(sums, 14);
            } else {
                // Rows of the span summed across first, each cut to 1/1024
                // of a unit before it is weighed down the span.
                Sums total;
                // The cut by 4 bits keeps the total in 32 bits: 255 * 1024 * 16384 is just below
                // 2^32, while uncut sums would overflow. The scale becomes 10 + 14 bits, hence the
                // shift by 24 at the end.
                const auto addRow = [&](const Argb *rowStart, Argb weight) {
                    const Sums row = spanSum(rowStart, 1, wx, across.step, rowStart + (rowEnd - p));
                    for (int k = 0; k < 4; ++k)
                        total.c[k] += (row.c[k] >> 4) * weight;
                };
                const Argb *r = p;
                const Argb *lastSpanRow = lastRow + sx;
                addRow(r, Argb(wy));
                int left = kWhole - wy;
                // The same walk as in spanSum, with whole rows in place of pixels: first weight,
                // full steps, then the remainder, holding at the last row.
                for (; left > down.step; left -= down.step) {
                    if (r != lastSpanRow)
                        r += stride;
                    addRow(r, Argb(down.step));
                }
                if (r != lastSpanRow)
                    r += stride;
                addRow(r, Argb(left));
                out[x] = packed(total, 24);
            }
        }
    }
    return target;
}

// Growing both sides: each target pixel centre mapped back onto the source
// in 16.16 fixed point, the two rows around it blended first, then the two
// columns, each with an 8-bit weight; pixels past the edges repeat the edge.
Picture grownPremultiplied(const Picture &source, int width, int height)
{
    Picture target(width, height);
    if (target.isNull())
        return target;
    const double scaleX = double(width) / source.width();
    const double scaleY = double(height) / source.height();
    const double backX = 1.0 / scaleX;
    const double backY = 1.0 / scaleY;
    const int stepX = int(backX * 65536.0);
    // Half a target pixel mapped back, less half a source pixel, so that centres meet centres. For
    // 2 pixels grown to 4 the step is 32768 and the start -16384, a quarter of a pixel before the
    // first centre.
    const int startX = int(backX * 0.5 * 65536.0) - 0x8000;
    const int lastColumn = source.width() - 1;
    const int lastRow = source.height() - 1;
    // One blended source row, overwritten for each target row.
    std::vector<Argb> blended(std::size_t(source.width()));
    for (int y = 0; y < height; ++y) {
        const int fy = int(backY * (y + 0.5) * 65536.0) - 0x8000;
        const int top = fy >> 16;
        const int y1 = std::clamp(top, 0, lastRow);
        // Outside the first and last centres both rows are the same one, and blending a row with
        // itself returns it unchanged whatever the weight.
        const int y2 = top < 0 || top >= lastRow ? y1 : top + 1;
        const int weightY = (fy & 0xFFFF) >> 8;
        const Argb *upper = source.row(y1);
        const Argb *lower = source.row(y2);
        for (int x = 0; x <= lastColumn; ++x)
            blended[std::size_t(x)] = blend(upper[x], 256 - weightY, lower[x], weightY);
        Argb *out = target.row(y);
        // Advanced by a truncated step, so its rounding builds up along the row, whereas `fy` is
        // worked out afresh for each row.
        int fx = startX;
        for (int x = 0; x < width; ++x, fx += stepX) {
            const int left = fx >> 16;
            const int weightX = (fx & 0xFFFF) >> 8;
            // Clamping both neighbours separately repeats the edge: at position -1 both become
            // column 0.
            out[x] = blend(blended[std::size_t(std::clamp(left, 0, lastColumn))], 256 - weightX,
                           blended[std::size_t(std::clamp(left + 1, 0, lastColumn))], weightX);
        }
    }
    return target;
}

inline int nearestSource(int target, int source, int targetSide)
{
    // The source pixel under the target pixel's centre. From 4 to 2 pixels this takes 1 and 3;
    // from 2 to 4 it takes 0, 0, 1, 1. For targets within `targetSide` the result stays below
    // `source`.
    return int((std::int64_t(2 * target + 1) * source) / (std::int64_t(2) * targetSide));
}

} // namespace

Picture ScaledSmoothly(const Picture &picture, int width, int height)
{
    if (picture.isNull() || width < 1 || height < 1)
        return {};
    // A copy, so the caller's picture is untouched. Averaging premultiplied values keeps the
    // colour of transparent pixels from bleeding into their neighbours. The round trip loses
    // detail at low alpha even when the size is unchanged: a channel of 100 at alpha 1 comes back
    // as 0.
    Picture premultiplied = picture;
    for (Argb &p : std::span(premultiplied.pixels(), premultiplied.pixelCount()))
        p = Premultiplied(p);
    // The class library grows a picture by its painter's linear filter and
    // shrinks it by area averaging; the tool gives the pictures it gave.
    const bool grows = width >= picture.width() && height >= picture.height();
    // One growing and one shrinking side go to the second routine, which handles each side by its
    // own rule.
    Picture scaled = grows ? grownPremultiplied(premultiplied, width, height)
                           : scaledPremultiplied(premultiplied, width, height);
    for (Argb &p : std::span(scaled.pixels(), scaled.pixelCount()))
        p = Unpremultiplied(p);
    return scaled;
}

Picture ScaledToNearest(const Picture &picture, int width, int height)
{
    if (picture.isNull())
        return {};
    Picture scaled(width, height);
    // Bounded by the new picture's own height, which is 0 when the size was invalid or memory ran
    // out, so nearestSource is never asked to divide by 0.
    for (int y = 0; y < scaled.height(); ++y) {
        const Argb *in = picture.row(nearestSource(y, picture.height(), height));
        Argb *out = scaled.row(y);
        for (int x = 0; x < width; ++x)
            out[x] = in[nearestSource(x, picture.width(), width)];
    }
    return scaled;
}

PictureMask ScaledToNearest(const PictureMask &mask, int width, int height)
{
    if (mask.isNull())
        return {};
    // Starts opaque throughout, so only the transparent pixels need writing.
    PictureMask scaled(width, height);
    for (int y = 0; y < scaled.height(); ++y) {
        const int sy = nearestSource(y, mask.height(), height);
        for (int x = 0; x < width; ++x)
            if (mask.transparent(nearestSource(x, mask.width(), width), sy))
                scaled.setTransparent(x, y);
    }
    return scaled;
}

void DrawOver(Picture &canvas, const Picture &source, int x, int y)
{
    // The overlap in canvas coordinates. A source 10 wide at x = -3 covers columns 0 to 6 and is
    // read from its own column 3; without overlap the loops do not run.
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(canvas.width(), x + source.width());
    const int bottom = std::min(canvas.height(), y + source.height());
    for (int row = top; row < bottom; ++row) {
        // Shifted by `x` so that canvas columns index the source row directly.
        const Argb *in = source.row(row - y) - x;
        Argb *out = canvas.row(row);
        for (int column = left; column < right; ++column) {
            const Argb s = Premultiplied(in[column]);
            // Source plus canvas times what the source lets through. The two shares never exceed
            // 255 together, so no channel carries into the next. White at alpha 0x80 over black
            // gives 0xFF808080.
            out[column] = (s + channelsTimes(out[column], 255 - (s >> 24))) | kOpaqueAlpha;
        }
    }
}

// Clips as DrawOver does. Drawing the same source twice at one place restores the canvas, and
// white inverts what lies under it.
void XorOnto(Picture &canvas, const Picture &source, int x, int y)
{
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(canvas.width(), x + source.width());
    const int bottom = std::min(canvas.height(), y + source.height());
    for (int row = top; row < bottom; ++row) {
        const Argb *in = source.row(row - y) - x;
        Argb *out = canvas.row(row);
        for (int column = left; column < right; ++column)
            out[column] ^= in[column] & kColourBits;
    }
}

PictureSize FittedSize(int width, int height, int side)
{
    // The width if the height filled `side`; when that is too wide, the width fills it instead. 64
    // x 32 into 16 gives 32, too wide, so the result is 16 x 8. `height` must not be 0.
    const std::int64_t across = std::int64_t(side) * width / height;
    PictureSize fitted = across <= side ? PictureSize{int(across), side}
                                        : PictureSize{side, int(std::int64_t(side) * height / width)};
    // Integer division can reach 0 for very narrow pictures: 10 x 1000 into 48 gives a width of 0,
    // raised here to 1.
    fitted.width = std::max(fitted.width, 1);
    fitted.height = std::max(fitted.height, 1);
    return fitted;
}
