#include "app/IconPanelView.h"

#include "app/IconDrawings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Every icon of the program is 32 x 32 in content positions, so the grid's
// cells are a fixed pitch apart and the cell under a point is worked out,
// not searched for; a zoom scales what is drawn.
constexpr int kIconSide = CellSide;
constexpr int kPitch = CellPitch;

} // namespace

IconPanelView::IconPanelView(QWidget *parent, const QString &name, QRect bounds, const PanelModel &model,
                             IconDrawings &drawings)
    : QAbstractScrollArea(parent), m_model(model), m_drawings(drawings)
{
    setObjectName(name);
    setGeometry(bounds);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setObjectName(name + QStringLiteral("Viewport"));
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(kPitch);
    SetColor(m_color);

    m_find = new QLineEdit(this);
    m_find->setObjectName(name + QStringLiteral("Find"));
    m_find->setClearButtonEnabled(true);
    m_find->hide();
    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (OnFindChanged)
            OnFindChanged(text);
    });
    updateScrollBar();
}

void IconPanelView::SetIconSide(int side)
{
    if (side == m_side || side <= 0)
        return;
    m_side = side;
    verticalScrollBar()->setSingleStep(drawn(kPitch));
    if (OnWidthChanged)
        OnWidthChanged(ColumnsThatFit());
    updateScrollBar();
}

QRect IconPanelView::drawn(QRect content) const
{
    return QRect(drawn(content.x()), drawn(content.y()), drawn(content.width()), drawn(content.height()));
}

QPoint IconPanelView::toContent(QPoint viewportPos) const
{
    return QPoint(viewportPos.x() * CellSide / m_side, (viewportPos.y() + VertPosition()) * CellSide / m_side);
}

void IconPanelView::ShowFind()
{
    if (!m_find->isVisible()) {
        const int height = m_find->sizeHint().height();
        setViewportMargins(0, height, 0, 0);
        const QRect area = contentsRect();
        m_find->setGeometry(area.left(), area.top(), area.width(), height);
        m_find->show();
        updateScrollBar();
    }
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

void IconPanelView::CloseFind()
{
    const bool hadFocus = m_find->hasFocus();
    m_find->clear();
    m_find->hide();
    setViewportMargins(0, 0, 0, 0);
    updateScrollBar();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

bool IconPanelView::FindShown() const
{
    return m_find->isVisible();
}

bool IconPanelView::eventFilter(QObject *watched, QEvent *event)
{
    // Escape ends the find; Enter and Down go on to the icons found.
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            CloseFind();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void IconPanelView::SetColor(const QColor &color)
{
    m_color = color;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, color);
    // A scroll area's viewport fills with the Base role, not with Window.
    palette.setColor(QPalette::Base, color);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void IconPanelView::SetVertRange(int range)
{
    m_range = qMax(0, range);
    updateScrollBar();
}

int IconPanelView::VertPosition() const
{
    return verticalScrollBar()->value();
}

void IconPanelView::SetVertPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

void IconPanelView::updateScrollBar()
{
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, qMax(0, drawn(m_range) - visible));
    viewport()->update();
}

void IconPanelView::MoveFrame(QPoint contentPos)
{
    if (contentPos == m_framePos)
        return;
    m_framePos = contentPos;
    if (m_frameShown)
        viewport()->update();
}

void IconPanelView::ShowFrame(bool shown)
{
    if (shown == m_frameShown)
        return;
    m_frameShown = shown;
    viewport()->update();
}

void IconPanelView::SetCursor(IconId icon)
{
    if (icon == m_cursor)
        return;
    m_cursor = icon;
    viewport()->update();
    if (icon != NoIcon && m_keyPressed && OnCursorMoved)
        OnCursorMoved(icon);
}

void IconPanelView::SetSelection(std::vector<IconId> icons)
{
    std::sort(icons.begin(), icons.end());
    if (icons == m_selection)
        return;
    m_selection = std::move(icons);
    viewport()->update();
}

bool IconPanelView::IsSelected(IconId icon) const
{
    return std::binary_search(m_selection.begin(), m_selection.end(), icon);
}

void IconPanelView::ScrollTo(IconId icon)
{
    const std::optional<QPoint> cell = m_model.CellOf(icon);
    if (!cell)
        return;
    const int top = drawn(cell->y() - GridGap);
    const int bottom = drawn(cell->y() + kIconSide + GridGap);
    if (top < VertPosition())
        SetVertPosition(top);
    else if (bottom > VertPosition() + viewport()->height())
        SetVertPosition(bottom - viewport()->height());
}

IconId IconPanelView::IconAt(QPoint viewportPos) const
{
    const qint64 cell = CellAt(toContent(viewportPos), m_model.Columns());
    return cell >= 0 && cell < m_model.CellCount() ? m_model.ShownIconInCell(int(cell)) : NoIcon;
}

QRect IconPanelView::IconRect(IconId icon) const
{
    const std::optional<QPoint> cell = m_model.CellOf(icon);
    if (!cell)
        return QRect();
    return drawn(QRect(*cell, QSize(kIconSide, kIconSide))).translated(0, -VertPosition());
}

bool IconPanelView::RefusesDropAt(QPoint viewportPos) const
{
    if (IconAt(viewportPos) != NoIcon)
        return true;
    return m_frameShown && QRect(m_framePos, QSize(kFrameSide, kFrameSide)).contains(toContent(viewportPos));
}

int IconPanelView::VisibleRows() const
{
    return qMax(1, viewport()->height() / drawn(kPitch));
}

void IconPanelView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int scrolled = VertPosition();
    const QRect exposed = event->rect().translated(0, scrolled); // drawn, scrolled to the top

    // The panel's own colour lies behind and between the icons; the
    // viewport's palette would give the style's base colour instead.
    painter.fillRect(event->rect(), m_color);

    // The frame lies behind the icons, as it always did.
    const QRect frame = drawn(QRect(m_framePos, QSize(kFrameSide, kFrameSide)));
    if (m_frameShown && frame.intersects(exposed))
        drawFrame(painter, frame.translated(0, -scrolled));

    const int firstRow = qMax(0, (exposed.top() * CellSide / m_side - GridGap) / kPitch);
    const int lastRow = qMax(0, (exposed.bottom() * CellSide / m_side + 1) / kPitch);
    const qreal ratio = viewport()->devicePixelRatioF();
    const int columns = m_model.Columns();
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qint64 cell = row * columns + column;
            if (cell >= m_model.CellCount())
                break;
            const IconId icon = m_model.ShownIconInCell(int(cell));
            if (icon == NoIcon)
                continue;
            const QPixmap picture = m_drawings.Drawing(icon, ratio, m_side, m_color);
            const QRect place = IconRect(icon);
            // A selected icon stands on the selection colour, two pixels
            // round it, and is tinted with it.
            const bool selected = IsSelected(icon);
            const QColor highlight = palette().color(QPalette::Highlight);
            if (selected)
                painter.fillRect(place.adjusted(-2, -2, 2, 2), highlight);
            if (!picture.isNull())
                painter.drawPixmap(place.topLeft(), picture);
            if (selected) {
                QColor tint = highlight;
                tint.setAlpha(80);
                painter.fillRect(place, tint);
            }
        }
    }

    // The focus shows around the cursor's icon, or around the whole area
    // while there is no cursor.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(viewport());
        const bool onIcon = m_cursor != NoIcon && m_model.IsShown(m_cursor);
        option.rect = onIcon ? IconRect(m_cursor).adjusted(-2, -2, 2, 2) : viewport()->rect().adjusted(1, 1, -2, -2);
        option.backgroundColor = m_color;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, viewport());
    }
}

void IconPanelView::drawFrame(QPainter &painter, QRect frame) const
{
    // A raised frame: light outer edge over a dark inner one, two lines wide.
    const QRect r = frame.adjusted(0, 0, -1, -1);
    const QColor light(255, 255, 255), dark(128, 128, 128);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    painter.setPen(dark);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(light);
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

int IconPanelView::ColumnsThatFit() const
{
    // The scroll bar's room is kept whether it shows or not, so that the
    // rows do not change width when it comes and goes.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A window smaller than its first size (a small screen at a large
    // scale) gets fewer columns rather than icons under the scroll bar.
    return ColumnsForWidth((contentsRect().width() - scrollBar) * CellSide / m_side);
}

void IconPanelView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_find->isVisible())
        m_find->setGeometry(contentsRect().left(), contentsRect().top(), contentsRect().width(), m_find->height());
    if (event->size().width() != event->oldSize().width() && OnWidthChanged)
        OnWidthChanged(ColumnsThatFit());
    updateScrollBar();
}

void IconPanelView::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool IconPanelView::viewportEvent(QEvent *event)
{
    // Context menus are answered here, not by the scroll area's default.
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::Leave && OnMouseLeave)
        OnMouseLeave();
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const IconId icon = IconAt(help->pos());
        const QString text = icon != NoIcon && IconTooltip ? IconTooltip(icon) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), IconRect(icon));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void IconPanelView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_bandOrigin && (event->buttons() & Qt::LeftButton)) {
        const QRect band = QRect(*m_bandOrigin, toContent(at)).normalized();
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(drawn(band).translated(0, -VertPosition()));
        m_band->show();
        if (OnRubberBand)
            OnRubberBand(band);
        event->accept();
        return;
    }
    if (m_clickedIcon != NoIcon && (at - m_clickedAt).manhattanLength() >= QApplication::startDragDistance())
        m_clickedIcon = NoIcon;
    ControlDrag::MouseMoved(this, event->globalPosition().toPoint(), event->buttons());
    const IconId icon = IconAt(at);
    if (icon != NoIcon) {
        if (OnIconMouseMove)
            OnIconMouseMove(icon);
    } else if (OnBackgroundMouseMove) {
        OnBackgroundMouseMove(at);
    }
    event->accept();
}

void IconPanelView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const IconId icon = IconAt(event->position().toPoint());
    // A right press on an icon opens the icon menu itself; the context menu
    // request the same press raises afterwards must not open a second one,
    // over a cell the command may have emptied meanwhile.
    m_pressOpenedMenu = icon != NoIcon && event->button() == Qt::RightButton;
    const bool plainLeft = event->button() == Qt::LeftButton
                           && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == 0;
    m_clickedIcon = plainLeft ? icon : NoIcon;
    m_clickedAt = event->position().toPoint();
    if (icon != NoIcon && OnIconMouseDown)
        OnIconMouseDown(icon, event->button(), event->modifiers(), event->globalPosition().toPoint());
    // A left press on the background begins a rubber band.
    if (icon == NoIcon && event->button() == Qt::LeftButton) {
        m_bandOrigin = toContent(event->position().toPoint());
        if (OnBackgroundMouseDown)
            OnBackgroundMouseDown(event->modifiers());
    }
    event->accept();
}

void IconPanelView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click on an icon of a selection selects that icon alone once the
    // button is let go: pressed, the selection stays whole for a drag.
    const IconId clicked = std::exchange(m_clickedIcon, NoIcon);
    if (clicked != NoIcon && event->button() == Qt::LeftButton && OnIconClicked)
        OnIconClicked(clicked);
    ControlDrag::Disarm();
    m_bandOrigin.reset();
    if (m_band)
        m_band->hide();
    event->accept();
}

void IconPanelView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (OnKeyboardMenu)
            OnKeyboardMenu();
        return;
    }
    // A right press on an icon opened the icon menu from its press already.
    // Mouse context menus come from the viewport, in its coordinates.
    if (std::exchange(m_pressOpenedMenu, false) || IconAt(event->pos()) != NoIcon)
        return;
    if (PopupMenu)
        PopupMenu->exec(event->globalPos());
}

void IconPanelView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta != 0 && OnZoom)
        OnZoom(delta > 0 ? 1 : -1);
}

void IconPanelView::keyPressEvent(QKeyEvent *event)
{
    // Escape ends a find from the icons as from its field.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FindShown()) {
        CloseFind();
        event->accept();
        return;
    }
    const QScopedValueRollback pressed(m_keyPressed, true);
    if (OnKey && OnKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void IconPanelView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (OnFocusIn)
        OnFocusIn();
}

void IconPanelView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
