#pragma once
// Reduction of a full-colour icon to a 16-entry colour table, as the icon
// record stores it. The table is chosen per icon: the colours that keep the
// icon closest to its own picture, measured in the Oklab colour space, where
// equal distances look about equally different.

#include "icons/IconImage.h"

#include <array>
#include <cstdint>
#include <vector>

// A colour in Oklab: lightness L (0 black to 1 white) and the two opponent
// axes a (green-red) and b (blue-yellow).
struct Oklab {
    float L = 0, a = 0, b = 0;
};

Oklab ToOklab(Argb srgb);            // alpha is ignored
Argb FromOklab(const Oklab &colour); // opaque, clamped to the sRGB gamut

// Euclidean distance in Oklab; times 100 it is the usual colour-difference
// figure, about 1 for a difference just visible side by side.
float OklabDistance(const Oklab &x, const Oklab &y);

struct Reduced16 {
    std::array<Argb, 16> table{};        // opaque colours; unused entries black
    std::vector<std::uint8_t> indices;   // one per pixel, rows top first
    int width = 0;
    int height = 0;

    std::uint8_t at(int x, int y) const { return indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Chooses the table from the icon's opaque pixels (its mask decides), for
// the least mean distance between each pixel and its entry: the colours are
// split by variance (twice, counting a colour's pixels fully, and once
// whatever their number), each split refined by
// weighted k-means and then by k-medians, whose centres minimise the
// distances themselves rather than their squares, then improved by moving
// one entry at a time to one of the worst-served colours, the move that
// lowers the error most as priced exactly, while one does;
// each entry is stored as the 8-bit colour nearest its centre that serves
// its colours best, and the better of the two tables is kept. Every opaque
// pixel takes its nearest entry. Transparent
// pixels take a black entry, so that the colour under a transparent pixel
// leaves the screen unchanged wherever the record is drawn by its masks.
// Inverting pixels (IconImage::inversion) count like opaque ones and take
// the nearest entry that is not black, so that the record, drawn by its
// masks, still inverts there. An icon of 16 colours or fewer (15 when it has
// transparent pixels) is kept exactly. The result depends on nothing but
// the image.
Reduced16 ReduceTo16Colours(const IconImage &icon);
