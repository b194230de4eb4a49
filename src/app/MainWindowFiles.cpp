// Files of the icon menu: opening, adding and saving collections, and taking
// one icon out as an icon file, a bitmap file or a clipboard bitmap.

#include "app/MainWindow.h"

#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "msg32/Msg.h"
#include "platform/AtomicFile.h"
#include "platform/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Services.h"

#include <QFile>
#include <QImageWriter>

#include <vector>

void TForm1::Openlibrary1Click(QObject *Sender)
{
    if (!OpenDialog1->Execute(this))
        return;
    const QString fileName = OpenDialog1->FileName;
    const QString ext = LowerCaseExtension(fileName);
    if (ext != QLatin1String(CollectionExtension.data(), CollectionExtension.size()))
        return;
    loadCollection(fileName, Sender == MenuItem("Openlibrary1"));
}

void TForm1::loadCollection(const QString &fileName, bool open)
{
    const QString ext = LowerCaseExtension(fileName);
    const DefaultCursorAtExit restoreCursor;
    TPanelState &panel = *CurrentPanel;
    if (open) {
        ClearPanel();
        panel.Model.ResetGrid();
    }
    panel.ScrollBox->SetVertPosition(0);

    // A FIFO or a device named like a collection is not opened (it could
    // wait for a writer for good) and gives nothing, like a file without
    // the trailer.
    if (IsSpecialFile(fileName))
        return;
    const auto file = OpenCollectionFile(fileName);
    if (!HasCollectionTrailer(*file, ext))
        return;
    file->seek(0);
    SetScreenCursor(crHourGlass);
    TImage *last = nullptr;
    try {
        ForEachCollectionIcon(*file, [&](const TIcon &icon) {
            last = NewIconImage();
            last->SetIcon(icon);
            AppendIcon(last);
        });
    } catch (...) {
        endPlacements(last);
        reportUndrawableIcons();
        throw;
    }
    endPlacements(last);
    if (!open)
        panel.ScrollBox->SetVertPosition(panel.ScrollBox->VertRange());
    panel.Frame->setVisible(last != nullptr);
    if (&panel == &LibraryPanel)
        setWindowTitle(Application()->Title + QStringLiteral(" - ") + DisplayFileName(ExtractFileName(fileName)));
    reportUndrawableIcons();
}

void TForm1::Savelibraryas1Click(QObject *)
{
    if (!SaveDialog1->Execute(this))
        return;
    const QString confirmed = SaveDialog1->FileName;
    const QString fileName = ChangeFileExt(confirmed, QStringLiteral(".ics"));
    SaveDialog1->FileName = fileName;
    // The dialog asked about the name as typed; a different file that the new
    // extension would replace gets its own question.
    if (fileName != confirmed && FileExists(fileName)
        && Msg1->ShowMsg(mbConfirmation, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                             .arg(fileName)) != idYes)
        return;
    const DefaultCursorAtExit restoreCursor;
    SetScreenCursor(crHourGlass);
    std::vector<TIcon> icons;
    for (IconId id : CurrentPanel->Model.VisibleIcons())
        icons.push_back(IconImageOf(id)->PictureIcon());
    SaveCollectionFile(fileName, icons);
}

void TForm1::Saveas1Click(QObject *)
{
    SaveDialog2->DefaultExt = QStringLiteral("ico");
    SaveDialog2->Filter = QStringLiteral("Icon (*.ico)|*.ico");
    if (!SaveDialog2->Execute(this) || !SelectedIcon)
        return;
    const QByteArray record = SelectedIcon->PictureIcon().SaveToBytes();
    SaveFileAtomically(SaveDialog2->FileName, [&](QIODevice &device) {
        if (device.write(record) != record.size())
            throw EWriteError();
    });
}

void TForm1::SaveIconasBMP1Click(QObject *Sender)
{
    if (!SelectedIcon)
        return;
    // The drawing stays on the hidden Image1 whatever follows.
    QImage &canvas = Image1->Canvas();
    const TIcon icon = SelectedIcon->PictureIcon();
    Image1->resize(icon.Width(), icon.Height());
    canvas = DrawingOverWhite(icon);
    Image1->CanvasChanged();

    if (Sender != MenuItem("SaveIconasBMP1")) {
        Services::clipboard().setImage(canvas);
        return;
    }
    SaveDialog2->DefaultExt = QStringLiteral("bmp");
    SaveDialog2->Filter = QStringLiteral("Bitmap (*.bmp)|*.bmp");
    if (!SaveDialog2->Execute(this))
        return;
    const QImage drawing = canvas;
    SaveFileAtomically(SaveDialog2->FileName, [&](QIODevice &device) {
        QImageWriter writer(&device, "bmp");
        if (!writer.write(drawing))
            throw EWriteError();
    });
}
