#include "icons/IconImage.h"

#include <QPainter>

namespace {

QImage maskFromAlpha(const QImage &argb)
{
    QImage mask(argb.size(), QImage::Format_Mono);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            mask.setPixel(x, y, qAlpha(row[x]) < 128 ? 1 : 0);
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
    m_mask = mask.convertToFormat(QImage::Format_Mono);
    // Make sure index 1 means transparent whatever table the caller used.
    const bool oneIsWhite = qGray(m_mask.color(1)) > qGray(m_mask.color(0));
    for (int y = 0; y < m_color.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(m_color.scanLine(y));
        for (int x = 0; x < m_color.width(); ++x) {
            const bool transparent = (m_mask.pixelIndex(x, y) == 1) == oneIsWhite;
            if (transparent)
                row[x] = 0;
        }
    }
    if (!oneIsWhite)
        m_mask.invertPixels();
    m_mask.setColorCount(2);
    m_mask.setColor(0, qRgb(0, 0, 0));
    m_mask.setColor(1, qRgb(255, 255, 255));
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
