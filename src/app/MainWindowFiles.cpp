// Files of the icon menu: opening, adding and saving collections, and taking
// one icon out as an icon file, a bitmap file or a clipboard bitmap.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/PlainWords.h"

#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/FullSizeIcon.h"
#include "icons/IconExtractor.h"
#include "msg32/Msg.h"
#include "platform/AtomicFile.h"
#include "platform/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Services.h"
#include "filebox/FileBox.h"

#include <QCoreApplication>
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
                     RethrowRunError(end);
                 }
                 // A file that is no collection after all gives nothing, and
                 // says so; something that is not a file at all gives nothing.
                 if (!end.collectionFound) {
                     if (!end.stopped && !IsSpecialFile(fileName))
                         Msg1->ShowMsg(mbExclamation, NotACollectionText(fileName), NotACollectionDetails());
                     return;
                 }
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
    SavingNamed(fileName, [&] { SaveCollectionFile(fileName, icons); });
}

namespace {

// The types of the icon save dialogs: the program's own first, then the
// full-size ones offered for an icon whose file is known.
QString IconType() { return TForm1::tr("Icon (*.ico)|*.ico"); }
QString EveryImageIconType() { return TForm1::tr("Icon with every image of its file (*.ico)|*.ico"); }
QString BitmapType() { return TForm1::tr("Bitmap (*.bmp)|*.bmp"); }
QString LargestPngType() { return TForm1::tr("PNG of its largest image (*.png)|*.png"); }

void SaveBytes(const QString &fileName, const QByteArray &bytes)
{
    SaveFileAtomically(fileName, [&](QIODevice &device) {
        if (device.write(bytes) != bytes.size())
            throw EWriteError();
    });
}

} // namespace

std::optional<IconSource> TForm1::fullSizeSource(IconId icon) const
{
    const IconSource source = Icons.SourceOf(icon);
    if (!source.unchanged())
        return std::nullopt;
    return source;
}

QByteArray TForm1::fullSizeBytes(const IconSource &source, FullSize kind) const
{
    const Exception error(QCoreApplication::translate("Saving", "The icon cannot be taken at full size."));
    // The file may have changed while a dialog was open.
    if (!source.unchanged())
        throw error.Explained(QCoreApplication::translate("Saving", "%1 changed since its icons were read: extract them again.")
                                  .arg(DisplayFileName(ExtractFileName(source.path))));
    IconExtractor extractor;
    const Result<QByteArray> bytes = kind == FullSize::EveryImage
                                         ? EveryImageIconFile(extractor, source.path, source.index)
                                         : LargestImagePng(extractor, source.path, source.index);
    if (!bytes)
        throw error.Explained(QCoreApplication::translate("Saving", "%1: its images cannot be read.")
                                  .arg(IconName(source.path, source.index, 0)),
                              bytes.error().describe());
    return *bytes;
}

void TForm1::Saveas1Click(QObject *)
{
    const std::optional<IconSource> source = fullSizeSource(SelectedIcon);
    SaveDialog2->DefaultExt = QStringLiteral("ico");
    SaveDialog2->Filter = source ? IconType() + QLatin1Char('|') + EveryImageIconType() : IconType();
    SaveDialog2->FilterIndex = 1;
    if (!runDialog(*SaveDialog2) || !Icons.Holds(SelectedIcon))
        return;
    const QString fileName = SaveDialog2->FileName;
    if (source && SaveDialog2->FilterIndex == 2) {
        const QByteArray whole = fullSizeBytes(*source, FullSize::EveryImage);
        SavingNamed(fileName, [&] { SaveBytes(fileName, whole); });
        return;
    }
    SavingNamed(fileName, [&] { SaveBytes(fileName, Icons.Icon(SelectedIcon).SaveToBytes()); });
}

void TForm1::Copytoclipboard1Click(QObject *)
{
    if (!Icons.Holds(SelectedIcon))
        return;
    // The PNG beside the bitmap is a bonus: an icon whose file no longer
    // gives it is still copied as the bitmap.
    QByteArray png;
    if (const std::optional<IconSource> source = fullSizeSource(SelectedIcon)) {
        try {
            png = fullSizeBytes(*source, FullSize::LargestPng);
        } catch (const Exception &) {
        }
    }
    Services::clipboard().setImage(DrawingOverWhite(Icons.Icon(SelectedIcon)), png);
}

void TForm1::SaveIconasBMP1Click(QObject *)
{
    if (!Icons.Holds(SelectedIcon))
        return;
    // The drawing is made before the dialog, as the icon is when chosen.
    const QImage drawing = DrawingOverWhite(Icons.Icon(SelectedIcon));
    const std::optional<IconSource> source = fullSizeSource(SelectedIcon);
    SaveDialog2->DefaultExt = QStringLiteral("bmp");
    SaveDialog2->Filter = source ? BitmapType() + QLatin1Char('|') + LargestPngType() : BitmapType();
    SaveDialog2->FilterIndex = 1;
    if (!runDialog(*SaveDialog2))
        return;
    const QString fileName = SaveDialog2->FileName;
    if (source && SaveDialog2->FilterIndex == 2) {
        const QByteArray png = fullSizeBytes(*source, FullSize::LargestPng);
        SavingNamed(fileName, [&] { SaveBytes(fileName, png); });
        return;
    }
    SavingNamed(fileName, [&] {
        SaveFileAtomically(fileName, [&](QIODevice &device) {
            QImageWriter writer(&device, "bmp");
            if (!writer.write(drawing))
                throw EWriteError();
        });
    });
}
