#include "app/Controls.h"

#include "platform/FileNames.h"
#include "platform/qt/Services.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <utility>

void SetHint(QWidget *control, const QString &hint)
{
    control->setToolTip(StripAccelChars(hint));
    control->setStatusTip(hint);
}

QString StripAccelChars(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// ---------------------------------------------------------------- drag and drop

namespace {

const QString ControlMimeType = QStringLiteral("application/x-pictaro-control");
const char *const RefusesDrops = "pictaroRefusesDrops";

struct DragState {
    QPointer<QWidget> armed;
    QPoint pressedAt;
    QPixmap picture;
    std::function<QMimeData *()> data;
    QPointer<QObject> source;
};

DragState &dragState()
{
    static DragState state;
    return state;
}

// The local files a drag from another program carries, named as the
// program keeps names.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (std::optional<QString> name = FileNameOfUrl(url))
            files << *name;
    return files;
}

const QString DropTargetName = QStringLiteral("pictaroDropTarget");

// Whether the drop target filter of `widget` refuses drops at `at`.
bool refusedByFilter(QWidget *widget, QPoint at);

// The drop handling of one target: the program's own control drags, files
// from outside, or both.
class DropTargetFilter : public QObject {
public:
    explicit DropTargetFilter(QWidget *target) : QObject(target) { setObjectName(DropTargetName); }

    static DropTargetFilter &of(QWidget *target)
    {
        auto *filter = static_cast<DropTargetFilter *>(
            target->findChild<QObject *>(DropTargetName, Qt::FindDirectChildrenOnly));
        if (!filter) {
            filter = new DropTargetFilter(target);
            target->setAcceptDrops(true);
            target->installEventFilter(filter);
        }
        return *filter;
    }

    DragOverHandler over;
    DragDropHandler drop;
    std::function<bool(QPoint at)> refusesAt;
    ControlDrag::FilesWantedHandler filesWanted;
    ControlDrag::IconsDropHandler takeIcons;

    // A drag held over a refusing control, or over a refusing place drawn
    // inside one, reaches the targets behind it too; each turns it down
    // when such a control or place lies under the point.
    static bool refusedAt(QWidget *target, QPoint at)
    {
        QWidget *under = target->childAt(at);
        for (; under && under != target; under = under->parentWidget())
            if (under->property(RefusesDrops).toBool() || refusedByFilter(under, under->mapFrom(target, at)))
                return true;
        return refusedByFilter(target, at);
    }
    ControlDrag::FilesDropHandler takeFiles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!ControlDrag::Source()) {
                // The answer holds for the whole drag, wherever it is held:
                // the names are read once, not on every move of the mouse.
                if (event->type() == QEvent::DragEnter) {
                    m_iconsWanted = takeIcons && drag->mimeData()->hasFormat(ControlDrag::IconsMimeType)
                                    && (drag->possibleActions() & Qt::CopyAction);
                    m_filesAnswer = m_iconsWanted ? FilesAnswer() : answerFiles(watched, drag);
                }
                if (m_iconsWanted || m_filesAnswer.wanted) {
                    drag->setDropAction(Qt::CopyAction);
                    drag->accept();
                } else {
                    drag->ignore();
                }
                return true;
            }
            // Inside the program a dropped icon always moves, whatever the
            // drag offers other programs.
            if (acceptsControl(watched, drag)) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            m_filesAnswer = {};
            m_iconsWanted = false;
            return false;
        case QEvent::Drop: {
            auto *dropped = static_cast<QDropEvent *>(event);
            if (!ControlDrag::Source() && std::exchange(m_iconsWanted, false)) {
                dropped->setDropAction(Qt::CopyAction);
                dropped->accept();
                QTimer::singleShot(0, watched, [take = takeIcons,
                                                icons = dropped->mimeData()->data(ControlDrag::IconsMimeType)] {
                    take(icons);
                });
                return true;
            }
            if (!ControlDrag::Source()) {
                const FilesAnswer answer = std::exchange(m_filesAnswer, {});
                if (!answer.wanted) {
                    dropped->ignore();
                    return true;
                }
                dropped->setDropAction(Qt::CopyAction);
                dropped->accept();
                QTimer::singleShot(0, watched, [take = takeFiles, watched, files = answer.files] {
                    take(watched, files);
                });
                return true;
            }
            if (!acceptsControl(watched, dropped)) {
                dropped->ignore();
                return true;
            }
            dropped->setDropAction(Qt::MoveAction);
            dropped->accept();
            if (drop)
                drop(watched, ControlDrag::Source(), dropped->position().toPoint());
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool acceptsControl(QObject *watched, const QDropEvent *event) const
    {
        bool accept = false;
        const QPoint at = event->position().toPoint();
        if (over && !refusedAt(static_cast<QWidget *>(watched), at))
            over(watched, ControlDrag::Source(), at, accept);
        return accept;
    }

    struct FilesAnswer {
        bool wanted = false;
        QStringList files;
    };

    FilesAnswer answerFiles(QObject *watched, const QDropEvent *event) const
    {
        // A drag that could only move the files would have them deleted
        // where they came from once taken: such a drag is refused.
        if (!filesWanted || !takeFiles || !(event->possibleActions() & Qt::CopyAction))
            return {};
        FilesAnswer answer;
        answer.files = droppedFiles(event->mimeData());
        answer.wanted = !answer.files.isEmpty() && filesWanted(watched, answer.files);
        return answer;
    }

    // What the drag of files now held over the target carries, and whether
    // the target takes it; from its entering to its leaving or drop.
    FilesAnswer m_filesAnswer;
    // The drag held over the target carries icons of another window.
    bool m_iconsWanted = false;
};

bool refusedByFilter(QWidget *widget, QPoint at)
{
    const auto *filter = static_cast<const DropTargetFilter *>(
        widget->findChild<QObject *>(DropTargetName, Qt::FindDirectChildrenOnly));
    return filter && filter->refusesAt && filter->refusesAt(at);
}

} // namespace

namespace ControlDrag {

const QString IconsMimeType = QStringLiteral("application/x-pictaro-icons");

QObject *Source() { return dragState().source; }

void Arm(QWidget *source, QPoint pressedAt, const QPixmap &picture, std::function<QMimeData *()> data)
{
    dragState().armed = source;
    dragState().pressedAt = pressedAt;
    dragState().picture = picture;
    dragState().data = std::move(data);
}

void Disarm() { dragState().armed = nullptr; }

QWidget *Armed() { return dragState().armed; }

void Begin(QObject *source) { dragState().source = source; }

void End() { dragState().source = nullptr; }

void MouseMoved(QWidget *source, QPoint globalPos, Qt::MouseButtons buttons)
{
    DragState &state = dragState();
    if (state.armed != source)
        return;
    if (!(buttons & Qt::LeftButton)) {
        Disarm();
        return;
    }
    if ((globalPos - state.pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    Disarm();
    Begin(source);
    const QPointer<QDrag> drag = new QDrag(source);
    const std::function<QMimeData *()> makeData = std::exchange(state.data, {});
    QMimeData *data = makeData ? makeData() : new QMimeData;
    data->setData(ControlMimeType, QByteArray());
    drag->setMimeData(data);
    const QPixmap picture = state.picture.isNull() ? source->grab() : state.picture;
    drag->setPixmap(picture);
    const QSizeF shown = picture.deviceIndependentSize();
    drag->setHotSpot(QPoint(int(shown.width() / 2), int(shown.height() / 2)));
    // Other programs copy what they take: a file manager the icon files, an
    // image editor the picture, another window the icons.
    if (makeData)
        Services::drag().exec(*drag, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    else
        Services::drag().exec(*drag, Qt::MoveAction, Qt::IgnoreAction);
    // Qt lets the drag go once it ends; one that never reached Qt goes too.
    if (drag)
        drag->deleteLater();
    End();
}

void MakeTarget(QWidget *target, DragOverHandler over, DragDropHandler drop)
{
    DropTargetFilter &filter = DropTargetFilter::of(target);
    filter.over = std::move(over);
    filter.drop = std::move(drop);
}

void TakeFiles(QWidget *target, FilesWantedHandler wanted, FilesDropHandler take)
{
    DropTargetFilter &filter = DropTargetFilter::of(target);
    filter.filesWanted = std::move(wanted);
    filter.takeFiles = std::move(take);
}

void TakeIcons(QWidget *target, IconsDropHandler take)
{
    DropTargetFilter::of(target).takeIcons = std::move(take);
}

void MakeRefusing(QWidget *control)
{
    control->setProperty(RefusesDrops, true);
}

void RefuseDropsWhere(QWidget *target, std::function<bool(QPoint at)> refuses)
{
    DropTargetFilter::of(target).refusesAt = std::move(refuses);
}

} // namespace ControlDrag

// ---------------------------------------------------------------- panels

BevelPanel::BevelPanel(QWidget *parent, const QString &name, QRect bounds, Bevel bevel, int borderWidth)
    : QFrame(parent)
{
    setObjectName(name);
    setGeometry(bounds);
    // A panel is opaque: the view panel lies over the file browser, which
    // must not show through it.
    setAutoFillBackground(true);
    if (bevel == Raised) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    }
}

bool BevelPanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        keepCoveredOut();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

bool BevelPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A control below that moves or grows (the window made larger) is
    // clipped anew.
    if (watched != this && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        keepCoveredOut();
    return QFrame::eventFilter(watched, event);
}

void BevelPanel::keepCoveredOut()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect covered = isVisible() ? geometry() : QRect();
    QList<QPointer<QWidget>> clipped;
    for (QObject *child : parent->children()) {
        if (child == this)
            break; // only what lies below
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        const QRect place = control->geometry();
        if (covered.intersects(place)) {
            control->setMask(QRegion(control->rect()) - QRegion(covered.translated(-place.topLeft())));
            clipped.append(control);
        }
    }
    for (const QPointer<QWidget> &control : std::as_const(m_clipped)) {
        if (control && !clipped.contains(control)) {
            control->clearMask();
            control->removeEventFilter(this);
        }
    }
    for (const QPointer<QWidget> &control : std::as_const(clipped))
        control->installEventFilter(this);
    m_clipped = clipped;
}

// ---------------------------------------------------------------- speed button

GlyphButton::GlyphButton(QWidget *parent, const QString &name, QRect bounds, const QIcon &glyph,
                           const QString &hint)
    : QToolButton(parent)
{
    setObjectName(name);
    setGeometry(bounds);
    setAutoRaise(true);
    setIcon(glyph);
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::NoFocus);
    SetHint(this, hint);
}
