#pragma once
// The small controls the main window is made of, with the behaviour the
// program relies on: panels with bevels, the raised highlight frame, scroll
// boxes that scroll only where the program tells them, flat speed buttons and
// the intra-program drag and drop of controls.

#include "platform/Colors.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>

#include <functional>

class QMenu;

// A control's hint: its tooltip and the text the hint line shows for it.
void SetHint(QWidget *control, const QString &hint);
// A caption as a label shows it: "&&" becomes "&", a single "&" marks the
// access key and is not shown.
QString StripAccelChars(const QString &caption);

using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button, QPoint At)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, QPoint At)>;
using TDragOverEvent = std::function<void(QObject *Sender, QObject *Source, QPoint At, bool &Accept)>;
using TDragDropEvent = std::function<void(QObject *Sender, QObject *Source, QPoint At)>;

// Drag and drop of controls inside the program: the dragged control is the
// source, targets decide by their OnDragOver whether they take it.
namespace ControlDrag {
// The control being dragged, or nullptr.
QObject *Source();
// Arms a drag of `source` that starts once the mouse has moved the desktop's
// drag distance from `pressedAt` (global) with the button held.
void Arm(QWidget *source, QPoint pressedAt);
// Called from the source's mouse-move: starts the armed drag when far enough.
void MouseMoved(QWidget *source, QPoint globalPos, Qt::MouseButtons buttons);
void Disarm();
// The control a press has armed, until the drag starts or the button is let go.
QWidget *Armed();
// Marks `source` as being dragged for the lifetime of a drag (QDrag::exec).
void Begin(QObject *source);
void End();
// Lets `target` take part as a drop target with the given handlers.
void MakeTarget(QWidget *target, TDragOverEvent over, TDragDropEvent drop);
// Makes `control` refuse every drop held over it, even where its parent is a
// target (icons and the frame inside the library panel).
void MakeRefusing(QWidget *control);

// Files dragged in from another program, a file manager most of all: while
// the drag is held over `target`, `wanted` tells from the names of its local
// files whether it would take them; after a drop, `take` gets those names.
// Such a drop is always a copy, so the program the files came from keeps
// them, and `take` runs after the drop has been answered, so that program
// is not held up by the work.
using TFilesWantedEvent = std::function<bool(QObject *Sender, const QStringList &Files)>;
using TFilesDropEvent = std::function<void(QObject *Sender, const QStringList &Files)>;
void TakeFiles(QWidget *target, TFilesWantedEvent wanted, TFilesDropEvent take);
} // namespace ControlDrag

class TPanel : public QFrame {
    Q_OBJECT
public:
    enum Bevel { Raised, LoweredInner };
    TPanel(QWidget *parent, const QString &name, QRect bounds, Bevel bevel = Raised, int borderWidth = 0);
};

// A raised frame drawn around a grid cell.
class TBevel : public QWidget {
    Q_OBJECT
public:
    TBevel(QWidget *parent, const QString &name, QRect bounds);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TScrollBox : public QScrollArea {
    Q_OBJECT
public:
    TScrollBox(QWidget *parent, const QString &name, QRect bounds);

    // The widget the icons stand on; children of a scroll box are children of it.
    QWidget *Content() const { return m_content; }
    bool IsParentOf(const QWidget *child) const { return child && child->parentWidget() == m_content; }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    int VertRange() const { return m_range; }
    void SetVertRange(int range);
    int VertPosition() const;
    // Clamped to the largest position the range allows.
    void SetVertPosition(int position);

    // Places `child` at `left`, `top` relative to the visible area.
    void PlaceChild(QWidget *child, int left, int top);

    TMouseMoveEvent OnMouseMove;
    QMenu *PopupMenu = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateContentSize();

    QWidget *m_content;
    TColor m_color = clBackground;
    int m_range = 0;
};

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(QWidget *parent, const QString &name, QRect bounds, const QPixmap &glyph, const QString &hint);
};
