#pragma once
// A drawable icon: a colour image with alpha and its 1-bit mask. It is what the
// extraction engine hands out and what an icon graphic draws; drawing
// composites it over what lies below at its own size.

#include <QImage>
#include <QPoint>

class QPainter;

class IconImage {
public:
    IconImage() = default;
    // `color` in any format; `mask` of the same size, 1 bit per pixel, where a
    // set bit (white) is transparent. A null mask is derived from the alpha
    // (below half: transparent). The colour keeps its alpha, but pixels the
    // mask marks transparent are made fully transparent.
    IconImage(const QImage &color, const QImage &mask = QImage());

    bool isNull() const { return m_color.isNull(); }
    QSize size() const { return m_color.size(); }
    int width() const { return m_color.width(); }
    int height() const { return m_color.height(); }

    // ARGB32 (not premultiplied).
    const QImage &color() const { return m_color; }
    // Format_Mono, colour 0 black = opaque, 1 white = transparent.
    const QImage &mask() const { return m_mask; }

    // The image smoothly scaled to `size` (mask rebuilt from the scaled alpha).
    IconImage scaled(QSize size) const;

    void draw(QPainter &painter, QPoint at) const;

private:
    QImage m_color;
    QImage m_mask;
};
