// Extraction: the icons of the selected files become icon images on the
// extracted panel, from collection files by their records and from every
// other file through the extraction engine.

#include "app/MainWindow.h"

#include "filebox/FileBox.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "msg32/Msg.h"
#include "platform/Cursor.h"
#include "platform/Paths.h"

#include <QFile>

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
}

bool TForm1::ExtractIcons()
{
    if (FileBox1->SelCount() == 0)
        return false;
    TPanelState &panel = *CurrentPanel;
    panel.ScrollBox->SetVertPosition(0);
    if (!panel.HasIcons)
        static_cast<PanelGrid &>(panel).Reset();

    // Whatever ends the run, an error included, the cursor is the default
    // again; icons placed so far stay.
    struct DefaultCursorAtEnd {
        ~DefaultCursorAtEnd() { SetScreenCursor(crDefault); }
    } restoreCursor;
    SetScreenCursor(crHourGlass);

    TImage *last = nullptr;
    const auto place = [&](const TIcon &icon) {
        if (icon.Empty())
            return;
        TImage *image = NewIconImage();
        image->SetIcon(icon);
        AppendIcon(image);
        last = image;
    };
    // One engine for the whole run: a file is parsed once however many of its
    // icons are asked for.
    IconExtractor extractor;
    const auto process = [&](const TListItem &item) {
        const QString path = AddBackslash(FileBox1->Directory()) + item.Name();
        const QString ext = LowerCaseExtension(path);
        if (ext == QLatin1String(CollectionExtension.data(), CollectionExtension.size())) {
            const auto file = OpenCollectionFile(path);
            if (HasCollectionTrailer(*file, ext)) {
                file->seek(0);
                ForEachCollectionIcon(*file, place);
                return;
            }
        }
        int remaining = qMax(0, extractor.Count(path));
        for (int index = 0; remaining > 0; ++index, --remaining) {
            const ExtractResult result = extractor.Extract(path, index);
            if (!result.hasIcon())
                break;
            TIcon icon;
            icon.SetHandle(result.icon);
            place(icon);
        }
    };

    if (FileBox1->SelCount() == 1) {
        process(*FileBox1->Selected());
    } else {
        for (TListItem *item = FirstFileItem; item; item = FileBox1->GetNextItem(item, true))
            if (item->Selected())
                process(*item);
    }

    if (last)
        UpdatePanelCaption(last, panel.IconCount);
    panel.Frame->setVisible(last != nullptr);
    return last != nullptr;
}
