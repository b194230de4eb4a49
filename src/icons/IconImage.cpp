/*
 * Settles an icon's colour, mask and inversion pictures once, in the constructor, so that they
 * agree pixel for pixel and can then be shared read-only between copies. Scaling goes back through
 * that constructor, while drawing only reads the settled pictures.
 */
#include "icons/IconImage.h"

namespace {

// Alpha 127 is marked transparent, 128 is not.
PictureMask maskFromAlpha(const Picture &argb)
{
    PictureMask mask(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const Argb *row = argb.row(y);
        for (int x = 0; x < argb.width(); ++x)
            if (AlphaOf(row[x]) < 128)
                mask.setTransparent(x, y);
    }
    return mask;
}

// `inversion` kept where `mask` is transparent, opaque; null when no pixel
// is left that changes what lies below.
Picture invertingWhereTransparent(Picture inversion, const PictureMask &mask)
{
    if (inversion.isNull() || inversion.width() != mask.width() || inversion.height() != mask.height())
        return {};
    bool any = false;
    for (int y = 0; y < inversion.height(); ++y) {
        Argb *row = inversion.row(y);
        for (int x = 0; x < inversion.width(); ++x) {
            // XOR with black changes nothing, so such a pixel does not count as inverting.
            if (!mask.transparent(x, y) || (row[x] & kColourBits) == 0) {
                row[x] = kOpaqueAlpha;
            } else {
                row[x] |= kOpaqueAlpha;
                any = true;
            }
        }
    }
    return any ? inversion : Picture();
}

} // namespace

IconImage::IconImage(Picture color, PictureMask mask, Picture inversion)
{
    if (color.isNull())
        return;
    auto parts = std::make_shared<Parts>();
    Picture &colour = parts->color = std::move(color);
    if (mask.isNull() || mask.width() != colour.width() || mask.height() != colour.height()) {
        // Here faint pixels keep their partial alpha in the colour picture; only a supplied mask
        // clears them.
        parts->mask = maskFromAlpha(colour);
    } else {
        parts->mask = std::move(mask);
        for (int y = 0; y < colour.height(); ++y) {
            Argb *row = colour.row(y);
            const std::uint8_t *bits = parts->mask.row(y);
            // The leftmost pixel is the high bit: x = 10 tests byte 1, shifted right by 5.
            for (int x = 0; x < colour.width(); ++x)
                if ((bits[x >> 3] >> (7 - (x & 7))) & 1)
                    row[x] = 0;
        }
    }
    // Needs the final mask, which may just have been derived from the alpha.
    parts->inversion = invertingWhereTransparent(std::move(inversion), parts->mask);
    m_parts = std::move(parts);
}

const IconImage::Parts &IconImage::parts() const
{
    // Gives a null icon's accessors null pictures to refer to.
    static const Parts none;
    return m_parts ? *m_parts : none;
}

IconImage IconImage::scaled(QSize size) const
{
    if (isNull() || size == this->size())
        return *this;
    Picture colour = ScaledSmoothly(color(), size.width(), size.height());
    // A pixel either inverts or it does not: no blending between neighbours.
    Picture inverting = inverts() ? ScaledToNearest(inversion(), size.width(), size.height()) : Picture();
    return IconImage(std::move(colour), PictureMask(), std::move(inverting));
}

void IconImage::drawOnto(Picture &canvas, int x, int y) const
{
    if (isNull())
        return;
    // Colour goes first: inverting pixels are transparent in it, so the XOR still meets the
    // canvas's own pixels.
    DrawOver(canvas, color(), x, y);
    if (inverts())
        XorOnto(canvas, inversion(), x, y);
}

Picture IconImage::drawnOver(Argb background) const
{
    if (isNull())
        return {};
    // drawOnto expects an opaque canvas, so the background's alpha is forced to full.
    Picture canvas(width(), height(), background | kOpaqueAlpha);
    drawOnto(canvas, 0, 0);
    return canvas;
}
