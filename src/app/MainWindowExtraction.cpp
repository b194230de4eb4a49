// Extraction: the icons of the selected files come to the extracted panel,
// from collection files by their records and from every other file through
// the extraction engine, read by a run while the window goes on answering.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/PlainWords.h"
#include "filebox/FileBox.h"
#include "msg32/Msg.h"
#include "platform/Paths.h"

void TForm1::New1Click(QObject *)
{
    extractSelected(true);
}

void TForm1::Add1Click(QObject *)
{
    extractSelected(false);
}

void TForm1::FileBox1DblClick(QObject *)
{
    extractSelected(false);
}

void TForm1::extractSelected(bool startAfresh)
{
    if (FileBox1->SelCount() == 0 || refuseWhileRunning(ExtractedPanel))
        return;
    extractInto(selectedPaths(), startAfresh);
}

void TForm1::extractInto(const QStringList &paths, bool startAfresh)
{
    CurrentPanel = &ExtractedPanel;
    TPanelState &panel = ExtractedPanel;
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
        if (placed == 0 && !end.stopped)
            reportNoIcons(end);
        else if (placed > 0 && !startAfresh)
            panel.View->SetVertPosition(panel.View->VertRange());
        // Told once the new icons are in view.
        reportUndrawableIcons();
    });
}

void TForm1::reportNoIcons(const IconRun::Taken &end)
{
    const QString text = tr("No icons found !");
    // Icons that were there but could not be drawn are named, so that a
    // damaged file is not taken for one without icons.
    if (end.passedOver == 0 || !end.firstPassedOver)
        Msg1->ShowMsg(mbInformation, text);
    else
        Msg1->ShowMsg(mbInformation,
                      text + QStringLiteral("\n\n") + UndrawableIconsText(end.passedOver, *end.firstPassedOver),
                      end.firstPassedOver->details);
}

QStringList TForm1::selectedPaths() const
{
    QStringList paths;
    const QString folder = AddBackslash(FileBox1->Directory());
    if (FileBox1->SelCount() == 1) {
        paths << folder + FileBox1->Selected()->Name();
        return paths;
    }
    paths.reserve(FileBox1->SelCount());
    for (TListItem *item = FileBox1->GetNextItem(nullptr, true); item; item = FileBox1->GetNextItem(item, true))
        paths << folder + item->Name();
    return paths;
}
