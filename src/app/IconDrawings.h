#pragma once
// The pictures the icon panels draw, made from the icon store when an icon
// first comes into view and kept for the icons seen last, within a bounded
// number of bytes: a panel of a hundred thousand icons keeps the drawings
// of a few screens, not of every icon it ever showed.

#include "app/model/IconStore.h"

#include <QCache>
#include <QPixmap>

class IconDrawings {
public:
    explicit IconDrawings(const IconStore &store);

    // Icon `id` drawn at its own size for a screen of `devicePixelRatio`;
    // a null pixmap for an icon that cannot be drawn (the window reported
    // it when the icon came).
    QPixmap Drawing(IconId id, qreal devicePixelRatio);
    void Forget(IconId id) { m_cache.remove(id); }
    void Clear() { m_cache.clear(); }

    // Bytes of drawings kept at most: about 2,000 icons at scale 1.
    static constexpr qsizetype kMostBytes = 8 << 20;

private:
    struct Kept {
        QPixmap picture;
        qreal devicePixelRatio;
    };
    const IconStore &m_store;
    QCache<IconId, Kept> m_cache;
};
