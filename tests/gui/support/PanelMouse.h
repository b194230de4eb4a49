#pragma once
// The mouse on an icon panel, as a user moves, presses and drags it: events
// sent to the panel's viewport at the cells where the view draws the icons.
//
// A move with no button held is sent as the window system would deliver it.
// QTest::mouseMove without a button only sets the cursor's position; the
// offscreen platform turns that into a move only over an exposed window, and
// a move to where the cursor already stands is dropped, so a panel chosen by
// a move stays unchosen once a command has made the other panel current.

#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "support/FakeServices.h"

#include <QDrag>
#include <QMenu>
#include <QtTest>

#include <functional>

namespace PanelMouse {

// The middle of `icon` as the view draws it, scrolled into view first as a
// user would before pressing it.
inline QPoint iconPoint(IconPanelView *view, IconId icon)
{
    view->ScrollTo(icon);
    return view->IconRect(icon).center();
}

// A point of the panel's background: no icon under it.
inline QPoint backgroundPoint(IconPanelView *view)
{
    const QRect area = view->viewport()->rect();
    for (int y = area.bottom() - 1; y > area.top(); y -= 3)
        for (int x = area.right() - 1; x > area.left(); x -= 3)
            if (view->IconAt(QPoint(x, y)) == NoIcon)
                return QPoint(x, y);
    return area.bottomRight();
}

inline void press(IconPanelView *view, IconId icon, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(view->viewport(), button, modifiers, iconPoint(view, icon));
}

// Pressed and let go where it was pressed.
inline void click(IconPanelView *view, IconId icon, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = iconPoint(view, icon);
    QTest::mousePress(view->viewport(), Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, modifiers, at);
}

// A click on the panel's background, which makes the panel current.
inline void clickBackground(IconPanelView *view)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, backgroundPoint(view));
}

// The mouse moved, no button held, to `at` in the viewport.
inline void hover(IconPanelView *view, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

inline void hover(IconPanelView *view, IconId icon)
{
    hover(view, iconPoint(view, icon));
}

// A drag of `icon` (with the selection it belongs to) as the mouse makes
// it: pressed, then moved the desktop's drag distance with the button held.
// While the drag is held, `held` runs: there the test holds the drag over
// targets and drops what it carries where a user would let go of it. True
// when the drag started.
inline bool drag(IconPanelView *view, IconId icon, const std::function<void(QDrag &drag)> &held)
{
    FakeDrag &drags = FakeServices::current().drag;
    const qsizetype before = drags.requests.size();
    drags.whileOpen = [&](QDrag &drag) {
        held(drag);
        return Qt::CopyAction;
    };
    QWidget *area = view->viewport();
    const QPoint at = iconPoint(view, icon);
    const QPoint away = at + QPoint(QApplication::startDragDistance() + 2, 0);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(area, away);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, away);
    drags.whileOpen = nullptr;
    return drags.requests.size() == before + 1;
}

// The panel of `window` that holds `icon`.
inline IconPanelView *viewOf(MainWindow &window, IconId icon)
{
    return window.workspace().Panel(PanelKind::Library).Holds(icon) ? window.controls().LibraryView
                                                                     : window.controls().ExtractedView;
}

// A click on `icon`, on the panel that holds it: the icon the commands act on.
inline void click(MainWindow &window, IconId icon)
{
    click(viewOf(window, icon), icon);
}

// The icon menu's items as a right click shows them (texts, "-" for a
// separator): pressed on `icon`, or asked for on the panel's background when
// `icon` is NoIcon. The menu is closed again.
inline QStringList menuItems(MainWindow &window, IconPanelView *view, IconId icon = NoIcon)
{
    QMenu *menu = window.controls().IconMenu;
    QStringList shown;
    const QMetaObject::Connection seen = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        QTimer::singleShot(0, menu, [&] {
            for (const QAction *item : menu->actions())
                if (item->isVisible())
                    shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
            menu->close();
        });
    });
    if (icon != NoIcon) {
        press(view, icon, Qt::RightButton);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, view->IconRect(icon).center());
    } else {
        const QPoint at = backgroundPoint(view);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
    }
    QObject::disconnect(seen);
    return shown;
}

} // namespace PanelMouse
