#pragma once
// A drawable icon: a colour picture with alpha and its 1-bit mask. It is what
// the extraction engine hands out and what an icon graphic draws; drawing
// composites it over what lies below at its own size.
//
// A bitmap icon drawn by its masks may also invert what lies below: where the
// mask says transparent but the colour is not black, the platform draws the
// screen XOR that colour (white over black, black over white; the inverse of
// the colour over white, the colour itself over black). Those pixels are
// transparent in the colour picture and kept in a layer of their own, which
// exists only for the few icons that have any.

#include "icons/Picture.h"

#include <QSize>

#include <memory>

class IconImage {
public:
    IconImage() = default;
    // `color` not premultiplied; `mask` of the same size, where a set bit is
    // transparent. A null mask is derived from the alpha (below half:
    // transparent). The colour keeps its alpha, but pixels the mask marks
    // transparent are made fully transparent. `inversion`, of the same size,
    // holds the colour each pixel XORs onto what lies below (black: none); it
    // counts only where the mask is transparent. The pictures are taken over,
    // not copied: a decoder hands its own. An icon never changes once made,
    // so its copies share the pictures.
    explicit IconImage(Picture color, PictureMask mask = {}, Picture inversion = {});

    bool isNull() const { return !m_parts; }
    QSize size() const { return QSize(width(), height()); }
    int width() const { return color().width(); }
    int height() const { return color().height(); }

    // Inverting pixels are transparent here, as in every picture that cannot
    // invert (PNG, the file list's icons).
    const Picture &color() const { return parts().color; }
    const PictureMask &mask() const { return parts().mask; }
    // Opaque: the colour XORed onto what lies below at each pixel, black
    // where the pixel does not invert; null when no pixel does.
    const Picture &inversion() const { return parts().inversion; }
    bool inverts() const { return !inversion().isNull(); }

    // The image smoothly scaled to `size` (mask rebuilt from the scaled alpha;
    // inverting pixels follow the nearest source pixel where the scaled
    // picture stays transparent).
    IconImage scaled(QSize size) const;

    // Composites the colour over the opaque `canvas` at (x, y), then XORs the
    // inverting pixels into it.
    void drawOnto(Picture &canvas, int x, int y) const;

    // The icon as the platform draws it over a plain opaque `background`, at
    // its own size, inverting pixels included.
    Picture drawnOver(Argb background) const;

    // The bytes its pictures hold.
    std::size_t byteCount() const
    {
        return color().byteCount() + mask().byteCount() + inversion().byteCount();
    }

private:
    struct Parts {
        Picture color;
        PictureMask mask;
        Picture inversion;
    };
    const Parts &parts() const;

    std::shared_ptr<const Parts> m_parts; // null: no icon
};
