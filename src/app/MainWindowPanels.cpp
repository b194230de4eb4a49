// The icon panels: placing icons on the grid, captions and scroll ranges,
// clearing, the current panel and its highlight frame.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/PlainWords.h"
#include "platform/qt/Application.h"

#include <QLabel>

#include <algorithm>

void MainWindow::showCaption(const IconPanel &panel)
{
    panel.Caption->setText(panel.Model.Caption());
    panel.Caption->adjustSize();
    panel.View->SetVertRange(panel.Model.ScrollRange());
}

void MainWindow::reportUndrawableIcons()
{
    std::optional<UndrawableIcon> first;
    const int count = m_runs->TakeUndrawable(first);
    if (count == 0 || !first)
        return;
    PictaroApplication::handleException(UndrawableIconsError(count, *first));
}

void MainWindow::forgetIcons(const std::vector<IconId> &icons)
{
    if (std::binary_search(icons.begin(), icons.end(), m_viewedIcon))
        m_viewedIcon = NoIcon;
    // The drawings of the other icons in view are soon made again.
    Drawings.Clear();
}

void MainWindow::ClearPanel()
{
    // Hidden icons go too; icons moved to the other panel are no longer
    // this panel's and stay. The view follows the workspace (panelChanged).
    Work.Clear(current().Model.Kind());
    ResetFrame();
}

void MainWindow::panelChanged(IconPanel &panel)
{
    showCaption(panel);
    if (!panel.Model.HasIcons()) {
        panel.View->SetCursor(NoIcon);
        panel.View->SetVertPosition(0);
        panel.View->ShowFrame(false);
    } else if (!panel.Model.Holds(panel.View->Cursor())) {
        panel.View->SetCursor(NoIcon);
    }
    panel.View->IconsChanged();
}

void MainWindow::ResetFrame()
{
    current().View->MoveFrame(QPoint(FrameHome, FrameHome));
}

void MainWindow::switchCurrentPanel(IconPanel *panel)
{
    // Until the first activation binds the panels there is nothing to switch.
    if (panel == &current() || m_activateAttached)
        return;
    Work.SetCurrentPanel(panel->Model.Kind());
    panel->View->ShowFrame(panel->Model.HasIcons());
}

void MainWindow::setPanelColumns(IconPanel &panel, int columns)
{
    if (columns == panel.Model.Columns())
        return;
    const QPoint framed = panel.View->FramePos() + QPoint(FrameMargin, FrameMargin);
    const qint64 framedCell = CellAt(framed, panel.Model.Columns());
    panel.Model.SetColumns(columns);
    if (framedCell >= 0)
        panel.View->MoveFrame(CellPosition(int(framedCell), columns) - QPoint(FrameMargin, FrameMargin));
    panel.View->SetVertRange(panel.Model.ScrollRange());
    panel.View->IconsChanged();
}

void MainWindow::IconMouseMove(IconPanelView *View, IconId Icon)
{
    if (View != current().View || !current().Model.Holds(Icon))
        return;
    const QPoint cell = *current().Model.CellOf(Icon);
    View->MoveFrame(cell - QPoint(FrameMargin, FrameMargin));
}

void MainWindow::ClearCollection()
{
    if (refuseWhileRunning(current()) || (&current() == &LibraryPanel && !LibraryMayBeLost()))
        return;
    ClearPanel();
}
