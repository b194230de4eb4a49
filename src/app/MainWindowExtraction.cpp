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
    if (CurrentPanel != &ExtractedPanel)
        CurrentPanel = &ExtractedPanel;
    const bool startAfresh = Sender && Sender == MenuItem("New1");
    if (startAfresh)
        ClearPanel();
    else
        CurrentPanel->ScrollBox->SetVertPosition(0);
    if (!ExtractIcons())
        Msg1->ShowMsg(mbInformation, QStringLiteral("No icons found !"));
    else if (!startAfresh)
        CurrentPanel->ScrollBox->SetVertPosition(CurrentPanel->ScrollBox->VertRange());
    // Told once the new icons are in view.
    reportUndrawableIcons();
}

bool TForm1::ExtractIcons()
{
    if (FileBox1->SelCount() == 0)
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
    const auto process = [&](const TListItem &item) {
        ForEachIconOfFile(extractor, AddBackslash(FileBox1->Directory()) + item.Name(), [&](const TIcon &icon) {
            TImage *image = NewIconImage();
            image->SetIcon(icon);
            AppendIcon(image);
            last = image;
        });
    };

    // A collection that cannot be opened or read ends the run with its error;
    // the caption and the scroll range still count what was placed before
    // it, so that every icon placed stays within reach.
    try {
        if (FileBox1->SelCount() == 1) {
            process(*FileBox1->Selected());
        } else {
            for (TListItem *item = FileBox1->GetNextItem(nullptr, true); item; item = FileBox1->GetNextItem(item, true))
                process(*item);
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
