#include "platform/qt/Keys.h"

#include <QKeyEvent>

QChar KeyCharOf(const QKeyEvent *event)
{
    if (!event)
        return QChar();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(u'\t');
    default: break;
    }
    const QString text = event->text();
    // Keys that type nothing come with no text, or (from synthetic events) a
    // single NUL; both mean no character.
    if (!text.isEmpty() && text.front() != QChar())
        return text.front();
    return QChar();
}
