#include "app/IconDrawings.h"

#include "icons/qt/PictureImage.h"

#include <QPainter>

namespace {

IconImage Sized(const IconImage &image, int pixels)
{
    return image.size() == QSize(pixels, pixels) ? image : image.scaled(QSize(pixels, pixels));
}

// `sized` composited over nothing, for a screen of `devicePixelRatio`:
// pixels that invert what lies below stay transparent.
QPixmap PixmapOf(const IconImage &sized, qreal devicePixelRatio)
{
    if (sized.isNull())
        return {};
    QImage drawn(sized.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), ImageOf(sized.color()));
    painter.end();
    drawn.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(drawn);
}

// What the window shows of a kept drawing over `background`.
QPixmap Shown(const QPixmap &picture, const IconImage &inverting, QColor background)
{
    if (!inverting.inverts() || !background.isValid())
        return picture;
    QImage over = DrawnOver(inverting, background);
    over.setDevicePixelRatio(picture.devicePixelRatio());
    return QPixmap::fromImage(over);
}

qsizetype CostOf(const QPixmap &picture)
{
    return qMax<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4);
}

} // namespace

IconDrawings::IconDrawings(const IconStore &store)
    : m_store(store), m_cache(kMostBytes), m_drawer([this] {
          QMetaObject::invokeMethod(&m_receiver, [this] { takeSharper(); }, Qt::QueuedConnection);
      })
{
}

QPixmap IconDrawings::Drawing(IconId id, qreal devicePixelRatio, int side, QColor background)
{
    const int pixels = qMax(1, qRound(side * devicePixelRatio));
    if (const Kept *kept = m_cache.object(key(id, pixels))) {
        // An ask dropped to make room for newer ones is asked again once
        // the icon is drawn again.
        if (!kept->final)
            m_drawer.Ask(id, m_store.SourceOf(id), pixels);
        return Shown(kept->picture, kept->inverting, background);
    }
    const IconGraphic icon = m_store.Icon(id);
    const IconImage sized = Sized(icon.Drawing(), pixels);
    const QPixmap picture = PixmapOf(sized, devicePixelRatio);
    // The drawing held is the engine's own at the panel's size; any other
    // size of an extracted icon is drawn again from its file.
    const IconSource source = m_store.SourceOf(id);
    const bool sharper = !picture.isNull() && source.known() && pixels != icon.Width();
    const IconImage inverting = sized.inverts() ? sized : IconImage();
    m_cache.insert(key(id, pixels), new Kept{picture, !sharper, inverting}, CostOf(picture));
    if (sharper)
        m_drawer.Ask(id, source, pixels);
    return Shown(picture, inverting, background);
}

void IconDrawings::takeSharper()
{
    bool changed = false;
    for (const SourceDrawer::Drawn &drawn : m_drawer.Take()) {
        // An icon gone from the window, or a drawing not in use any more
        // (the screen changed), is not kept.
        Kept *kept = m_cache.object(key(drawn.id, drawn.pixels));
        if (!kept || !m_store.Holds(drawn.id))
            continue;
        if (drawn.image.isNull()) {
            kept->final = true; // the scaled drawing stays
            continue;
        }
        const qreal ratio = kept->picture.devicePixelRatio();
        const IconImage sized = Sized(drawn.image, drawn.pixels);
        const QPixmap picture = PixmapOf(sized, ratio);
        m_cache.insert(key(drawn.id, drawn.pixels), new Kept{picture, true, sized.inverts() ? sized : IconImage()},
                       CostOf(picture));
        changed = true;
    }
    if (changed && OnSharper)
        OnSharper();
}
