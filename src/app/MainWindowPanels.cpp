// The icon panels: placing icons on the grid, captions and scroll ranges,
// clearing, the current panel and its highlight frame.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "platform/qt/Application.h"

#include <QLabel>

#include <algorithm>

void TForm1::PlaceIcon(IconId Icon)
{
    TPanelState &panel = *CurrentPanel;
    // An icon belongs to one panel: the one it came from lets it go.
    (isExtracted(&panel) ? LibraryPanel : ExtractedPanel).Model.Release(Icon);
    panel.Model.Place(Icon, QSize(StandardIconSize, StandardIconSize));
    ExtractedPanel.View->IconsChanged();
    LibraryPanel.View->IconsChanged();
}

IconId TForm1::AppendIcon(const TIcon &Icon, const IconSource &Source)
{
    const IconId id = Icons.Add(Icon, Source);
    CurrentPanel->Model.Place(id, QSize(Icon.Width(), Icon.Height()));
    CurrentPanel->View->IconsChanged();
    return id;
}

void TForm1::UpdatePanelCaption(int Count)
{
    CurrentPanel->Model.UpdateCaption(Count, StandardIconSize);
    showCaption(*CurrentPanel);
}

void TForm1::showCaption(const TPanelState &panel)
{
    panel.Caption->setText(panel.Model.Caption());
    panel.Caption->adjustSize();
    panel.View->SetVertRange(panel.Model.ScrollRange());
}

void TForm1::noteUndrawableIcon(const QString &reason)
{
    if (m_undrawableIcons++ == 0)
        m_firstUndrawableReason = reason;
}

void TForm1::reportUndrawableIcons()
{
    if (m_undrawableIcons == 0)
        return;
    const QString text = m_undrawableIcons == 1
                             ? tr("Icon image is not valid: %1").arg(m_firstUndrawableReason)
                             : tr("Icon image is not valid: %1 icons cannot be drawn; the first: %2")
                                   .arg(m_undrawableIcons)
                                   .arg(m_firstUndrawableReason);
    m_undrawableIcons = 0;
    m_firstUndrawableReason.clear();
    if (TApplication *application = Application())
        application->HandleException(this, EInvalidGraphic(text));
}

void TForm1::forgetIcons(const std::vector<IconId> &icons)
{
    if (std::binary_search(icons.begin(), icons.end(), SelectedIcon))
        SelectedIcon = NoIcon;
    Icons.Remove(icons);
    // The drawings of the other panel's icons in view are soon made again.
    Drawings.Clear();
}

void TForm1::ClearPanel()
{
    TPanelState &panel = *CurrentPanel;
    if (panel.Model.HasIcons()) {
        // Hidden icons go too; icons moved to the other panel are no longer
        // this panel's and stay.
        forgetIcons(panel.Model.Clear());
        panel.View->SetCursor(NoIcon);
        panel.View->SetVertPosition(0);
        showCaption(panel);
        panel.View->ShowFrame(false);
        if (!isExtracted(&panel))
            setWindowTitle(Application()->Title);
        panel.View->IconsChanged();
    }
    ResetFrame();
}

void TForm1::ResetFrame()
{
    CurrentPanel->View->MoveFrame(QPoint(FrameHome, FrameHome));
}

void TForm1::switchCurrentPanel(TPanelState *panel)
{
    // Until the first activation binds the panels there is nothing to switch.
    if (CurrentPanel == panel || m_activateAttached)
        return;
    CurrentPanel = panel;
    panel->View->ShowFrame(panel->Model.HasIcons());
}

void TForm1::setPanelColumns(TPanelState &panel, int columns)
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

void TForm1::ScrollBox1MouseMove(QObject *, QPoint)
{
    switchCurrentPanel(&ExtractedPanel);
}

void TForm1::ScrollBox2MouseMove(QObject *, QPoint)
{
    switchCurrentPanel(&LibraryPanel);
}

void TForm1::Image1MouseMove(IconPanelView *View, IconId Icon)
{
    if (View != CurrentPanel->View || !CurrentPanel->Model.Holds(Icon))
        return;
    const QPoint cell = *CurrentPanel->Model.CellOf(Icon);
    View->MoveFrame(cell - QPoint(FrameMargin, FrameMargin));
}

void TForm1::Clearlibrary1Click(QObject *)
{
    if (refuseWhileRunning(*CurrentPanel))
        return;
    ClearPanel();
}
