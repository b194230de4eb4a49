// Commands on single icons and on whole panels: selecting, the icon menu,
// removing, moving to the library (also by drag and drop), the view panel and
// the background colours.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"

#include "platform/qt/Dialogs.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// Sizes of the view panel's picture, by the item chosen.
constexpr int ViewSizes[] = {32, 24, 16, 64};

} // namespace

void MainWindow::IconMouseDown(IconPanelView *View, IconId Icon, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers,
                               QPoint globalPos)
{
    // The press makes its panel current, whatever the mouse did before: a
    // pen or a finger reaches an icon without passing over the background.
    IconPanel &panel = panelOf(View);
    switchCurrentPanel(&panel);
    if (&panel != &current() || !panel.Model.Holds(Icon))
        return;
    IconMouseMove(View, Icon);
    // Ctrl and Shift choose how the left button selects.
    Work.Press(panel.Model.Kind(), Icon, Button == Qt::LeftButton ? Modifiers : Qt::NoModifier);
    View->SetCursor(Icon);
    if (current().Model.HasIcons() && Button == Qt::RightButton) {
        openIconMenuOn(Icon, globalPos);
        return;
    }
    // A drag starts once the mouse has moved the desktop's drag distance
    // with the button held; only icons of the extracted panel move to the
    // library, icons of either go out to other programs.
    startIconDrag(View, Icon, globalPos);
}

void MainWindow::IconClicked(IconPanelView *View, IconId Icon)
{
    Work.Click(panelOf(View).Model.Kind(), Icon);
}

void MainWindow::PrepareIconMenu(bool onIcon)
{
    const Commands &c = m_commands;
    const bool hasIcons = current().Model.HasIcons();
    for (QAction *item : {c.view, c.removeIcon, c.copyToClipboard, c.saveAsIco, c.saveAsBmp, c.undo, c.redo,
                          c.iconCommandsEnd})
        item->setVisible(onIcon);
    // The history's items say what they would undo or redo.
    const QUndoStack &history = Work.History();
    c.undo->setEnabled(history.canUndo());
    c.redo->setEnabled(history.canRedo());
    c.undo->setStatusTip(history.canUndo() ? tr("Undo: %1").arg(history.undoText()) : c.undo->property(OwnHint).toString());
    c.redo->setStatusTip(history.canRedo() ? tr("Redo: %1").arg(history.redoText()) : c.redo->property(OwnHint).toString());
    c.moveToLibrary->setVisible(onIcon && isExtracted(&current()));

    // Where only the icon's 32 x 32 record is known, the commands that hand
    // it out offer no full-size form, and their hints say why.
    QString why;
    if (onIcon && !fullSizeSource(Work.PressedIcon()))
        why = Icons.SourceOf(Work.PressedIcon()).known()
                  ? tr("only at 32 x 32: its file changed since the icon was read")
                  : tr("only at 32 x 32: an icon read from a collection keeps no other size");
    for (QAction *item : {c.copyToClipboard, c.saveAsIco, c.saveAsBmp}) {
        const QString hint = item->property(OwnHint).toString();
        item->setStatusTip(why.isEmpty() ? hint : tr("%1 (%2)", "a menu item's hint and why it says more").arg(hint, why));
    }
    for (QAction *item : {c.addCollection, c.saveCollection, c.clearCollection})
        item->setVisible(hasIcons);
}

void MainWindow::RemoveIcon()
{
    Work.Remove(Work.ActedOn());
}

bool MainWindow::LibraryAcceptsDrag(const QObject *source) const
{
    // Only icons are dragged inside the program, and only those of the
    // extracted panel go to the library.
    return source && source == ExtractedView;
}

void MainWindow::LibraryDragDrop()
{
    if (!Icons.Holds(Work.PressedIcon()) || refuseWhileRunning(LibraryPanel))
        return;
    // Commands go back to acting on the extracted panel, as after every move.
    Work.SetCurrentPanel(PanelKind::Extracted);
    LibraryPanel.View->SetVertPosition(0);
    Work.MoveToLibrary(Work.ActedOn());
}

void MainWindow::MoveIconToLibrary()
{
    LibraryDragDrop();
}

void MainWindow::ViewIcon()
{
    m_viewedIcon = Icons.Holds(Work.PressedIcon()) ? Work.PressedIcon() : NoIcon;
    drawViewedIcon();
    ViewPanel->show();
}

void MainWindow::drawViewedIcon()
{
    // The picture has as many pixels as the view has device pixels, so that
    // the larger sizes and a screen of scale 2 show the icon's own image of
    // that size where its file has one.
    const qreal ratio = ViewImage->devicePixelRatioF();
    const int side = ViewImage->width();
    const int pixels = qMax(1, qRound(side * ratio));
    QImage canvas(pixels, pixels, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (Icons.Holds(m_viewedIcon)) {
        QPainter painter(&canvas);
        painter.drawPixmap(QRect(0, 0, pixels, pixels), Drawings.Drawing(m_viewedIcon, ratio, side, Qt::white));
    }
    ViewImage->SetCanvas(canvas);
}

void MainWindow::ViewSizeChosen()
{
    const QList<QAbstractButton *> items = ViewSizeGroup->findChildren<QAbstractButton *>();
    for (int i = 0; i < items.size() && i < int(std::size(ViewSizes)); ++i)
        if (items[i]->isChecked())
            ViewImage->resize(ViewSizes[i], ViewSizes[i]);
    drawViewedIcon();
}

void MainWindow::CloseViewPanel()
{
    ViewPanel->hide();
}

void MainWindow::ChooseBackgroundColor()
{
    const PanelKind kind = current().Model.Kind();
    BackgroundColorDialog->color = Work.Background(kind);
    if (BackgroundColorDialog->exec(this))
        Work.SetBackground(kind, BackgroundColorDialog->color);
}

void MainWindow::SetDefaultBackground()
{
    Work.SetBackground(current().Model.Kind(), DesktopColor());
}

void MainWindow::Undo()
{
    if (Work.History().canUndo() && !refuseWhileRunning(m_runs->Running(PanelKind::Library) ? LibraryPanel : ExtractedPanel))
        Work.History().undo();
}

void MainWindow::Redo()
{
    if (Work.History().canRedo() && !refuseWhileRunning(m_runs->Running(PanelKind::Library) ? LibraryPanel : ExtractedPanel))
        Work.History().redo();
}

// ---------------------------------------------------------------- keyboard

bool MainWindow::panelKey(IconPanel &panel, QKeyEvent *event)
{
    // Keys act on the panel that has the focus, whichever the mouse last
    // passed over.
    switchCurrentPanel(&panel);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    IconId cursor = panel.View->Cursor();
    if (!panel.Model.IsShown(cursor))
        cursor = panel.Model.IsShown(Work.PressedIcon()) ? Work.PressedIcon() : NoIcon;

    static const std::pair<int, CursorMove> moves[] = {
        {Qt::Key_Left, CursorMove::Left},         {Qt::Key_Right, CursorMove::Right},
        {Qt::Key_Up, CursorMove::Up},             {Qt::Key_Down, CursorMove::Down},
        {Qt::Key_PageUp, CursorMove::PageUp},     {Qt::Key_PageDown, CursorMove::PageDown},
        {Qt::Key_Home, CursorMove::First},        {Qt::Key_End, CursorMove::Last},
    };
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
        for (const auto &[key, move] : moves)
            if (event->key() == key) {
                moveCursor(panel, panel.Model.Step(cursor, move, panel.View->VisibleRows()),
                           modifiers == Qt::ShiftModifier);
                return true;
            }
    if (event->matches(QKeySequence::SelectAll)) {
        Work.Select(panel.Model.Kind(), panel.Model.ShownIcons());
        return true;
    }

    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openMenuAtCursor(panel);
        return true;
    }
    if (cursor == NoIcon)
        return false;
    Work.SetPressedIcon(cursor);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        ViewIcon();
        return true;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        // The cursor goes on to the next icon, as a list's does.
        IconId next = panel.Model.Step(cursor, CursorMove::Right, 1);
        if (next == cursor)
            next = panel.Model.Step(cursor, CursorMove::Left, 1);
        RemoveIcon();
        moveCursor(panel, next == cursor ? NoIcon : next);
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopyIconToClipboard();
        return true;
    }
    return false;
}

void MainWindow::moveCursor(IconPanel &panel, IconId icon, bool extend)
{
    panel.View->SetCursor(icon);
    if (icon == NoIcon)
        return;
    Work.MoveCursor(panel.Model.Kind(), icon, extend);
    panel.View->ScrollTo(icon);
    // The frame follows the cursor as it follows the mouse.
    IconMouseMove(panel.View, icon);
    panel.View->ShowFrame(true);
}

void MainWindow::selectInBand(IconPanel &panel, QRect contentRect)
{
    // The band selects every shown icon it touches, besides what was
    // selected before it with Ctrl.
    std::vector<IconId> selection = m_selectionBeforeBand;
    const int columns = panel.Model.Columns();
    for (int cell = 0; cell < panel.Model.CellCount(); ++cell) {
        const IconId shown = panel.Model.ShownIconInCell(cell);
        if (shown != NoIcon && QRect(CellPosition(cell, columns), QSize(CellSide, CellSide)).intersects(contentRect))
            selection.push_back(shown);
    }
    Work.Select(panel.Model.Kind(), selection);
}

void MainWindow::openMenuAtCursor(IconPanel &panel)
{
    switchCurrentPanel(&panel);
    const IconId cursor = panel.View->Cursor();
    QWidget *area = panel.View->viewport();
    if (!panel.Model.IsShown(cursor)) {
        IconMenu->exec(area->mapToGlobal(QPoint(GridGap, GridGap)));
        return;
    }
    openIconMenuOn(cursor, area->mapToGlobal(panel.View->IconRect(cursor).center()));
}

void MainWindow::openIconMenuOn(IconId icon, QPoint globalPos)
{
    Work.SetPressedIcon(icon);
    m_menuOnIcon = true;
    struct ClearFlag {
        bool &flag;
        ~ClearFlag() { flag = false; }
    } clear{m_menuOnIcon};
    IconMenu->exec(globalPos);
}
