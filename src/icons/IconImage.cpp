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
    // The sides are read once: QImage's accessors are calls into the library.
    const int width = argb.width();
    const int height = argb.height();
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *bits = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) < 128)
                setMonoBit(bits, x);
    }
    return mask;
}

} // namespace

IconImage::IconImage(const QImage &color, const QImage &mask)
{
    if (color.isNull())
        return;
    m_color = color.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull() || mask.size() != color.size()) {
        m_mask = maskFromAlpha(m_color);
        return;
    }
    const QImage given = mask.convertToFormat(QImage::Format_Mono);
    // Make sure a set bit means transparent whatever table the caller used.
    const bool oneIsWhite = given.colorCount() < 2 || qGray(given.color(1)) > qGray(given.color(0));
    m_mask = blankMask(m_color.size());
    const int width = m_color.width();
    const int height = m_color.height();
    for (int y = 0; y < height; ++y) {
        const uchar *in = given.constScanLine(y);
        uchar *out = m_mask.scanLine(y);
        auto *row = reinterpret_cast<QRgb *>(m_color.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (monoBit(in, x) == oneIsWhite) {
                row[x] = 0;
                setMonoBit(out, x);
            }
        }
    }
}

IconImage IconImage::scaled(QSize size) const
{
    if (isNull() || size == m_color.size())
        return *this;
    const QImage premultiplied = m_color.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return IconImage(premultiplied.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32));
}

void IconImage::draw(QPainter &painter, QPoint at) const
{
    if (!isNull())
        painter.drawImage(at, m_color);
}
