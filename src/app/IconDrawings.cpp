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

// An inverting icon is kept twice: as drawn and over the panel's colour.
qsizetype CostOf(const QPixmap &picture, const IconImage &inverting)
{
    return qMax<qsizetype>(1, qsizetype(picture.width()) * picture.height() * 4) * (inverting.inverts() ? 2 : 1);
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
    if (Kept *kept = m_cache.object(key(id, pixels))) {
        // An ask dropped to make room for newer ones is asked again once
        // the icon is drawn again.
        if (!kept->final)
            m_drawer.Ask(id, m_store.SourceOf(id), pixels);
        return shown(*kept, background);
    }
    const IconGraphic icon = m_store.Icon(id);
    const IconImage sized = Sized(icon.Drawing(), pixels);
    const QPixmap picture = PixmapOf(sized, devicePixelRatio);
    // The drawing held is the engine's own at the panel's size; any other
    // size of an extracted icon is drawn again from its file.
    const IconSource source = m_store.SourceOf(id);
    const bool sharper = !picture.isNull() && source.known() && pixels != icon.Width();
    const IconImage inverting = sized.inverts() ? sized : IconImage();
    auto *kept = new Kept{picture, !sharper, inverting, {}, {}};
    const QPixmap result = shown(*kept, background);
    m_cache.insert(key(id, pixels), kept, CostOf(picture, inverting));
    if (sharper)
        m_drawer.Ask(id, source, pixels);
    return result;
}

QPixmap IconDrawings::shown(Kept &kept, QColor background)
{
    if (!kept.inverting.inverts() || !background.isValid())
        return kept.picture;
    if (kept.over.isNull() || kept.overColor != background) {
        kept.over = Shown(kept.picture, kept.inverting, background);
        kept.overColor = background;
    }
    return kept.over;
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
        const IconImage inverting = sized.inverts() ? sized : IconImage();
        m_cache.insert(key(drawn.id, drawn.pixels), new Kept{picture, true, inverting, {}, {}},
                       CostOf(picture, inverting));
        changed = true;
    }
    if (changed && OnSharper)
        OnSharper();
}
