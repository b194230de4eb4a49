#pragma once
// The pictures the window draws of its icons, made from the icon store when
// an icon first comes into view and kept for the icons seen last, within a
// bounded number of bytes: a panel of a hundred thousand icons keeps the
// drawings of a few screens, not of every icon it ever showed.
//
// Pictures are made at the screen's device pixels. An icon read from a
// collection is drawn from its record, scaled where the screen has more
// pixels; an extracted icon is drawn again by the engine from the image of
// its file nearest that size, on a thread of its own. Until that drawing
// comes the scaled one stands in, and OnSharper says when to draw again.

#include "app/model/IconStore.h"
#include "app/model/SourceDrawer.h"

#include <QCache>
#include <QObject>
#include <QPixmap>

#include <functional>

class IconDrawings {
public:
    explicit IconDrawings(const IconStore &store);

    // The side of a panel's icon in points.
    static constexpr int kPanelSide = 32;

    // Icon `id` drawn `side` points square for a screen of `devicePixelRatio`;
    // a null pixmap for an icon that cannot be drawn (the window reported it
    // when the icon came). Transparent where the icon is transparent; an icon that
    // inverts what lies below is drawn over `background` with those pixels
    // inverted when one is given, and has them transparent otherwise.
    QPixmap Drawing(IconId id, qreal devicePixelRatio, int side = kPanelSide, QColor background = QColor());
    void Clear() { m_cache.clear(); }

    // Called on the window's thread when sharper drawings came in.
    std::function<void()> OnSharper;

    // Bytes of drawings kept at most: about 2,000 icons at scale 1.
    static constexpr qsizetype kMostBytes = 8 << 20;

private:
    struct Kept {
        QPixmap picture;
        bool final;         // no sharper drawing is to come
        IconImage inverting; // the icon at the picture's size, only when it inverts
        // An inverting icon as last shown, over `overColor`: made once for a
        // colour, not at every paint of the panel.
        QPixmap over;
        QColor overColor;
    };
    // What the window shows of `kept` over `background`.
    static QPixmap shown(Kept &kept, QColor background);
    static quint64 key(IconId id, int pixels) { return (quint64(id) << 16) | quint64(pixels & 0xffff); }
    void takeSharper();

    const IconStore &m_store;
    QCache<quint64, Kept> m_cache;
    // Receives the drawing thread's calls; declared before the drawer so
    // that the thread has ended before it goes.
    QObject m_receiver;
    SourceDrawer m_drawer;
};
