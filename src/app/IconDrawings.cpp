#include "app/IconDrawings.h"

#include <QPainter>

IconDrawings::IconDrawings(const IconStore &store) : m_store(store), m_cache(kMostBytes) {}

QPixmap IconDrawings::Drawing(IconId id, qreal devicePixelRatio)
{
    if (const Kept *kept = m_cache.object(id); kept && kept->devicePixelRatio == devicePixelRatio)
        return kept->picture;
    const TIcon icon = m_store.Icon(id);
    const IconImage image = icon.Drawing();
    QPixmap picture;
    if (!image.isNull()) {
        const QSize logical(icon.Width(), icon.Height());
        QImage drawn(logical * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(devicePixelRatio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        image.draw(painter, QPoint(0, 0));
        painter.end();
        picture = QPixmap::fromImage(drawn);
    }
    const qsizetype cost = qMax<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4);
    m_cache.insert(id, new Kept{picture, devicePixelRatio}, cost);
    return picture;
}
