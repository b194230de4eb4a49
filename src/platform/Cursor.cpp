/*
 * Maps the program's cursor value onto Qt's application-wide override cursor, which is the only
 * state kept, so reading the cursor back asks Qt.
 */
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetScreenCursor(TCursor cursor)
{
    if (!qGuiApp)
        return;
    if (cursor == crHourGlass) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    // Override cursors form a stack, so one restore could merely uncover another.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

TCursor ScreenCursor()
{
    if (!qGuiApp)
        return crDefault;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor ? crHourGlass : crDefault;
}
