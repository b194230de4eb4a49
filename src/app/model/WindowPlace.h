#pragma once
// Where the main window stands when the program starts: the place kept from
// the last run, fitted to the screens there are now. A place kept at another
// scale, on a screen that is gone or larger than this one, still gives a
// window that lies wholly on a screen, its frame and title bar included.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// The screen's area a window frame may take: `areas` are the screens'
// available areas, the primary first. The one the kept place overlaps most,
// or the primary where it overlaps none. Empty where there is no screen.
QRect ScreenAreaFor(const QRect &kept, const QList<QRect> &areas);

// The window's client area for the place `kept` (client area too) on the
// screen area `area`, its frame taking `frame` around the client area: no
// larger than the area allows, and moved in so that the frame lies inside.
// An empty `area` leaves the place as kept.
QRect FitWindowPlace(const QRect &kept, const QMargins &frame, const QRect &area);

// The smallest the window gets: its own `wanted` smallest size, or less
// where the screen area with the frame around it is smaller.
QSize FittingMinimumSize(const QSize &wanted, const QMargins &frame, const QRect &area);
