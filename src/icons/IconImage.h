#pragma once
// A drawable icon: a colour image with alpha and its 1-bit mask. It is what the
// extraction engine hands out and what an icon graphic draws; drawing
// composites it over what lies below at its own size.
//
// A bitmap icon drawn by its masks may also invert what lies below: where the
// mask says transparent but the colour is not black, the platform draws the
// screen XOR that colour (white over black, black over white; the inverse of
// the colour over white, the colour itself over black). Those pixels are
// transparent in the colour image and kept in a layer of their own, which
// exists only for the few icons that have any.

#include <QColor>
#include <QImage>
#include <QPoint>

class QPainter;

class IconImage {
public:
    IconImage() = default;
    // `color` in any format; `mask` of the same size, 1 bit per pixel, where a
    // set bit (white) is transparent. A null mask is derived from the alpha
    // (below half: transparent). The colour keeps its alpha, but pixels the
    // mask marks transparent are made fully transparent. `inversion`, of the
    // same size, holds the colour each pixel XORs onto what lies below (black:
    // none); it counts only where the mask is transparent.
    IconImage(const QImage &color, const QImage &mask = QImage(), const QImage &inversion = QImage());

    bool isNull() const { return m_color.isNull(); }
    QSize size() const { return m_color.size(); }
    int width() const { return m_color.width(); }
    int height() const { return m_color.height(); }

    // ARGB32 (not premultiplied). Inverting pixels are transparent here, as
    // in every picture that cannot invert (PNG, the file list's icons).
    const QImage &color() const { return m_color; }
    // Format_Mono, colour 0 black = opaque, 1 white = transparent.
    const QImage &mask() const { return m_mask; }
    // RGB32: the colour XORed onto what lies below at each pixel, black where
    // the pixel does not invert; null when no pixel does.
    const QImage &inversion() const { return m_inversion; }
    bool inverts() const { return !m_inversion.isNull(); }

    // The image smoothly scaled to `size` (mask rebuilt from the scaled alpha;
    // inverting pixels follow the nearest source pixel where the scaled
    // picture stays transparent).
    IconImage scaled(QSize size) const;

    // Composites the colour over what the painter's device holds, then XORs
    // the inverting pixels into it. The inversion needs a painter on an
    // image (as drawnOver() uses) and is meaningful only over opaque pixels.
    void draw(QPainter &painter, QPoint at) const;

    // The icon as the platform draws it over a plain `background`, at its own
    // size: opaque, inverting pixels included.
    QImage drawnOver(QColor background) const;

private:
    QImage m_color;
    QImage m_mask;
    QImage m_inversion;
};
