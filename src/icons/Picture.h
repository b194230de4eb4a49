#pragma once
// The engine's own pictures, so that the tool and the thumbnailer need no
// graphics library: 32-bit pixels 0xAARRGGBB (alpha not premultiplied unless
// a function says so), rows one after the other without padding. A picture
// is a plain value: copies are whole and explicit, moves are free, and
// nothing it holds is shared with another picture behind its back. The
// window wraps the pixels for drawing at its edge (icons/qt/PictureImage.h).

#include <cstddef>
#include <cstdint>
#include <vector>

using Argb = std::uint32_t;

constexpr int AlphaOf(Argb p) { return int(p >> 24); }
constexpr int RedOf(Argb p) { return int((p >> 16) & 0xFF); }
constexpr int GreenOf(Argb p) { return int((p >> 8) & 0xFF); }
constexpr int BlueOf(Argb p) { return int(p & 0xFF); }
constexpr Argb ArgbOf(int red, int green, int blue, int alpha = 255)
{
    return Argb(alpha & 0xFF) << 24 | Argb(red & 0xFF) << 16 | Argb(green & 0xFF) << 8 | Argb(blue & 0xFF);
}
constexpr Argb kOpaqueAlpha = 0xFF000000u;
constexpr Argb kColourBits = 0x00FFFFFFu;

class Picture {
public:
    Picture() = default;
    // Every pixel `fill`. Null when a side is below 1 or there is no memory
    // for the pixels.
    Picture(int width, int height, Argb fill = 0);

    bool isNull() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    Argb *row(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    const Argb *row(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    Argb *pixels() { return m_pixels.data(); }
    const Argb *pixels() const { return m_pixels.data(); }
    Argb pixel(int x, int y) const { return row(y)[x]; }
    std::size_t pixelCount() const { return m_pixels.size(); }
    std::size_t byteCount() const { return m_pixels.size() * sizeof(Argb); }

    bool operator==(const Picture &other) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Argb> m_pixels;
};

// One bit a pixel, as icons store their masks: rows of whole bytes, the
// leftmost pixel in the most significant bit; a set bit is transparent.
class PictureMask {
public:
    PictureMask() = default;
    // All pixels opaque (every bit clear); null as Picture.
    PictureMask(int width, int height);

    bool isNull() const { return m_bits.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return (m_width + 7) / 8; }
    std::uint8_t *row(int y) { return m_bits.data() + std::size_t(y) * std::size_t(rowBytes()); }
    const std::uint8_t *row(int y) const { return m_bits.data() + std::size_t(y) * std::size_t(rowBytes()); }
    bool transparent(int x, int y) const { return (row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void setTransparent(int x, int y) { row(y)[x >> 3] |= std::uint8_t(0x80 >> (x & 7)); }
    std::size_t byteCount() const { return m_bits.size(); }

    bool operator==(const PictureMask &other) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};

// The resolution the tool's PNG and bitmap files have always carried: the
// class library's default of 100 dots an inch where no screen is known.
inline constexpr int kPictureDotsPerMeter = 3937;

// Alpha multiplied into the colour and back, rounded as the window's drawing
// rounds them, so that the tool and the window give the same pixels.
Argb Premultiplied(Argb pixel);
Argb Unpremultiplied(Argb premultiplied);

// `picture` (not premultiplied) smoothly scaled to `width` x `height`: an
// area average where a side shrinks, linear between neighbours where it
// grows, over the premultiplied pixels. Null for a null picture or size.
Picture ScaledSmoothly(const Picture &picture, int width, int height);
// Each pixel taken from the nearest source pixel, without blending: for
// bitmaps whose pixels must stay crisp.
Picture ScaledToNearest(const Picture &picture, int width, int height);
PictureMask ScaledToNearest(const PictureMask &mask, int width, int height);

// `source` (not premultiplied) composited over the opaque `canvas` with its
// top left corner at (x, y); the parts outside the canvas are left out.
void DrawOver(Picture &canvas, const Picture &source, int x, int y);
// `source` XORed onto `canvas` at (x, y), alpha left alone.
void XorOnto(Picture &canvas, const Picture &source, int x, int y);

// The picture the side of its longer side scaled to fit `side` (neither side
// below 1), keeping its proportions.
struct PictureSize {
    int width;
    int height;
};
PictureSize FittedSize(int width, int height, int side);
