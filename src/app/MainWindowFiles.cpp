// Files of the icon menu: opening, adding and saving collections, and taking
// one icon out as an icon file, a bitmap file or a clipboard bitmap.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"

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
#include "filebox/FileBox.h"

#include <QFile>
#include <QImageWriter>

#include <utility>
#include <vector>

bool TForm1::runDialog(TOpenDialog &dialog)
{
    // A dialog opens in the folder being browsed; used again before the
    // browser has moved on, it opens where the user went with it last time.
    DialogPlace &place = m_dialogPlaces[&dialog];
    const QString browsed = FileBox1->Directory();
    dialog.InitialDir = !place.chosenIn.isEmpty() && place.browsed == browsed ? place.chosenIn : browsed;
    if (!dialog.Execute(this))
        return false;
    const qsizetype slash = dialog.FileName.lastIndexOf(QLatin1Char('/'));
    place.chosenIn = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : dialog.FileName.left(slash);
    place.browsed = browsed;
    return true;
}

void TForm1::Openlibrary1Click(QObject *)
{
    openCollectionCommand(true);
}

void TForm1::Addcollection1Click(QObject *)
{
    openCollectionCommand(false);
}

void TForm1::openCollectionCommand(bool open)
{
    if (refuseWhileRunning(*CurrentPanel) || !runDialog(*OpenDialog1))
        return;
    const QString fileName = OpenDialog1->FileName;
    const QString ext = LowerCaseExtension(fileName);
    if (ext != QLatin1String(CollectionExtension.data(), CollectionExtension.size()))
        return;
    loadCollection(*CurrentPanel, fileName, open);
}

void TForm1::loadCollection(TPanelState &panel, const QString &fileName, bool open)
{
    if (open) {
        // Clearing acts on the current panel; a collection opened from
        // outside must not take over which panel the user works on.
        TPanelState *current = std::exchange(CurrentPanel, &panel);
        ClearPanel();
        CurrentPanel = current;
        panel.Model.ResetGrid();
    }
    panel.View->SetVertPosition(0);
    startRun(panel, RunKind::Collection, {fileName},
             [this, &panel, fileName, open](const IconRun::Taken &end, int placed) {
                 if (end.error) {
                     reportUndrawableIcons();
                     std::rethrow_exception(end.error);
                 }
                 // A file that is no collection after all gives nothing.
                 if (!end.collectionFound)
                     return;
                 if (!open)
                     panel.View->SetVertPosition(panel.View->VertRange());
                 panel.View->ShowFrame(placed > 0);
                 if (&panel == &LibraryPanel)
                     setWindowTitle(Application()->Title + QStringLiteral(" - ")
                                    + DisplayFileName(ExtractFileName(fileName)));
                 reportUndrawableIcons();
             });
}

void TForm1::Savelibraryas1Click(QObject *)
{
    if (!runDialog(*SaveDialog1))
        return;
    const QString confirmed = SaveDialog1->FileName;
    const QString fileName = ChangeFileExt(confirmed, QStringLiteral(".ics"));
    SaveDialog1->FileName = fileName;
    // The dialog asked about the name as typed; a different file that the new
    // extension would replace gets its own question.
    if (fileName != confirmed && FileExists(fileName)
        && Msg1->ShowMsg(mbConfirmation, tr("%1 already exists.\nDo you want to replace it?")
                                             .arg(fileName)) != idYes)
        return;
    const DefaultCursorAtExit restoreCursor;
    SetScreenCursor(crHourGlass);
    std::vector<TIcon> icons;
    const std::vector<IconId> visible = CurrentPanel->Model.VisibleIcons();
    icons.reserve(visible.size());
    for (IconId id : visible)
        icons.push_back(Icons.Icon(id));
    SaveCollectionFile(fileName, icons);
}

void TForm1::Saveas1Click(QObject *)
{
    SaveDialog2->DefaultExt = QStringLiteral("ico");
    SaveDialog2->Filter = tr("Icon (*.ico)|*.ico");
    SaveDialog2->FilterIndex = 1;
    if (!runDialog(*SaveDialog2) || !Icons.Holds(SelectedIcon))
        return;
    const QByteArray record = Icons.Icon(SelectedIcon).SaveToBytes();
    SaveFileAtomically(SaveDialog2->FileName, [&](QIODevice &device) {
        if (device.write(record) != record.size())
            throw EWriteError();
    });
}

void TForm1::Copytoclipboard1Click(QObject *)
{
    if (!Icons.Holds(SelectedIcon))
        return;
    Services::clipboard().setImage(DrawingOverWhite(Icons.Icon(SelectedIcon)));
}

void TForm1::SaveIconasBMP1Click(QObject *)
{
    if (!Icons.Holds(SelectedIcon))
        return;
    // The drawing is made before the dialog, as the icon is when chosen.
    const QImage drawing = DrawingOverWhite(Icons.Icon(SelectedIcon));
    SaveDialog2->DefaultExt = QStringLiteral("bmp");
    SaveDialog2->Filter = tr("Bitmap (*.bmp)|*.bmp");
    SaveDialog2->FilterIndex = 1;
    if (!runDialog(*SaveDialog2))
        return;
    SaveFileAtomically(SaveDialog2->FileName, [&](QIODevice &device) {
        QImageWriter writer(&device, "bmp");
        if (!writer.write(drawing))
            throw EWriteError();
    });
}
