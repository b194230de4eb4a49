#pragma once
// The small controls the main window is made of, with the behaviour the
// program relies on: panels with bevels, flat speed buttons and the
// intra-program drag and drop of icons.

#include "platform/gui/Colors.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <functional>

class QMenu;
class QMimeData;

// A control's hint: its tooltip and the text the hint line shows for it.
void SetHint(QWidget *control, const QString &hint);
// A caption as a label shows it: "&&" becomes "&", a single "&" marks the
// access key and is not shown.
QString StripAccelChars(const QString &caption);

using DragOverHandler = std::function<void(QObject *Sender, QObject *Source, QPoint At, bool &Accept)>;
using DragDropHandler = std::function<void(QObject *Sender, QObject *Source, QPoint At)>;

// Drag and drop of controls inside the program: the dragged control is the
// source, targets decide by their OnDragOver whether they take it.
namespace ControlDrag {
// The control being dragged, or nullptr.
QObject *Source();
// Arms a drag of `source` that starts once the mouse has moved the desktop's
// drag distance from `pressedAt` (global) with the button held; `picture`
// follows the mouse (the source's own look when null). `data`, when given,
// makes what the drag offers other programs besides the control.
void Arm(QWidget *source, QPoint pressedAt, const QPixmap &picture = QPixmap(),
         std::function<QMimeData *()> data = {});
// Called from the source's mouse-move: starts the armed drag when far enough.
void MouseMoved(QWidget *source, QPoint globalPos, Qt::MouseButtons buttons);
void Disarm();
// The control a press has armed, until the drag starts or the button is let go.
QWidget *Armed();
// Marks `source` as being dragged for the lifetime of a drag (QDrag::exec).
void Begin(QObject *source);
void End();
// Lets `target` take part as a drop target with the given handlers.
void MakeTarget(QWidget *target, DragOverHandler over, DragDropHandler drop);
// Makes `control` refuse every drop held over it, even where its parent is a
// target.
void MakeRefusing(QWidget *control);
// Makes the target `target` refuse drops held over the points where
// `refuses` says so (the icons and the frame drawn inside the library panel).
void RefuseDropsWhere(QWidget *target, std::function<bool(QPoint at)> refuses);

// Files dragged in from another program, a file manager most of all: while
// the drag is held over `target`, `wanted` tells from the names of its local
// files whether it would take them; after a drop, `take` gets those names.
// Such a drop is always a copy, so the program the files came from keeps
// them, and `take` runs after the drop has been answered, so that program
// is not held up by the work.
using FilesWantedHandler = std::function<bool(QObject *Sender, const QStringList &Files)>;
using FilesDropHandler = std::function<void(QObject *Sender, const QStringList &Files)>;
void TakeFiles(QWidget *target, FilesWantedHandler wanted, FilesDropHandler take);

// Icons dragged from another window of the program: the bytes of the drag's
// IconsMimeType, handed to `take` after the drop has been answered. A drag
// that carries them is taken for them, before any files it carries.
extern const QString IconsMimeType;
using IconsDropHandler = std::function<void(const QByteArray &Icons)>;
void TakeIcons(QWidget *target, IconsDropHandler take);
} // namespace ControlDrag

// A panel at a fixed place, drawn raised (the window's columns and hint
// line) or lowered (the view panel).
//
// A panel shown over other controls of its parent (the view panel over the
// file browser) keeps them out of its area while it covers them: Qt draws a
// control that repaints on its own (a list on a change of the window's
// activation, after any dialog) over a control stacked above it, so the
// controls below are clipped to what the panel leaves of them.
class BevelPanel : public QFrame {
    Q_OBJECT
public:
    enum Bevel { Raised, LoweredInner };
    BevelPanel(QWidget *parent, const QString &name, QRect bounds, Bevel bevel = Raised, int borderWidth = 0);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepCoveredOut();

    // The controls below whose area this panel takes, clipped to the rest.
    QList<QPointer<QWidget>> m_clipped;
};

// A flat button that shows a glyph, with its hint as tooltip and status tip.
class GlyphButton : public QToolButton {
    Q_OBJECT
public:
    GlyphButton(QWidget *parent, const QString &name, QRect bounds, const QIcon &glyph, const QString &hint);
};
