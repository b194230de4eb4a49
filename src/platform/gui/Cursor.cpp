/*
 * Keeps the screen cursor as one setting on top of Qt's stack of override cursors, which would
 * otherwise grow with each call.
 */
#include "platform/gui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetScreenCursor(ScreenCursorShape cursor)
{
    if (!qGuiApp)
        return;
    if (cursor == ScreenCursorShape::HourGlass) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    // Empties the whole stack, overrides set elsewhere included, so one call brings the default
    // back.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

ScreenCursorShape ScreenCursor()
{
    if (!qGuiApp)
        return ScreenCursorShape::Default;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor ? ScreenCursorShape::HourGlass : ScreenCursorShape::Default;
}
