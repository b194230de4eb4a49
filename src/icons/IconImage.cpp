#include "icons/IconImage.h"

#include <QPainter>

namespace {

// Format_Mono stores eight pixels a byte, the leftmost in the most significant bit.
inline bool monoBit(const uchar *row, int x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void setMonoBit(uchar *row, int x)
{
    row[x >> 3] |= uchar(0x80 >> (x & 7));
}

QImage blankMask(QSize size)
{
    QImage mask(size, QImage::Format_Mono);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    mask.fill(0);
    return mask;
}

QImage maskFromAlpha(const QImage &argb)
{
    QImage mask = blankMask(argb.size());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *bits = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) < 128)
                setMonoBit(bits, x);
    }
    return mask;
}

// `inversion` kept where `mask` is transparent, as RGB32; null when no pixel
// is left that changes what lies below.
QImage invertingWhereTransparent(const QImage &inversion, const QImage &mask)
{
    if (inversion.isNull() || inversion.size() != mask.size())
        return {};
    QImage kept = inversion.convertToFormat(QImage::Format_RGB32);
    bool any = false;
    for (int y = 0; y < kept.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(kept.scanLine(y));
        const uchar *bits = mask.constScanLine(y);
        for (int x = 0; x < kept.width(); ++x) {
            if (!monoBit(bits, x) || (row[x] & 0xFFFFFFu) == 0)
                row[x] = 0xFF000000u;
            else
                any = true;
        }
    }
    return any ? kept : QImage();
}

} // namespace

IconImage::IconImage(const QImage &color, const QImage &mask, const QImage &inversion)
{
    if (color.isNull())
        return;
    m_color = color.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull() || mask.size() != color.size()) {
        m_mask = maskFromAlpha(m_color);
        m_inversion = invertingWhereTransparent(inversion, m_mask);
        return;
    }
    const QImage given = mask.convertToFormat(QImage::Format_Mono);
    // Make sure a set bit means transparent whatever table the caller used.
    const bool oneIsWhite = given.colorCount() < 2 || qGray(given.color(1)) > qGray(given.color(0));
    m_mask = blankMask(m_color.size());
    for (int y = 0; y < m_color.height(); ++y) {
        const uchar *in = given.constScanLine(y);
        uchar *out = m_mask.scanLine(y);
        auto *row = reinterpret_cast<QRgb *>(m_color.scanLine(y));
        for (int x = 0; x < m_color.width(); ++x) {
            if (monoBit(in, x) == oneIsWhite) {
                row[x] = 0;
                setMonoBit(out, x);
            }
        }
    }
    m_inversion = invertingWhereTransparent(inversion, m_mask);
}

IconImage IconImage::scaled(QSize size) const
{
    if (isNull() || size == m_color.size())
        return *this;
    const QImage premultiplied = m_color.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage colour = premultiplied.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    // A pixel either inverts or it does not: no blending between neighbours.
    const QImage inversion = inverts()
        ? m_inversion.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        : QImage();
    return IconImage(colour, QImage(), inversion);
}

void IconImage::draw(QPainter &painter, QPoint at) const
{
    if (isNull())
        return;
    painter.drawImage(at, m_color);
    if (!inverts())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(at, m_inversion);
    painter.restore();
}

QImage IconImage::drawnOver(QColor background) const
{
    if (isNull())
        return {};
    QImage canvas(m_color.size(), QImage::Format_RGB32);
    canvas.fill(background.rgb());
    QPainter painter(&canvas);
    draw(painter, QPoint(0, 0));
    return canvas;
}
