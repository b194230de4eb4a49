// Extraction: the icons of the selected files come to the extracted panel,
// from collection files by their records and from every other file through
// the extraction engine, read by a run while the window goes on answering.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/PlainWords.h"
#include "filelist/FileListView.h"
#include "messages/MessageBoxes.h"
#include "platform/Paths.h"

void MainWindow::NewCollection()
{
    extractSelected(true);
}

void MainWindow::AddIcons()
{
    extractSelected(false);
}

void MainWindow::FileDoubleClicked()
{
    extractSelected(false);
}

void MainWindow::extractSelected(bool startAfresh)
{
    if (FileView->SelCount() == 0 || refuseWhileRunning(ExtractedPanel))
        return;
    extractInto(selectedPaths(), startAfresh);
}

void MainWindow::extractInto(const QStringList &paths, bool startAfresh)
{
    Work.SetCurrentPanel(PanelKind::Extracted);
    IconPanel &panel = ExtractedPanel;
    // Clearing and what the run reads are one step of the history.
    Work.BeginChange(startAfresh ? tr("New collection") : tr("Add icons"));
    if (startAfresh)
        ClearPanel();
    panel.View->SetVertPosition(0);
    if (!panel.Model.HasIcons())
        panel.Model.ResetGrid();
    startRun(panel, RunKind::Extract, paths, [this, &panel, startAfresh](const IconRun::Taken &end, int placed) {
        // A collection that cannot be opened or read ends the run with its
        // error; the icons placed before it stay within reach.
        if (end.error) {
            reportUndrawableIcons();
            RethrowRunError(end);
        }
        panel.View->ShowFrame(placed > 0);
        // Files that could not be read are not files without icons: where
        // nothing was found, the first of them is named with the reason.
        if (placed == 0 && !end.stopped && end.passedOver == 0 && end.firstUnreadable)
            RethrowReadingError(end.firstUnreadable, end.firstUnreadableFile);
        if (placed == 0 && !end.stopped)
            reportNoIcons(end);
        else if (placed > 0 && !startAfresh)
            panel.View->SetVertPosition(panel.View->VertRange());
        // Told once the new icons are in view.
        reportUndrawableIcons();
    });
}

void MainWindow::reportNoIcons(const IconRun::Taken &end)
{
    const QString text = tr("No icons found !");
    // Icons that were there but could not be drawn are named, so that a
    // damaged file is not taken for one without icons.
    if (end.passedOver == 0 || !end.firstPassedOver)
        Messages->ShowMsg(MessageKind::Information, text);
    else
        Messages->ShowMsg(MessageKind::Information,
                      text + QStringLiteral("\n\n") + UndrawableIconsText(end.passedOver, *end.firstPassedOver),
                      end.firstPassedOver->details);
}

QStringList MainWindow::selectedPaths() const
{
    QStringList paths;
    const QString folder = AddBackslash(FileView->Directory());
    if (FileView->SelCount() == 1) {
        paths << folder + FileView->Selected()->Name();
        return paths;
    }
    paths.reserve(FileView->SelCount());
    for (FileListItem *item = FileView->GetNextItem(nullptr, true); item; item = FileView->GetNextItem(item, true))
        paths << folder + item->Name();
    return paths;
}
