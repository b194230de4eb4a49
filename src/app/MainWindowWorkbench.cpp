// The panels as a workbench: icons dragged out to file managers, image
// editors and other windows of the program (and taken from those), what an
// icon holds shown as the mouse rests on it, the find over a panel and the
// zoom of both panels.

#include "app/MainWindow.h"

#include "app/IconDragData.h"
#include "app/IconPanelView.h"
#include "app/model/IconDetails.h"
#include "icons/IconExtractor.h"
#include "platform/qt/Application.h"

#include <QAction>
#include <QApplication>
#include <QStatusTipEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>
#include <iterator>

namespace {

// The hint line follows status tips, as the mouse passing over a control
// announces them.
void announceHint(const QString &hint)
{
    QStatusTipEvent tip(hint);
    QCoreApplication::sendEvent(qApp, &tip);
}

} // namespace

void MainWindow::createWorkbench()
{
    m_detailsReader = std::make_unique<IconExtractor>();
    const auto action = [this](const QString &name, QList<QKeySequence> keys, auto handler) {
        auto *item = new QAction(this);
        item->setObjectName(name);
        item->setShortcuts(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        connect(item, &QAction::triggered, this, CatchingExceptions(handler));
        addAction(item);
        return item;
    };
    FindAction = action(QStringLiteral("FindAction"), {QKeySequence::Find}, [this] { FindInPanel(); });
    ZoomInAction = action(QStringLiteral("ZoomInAction"),
                          {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                          [this] { ZoomIcons(1); });
    ZoomOutAction = action(QStringLiteral("ZoomOutAction"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                           [this] { ZoomIcons(-1); });
    ActualSizeAction = action(QStringLiteral("ActualSizeAction"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                              [this] { SetIconSide(IconPanelView::kIconSides[0]); });
    bindWorkbench(ExtractedPanel);
    bindWorkbench(LibraryPanel);
}

void MainWindow::bindWorkbench(IconPanel &panel)
{
    IconPanelView *view = panel.View;
    IconPanel *state = &panel;
    const PanelKind kind = panel.Model.Kind();
    view->OnZoom = CatchingExceptions([this](int steps) { ZoomIcons(steps); });
    view->OnFindChanged = CatchingExceptions([this, state, kind](const QString &text) {
        Work.SetFilter(kind, text);
        // The icons found stand from the top: the view and the frame go there.
        state->View->SetVertPosition(0);
        state->View->MoveFrame(QPoint(FrameHome, FrameHome));
    });
    SetHint(view->FindField(), tr("Find: shows only the icons whose file or resource name holds the text; "
                                  "Escape shows all again"));
    view->FindField()->setPlaceholderText(tr("Find in file and resource names"));
    view->IconTooltip = [this](IconId icon) {
        QString text;
        CatchingExceptions([&] { text = IconDetailsLines(icon); })();
        return text;
    };
    // The hint line tells what the icon under the mouse holds, besides what
    // a move over an icon did before.
    const auto onIcon = view->OnIconMouseMove;
    view->OnIconMouseMove = CatchingExceptions([this, state, onIcon](IconId icon) {
        if (onIcon)
            onIcon(icon);
        showIconDetails(*state, icon, false);
    });
    const auto onBackground = view->OnBackgroundMouseMove;
    const auto leaveIcon = [this] {
        if (std::exchange(m_detailsHintShown, false))
            announceHint(QString());
    };
    view->OnBackgroundMouseMove = CatchingExceptions([onBackground, leaveIcon](QPoint at) {
        if (onBackground)
            onBackground(at);
        leaveIcon();
    });
    view->OnMouseLeave = leaveIcon;
    view->OnCursorMoved = CatchingExceptions([this, state](IconId icon) { showIconDetails(*state, icon, true); });

    // Icons from another window of the program join the panel they are
    // dropped on, wherever on it.
    const auto take = CatchingExceptions([this, state](const QByteArray &icons) {
        whenIdle(*state, [this, state, icons] { DropIcons(*state, icons); });
    });
    for (QWidget *target : {view->parentWidget(), static_cast<QWidget *>(view), view->viewport()})
        ControlDrag::TakeIcons(target, take);
}

void MainWindow::unbindWorkbench()
{
    for (IconPanelView *view : {ExtractedView, LibraryView}) {
        view->OnZoom = nullptr;
        view->OnFindChanged = nullptr;
        view->IconTooltip = nullptr;
        view->OnCursorMoved = nullptr;
        view->OnMouseLeave = nullptr;
    }
}

// ---------------------------------------------------------------- find

void MainWindow::FindInPanel()
{
    current().View->ShowFind();
}

// ---------------------------------------------------------------- zoom

void MainWindow::SetIconSide(int side)
{
    const auto &sides = IconPanelView::kIconSides;
    if (std::find(std::begin(sides), std::end(sides), side) == std::end(sides))
        side = sides[0];
    m_iconSide = side;
    for (IconPanel *panel : {&ExtractedPanel, &LibraryPanel}) {
        panel->View->SetIconSide(side);
        if (panel->Model.Holds(panel->View->Cursor()))
            panel->View->ScrollTo(panel->View->Cursor());
    }
}

void MainWindow::ZoomIcons(int steps)
{
    const auto &sides = IconPanelView::kIconSides;
    const auto at = std::find(std::begin(sides), std::end(sides), m_iconSide);
    const int now = at == std::end(sides) ? 0 : int(at - std::begin(sides));
    SetIconSide(sides[std::clamp(now + steps, 0, int(std::size(sides)) - 1)]);
}

// ---------------------------------------------------------------- what an icon holds

QString MainWindow::IconDetailsLine(IconId icon)
{
    if (!Icons.Holds(icon))
        return {};
    return DescribeIcon(*m_detailsReader, Icons.SourceOf(icon), Icons.Icon(icon)).Line();
}

QString MainWindow::IconDetailsLines(IconId icon)
{
    if (!Icons.Holds(icon))
        return {};
    return DescribeIcon(*m_detailsReader, Icons.SourceOf(icon), Icons.Icon(icon)).Lines();
}

void MainWindow::showIconDetails(IconPanel &panel, IconId icon, bool tooltip)
{
    if (!panel.Model.IsShown(icon))
        return;
    // The mouse moving over one icon tells it once.
    if (tooltip || !m_detailsHintShown || icon != m_detailsHintIcon)
        announceHint(IconDetailsLine(icon));
    m_detailsHintShown = true;
    m_detailsHintIcon = icon;
    if (tooltip) {
        QWidget *area = panel.View->viewport();
        const QRect place = panel.View->IconRect(icon);
        QToolTip::showText(area->mapToGlobal(place.bottomLeft() + QPoint(0, 4)), IconDetailsLines(icon), area, place);
    }
}

// ---------------------------------------------------------------- drag and drop

void MainWindow::startIconDrag(IconPanelView *view, IconId icon, QPoint pressedAt)
{
    // The pressed icon's picture follows the mouse as the panel draws it,
    // pixels that invert what lies below included; several icons show up
    // to three of them and their count.
    const std::vector<IconId> icons = Work.ActedOn();
    const auto drawing = [&](IconId id) {
        return Drawings.Drawing(id, view->devicePixelRatioF(), m_iconSide, view->Color());
    };
    std::vector<QPixmap> pictures{drawing(icon)};
    for (auto other = icons.begin(); other != icons.end() && pictures.size() < 3; ++other)
        if (*other != icon)
            pictures.push_back(drawing(*other));
    ControlDrag::Arm(view, pressedAt, DragPicture(pictures, std::max<std::size_t>(icons.size(), 1)),
                     [this, icons, icon] { return IconDragDataFor(icons, icon); });
}

QMimeData *MainWindow::IconDragDataFor(const std::vector<IconId> &icons, IconId pictured)
{
    std::vector<DraggedIcon> dragged;
    std::size_t picture = 0;
    for (IconId id : icons) {
        if (!Icons.Holds(id))
            continue;
        if (id == pictured)
            picture = dragged.size();
        dragged.push_back(DraggedIcon{Icons.Icon(id), Icons.SourceOf(id)});
    }
    // The files of the last drag go: a drop takes them at once, or never.
    auto folder = std::make_shared<QTemporaryDir>();
    m_dragFolder = folder->isValid() ? folder : nullptr;
    return new IconDragData(std::move(dragged), picture, m_dragFolder);
}

void MainWindow::DropIcons(IconPanel &panel, const QByteArray &icons)
{
    const std::vector<DraggedIcon> dropped = DecodeDraggedIcons(icons);
    if (dropped.empty())
        return;
    const PanelKind kind = panel.Model.Kind();
    Work.BeginChange(tr("Add dropped icons"));
    for (const DraggedIcon &icon : dropped) {
        if (!Icons.Fits(m_runs->Limits(), IconStore::CostOf(icon.icon)))
            break;
        Work.Place(kind, icon.icon, icon.source);
    }
    Work.ShowCount(kind);
    Work.EndChange();
    panel.View->IconsChanged();
}
