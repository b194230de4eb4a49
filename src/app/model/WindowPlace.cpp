#include "app/model/WindowPlace.h"

#include <algorithm>

namespace {

qint64 OverlapOf(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// What the client area may take of `area` once the frame is around it.
QSize RoomInside(const QMargins &frame, const QRect &area)
{
    return area.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
}

} // namespace

QRect ScreenAreaFor(const QRect &kept, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return QRect();
    const auto most = std::max_element(areas.begin(), areas.end(), [&](const QRect &a, const QRect &b) {
        return OverlapOf(kept, a) < OverlapOf(kept, b);
    });
    return OverlapOf(kept, *most) > 0 ? *most : areas.front();
}

QRect FitWindowPlace(const QRect &kept, const QMargins &frame, const QRect &area)
{
    if (area.isEmpty())
        return kept;
    const QSize room = RoomInside(frame, area);
    QRect place(kept.topLeft(), kept.size().boundedTo(room));
    // The frame's top left corner first keeps the right and bottom edges in,
    // then the left and top, which win where both cannot hold.
    const QRect inner = area.marginsRemoved(frame);
    place.moveLeft(std::min(place.left(), inner.left() + room.width() - place.width()));
    place.moveTop(std::min(place.top(), inner.top() + room.height() - place.height()));
    place.moveLeft(std::max(place.left(), inner.left()));
    place.moveTop(std::max(place.top(), inner.top()));
    return place;
}

QSize FittingMinimumSize(const QSize &wanted, const QMargins &frame, const QRect &area)
{
    if (area.isEmpty())
        return wanted;
    return wanted.boundedTo(RoomInside(frame, area));
}
