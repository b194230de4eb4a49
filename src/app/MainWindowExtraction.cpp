// Extraction: the icons of the selected files become icon images on the
// extracted panel, from collection files by their records and from every
// other file through the extraction engine.

#include "app/MainWindow.h"

#include "filebox/FileBox.h"
#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "msg32/Msg.h"
#include "platform/Cursor.h"
#include "platform/Paths.h"

void TForm1::New1Click(QObject *Sender)
{
    FileBox1DblClick(Sender);
}

void TForm1::Add1Click(QObject *Sender)
{
    FileBox1DblClick(Sender);
}

void TForm1::FileBox1DblClick(QObject *Sender)
{
    if (FileBox1->SelCount() == 0)
        return;
    extractInto(selectedPaths(), Sender && Sender == MenuItem("New1"));
}

void TForm1::extractInto(const QStringList &paths, bool startAfresh)
{
    if (CurrentPanel != &ExtractedPanel)
        CurrentPanel = &ExtractedPanel;
    if (startAfresh)
        ClearPanel();
    else
        CurrentPanel->ScrollBox->SetVertPosition(0);
    if (!extractFiles(paths))
        Msg1->ShowMsg(mbInformation, QStringLiteral("No icons found !"));
    else if (!startAfresh)
        CurrentPanel->ScrollBox->SetVertPosition(CurrentPanel->ScrollBox->VertRange());
    // Told once the new icons are in view.
    reportUndrawableIcons();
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

bool TForm1::ExtractIcons()
{
    return FileBox1->SelCount() != 0 && extractFiles(selectedPaths());
}

bool TForm1::extractFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    TPanelState &panel = *CurrentPanel;
    panel.ScrollBox->SetVertPosition(0);
    if (!panel.Model.HasIcons())
        panel.Model.ResetGrid();

    // Whatever ends the run, an error included, the cursor is the default
    // again; icons placed so far stay.
    const DefaultCursorAtExit restoreCursor;
    SetScreenCursor(crHourGlass);

    TImage *last = nullptr;
    // One engine for the whole run: a file is parsed once however many of its
    // icons are asked for.
    IconExtractor extractor;

    // A collection that cannot be opened or read ends the run with its error;
    // the caption and the scroll range still count what was placed before
    // it, so that every icon placed stays within reach.
    try {
        for (const QString &path : paths) {
            ForEachIconOfFile(extractor, path, [&](const TIcon &icon) {
                TImage *image = NewIconImage();
                image->SetIcon(icon);
                AppendIcon(image);
                last = image;
            });
        }
    } catch (...) {
        endPlacements(last);
        reportUndrawableIcons();
        throw;
    }
    endPlacements(last);
    panel.Frame->setVisible(last != nullptr);
    return last != nullptr;
}
