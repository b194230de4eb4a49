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
void MakeTarget(QWidget *target, TDragOverEvent over, TDragDropEvent drop);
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
using TFilesWantedEvent = std::function<bool(QObject *Sender, const QStringList &Files)>;
using TFilesDropEvent = std::function<void(QObject *Sender, const QStringList &Files)>;
void TakeFiles(QWidget *target, TFilesWantedEvent wanted, TFilesDropEvent take);

// Icons dragged from another window of the program: the bytes of the drag's
// IconsMimeType, handed to `take` after the drop has been answered. A drag
// that carries them is taken for them, before any files it carries.
extern const QString IconsMimeType;
using TIconsDropEvent = std::function<void(QObject *Sender, const QByteArray &Icons)>;
void TakeIcons(QWidget *target, TIconsDropEvent take);
} // namespace ControlDrag

class TPanel : public QFrame {
    Q_OBJECT
public:
    enum Bevel { Raised, LoweredInner };
    TPanel(QWidget *parent, const QString &name, QRect bounds, Bevel bevel = Raised, int borderWidth = 0);
};

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(QWidget *parent, const QString &name, QRect bounds, const QIcon &glyph, const QString &hint);
};
