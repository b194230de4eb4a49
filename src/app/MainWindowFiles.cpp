// Files of the icon menu: opening, adding and saving collections, and taking
// one icon out as an icon file, a bitmap file or a clipboard bitmap.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "app/PlainWords.h"
#include "app/model/SavePlace.h"

#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/FileKind.h"
#include "icons/FullSizeIcon.h"
#include "icons/qt/PictureImage.h"
#include "icons/IconExtractor.h"
#include "messages/MessageBoxes.h"
#include "platform/AtomicFile.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Services.h"
#include "filelist/FileListView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>

#include <utility>
#include <vector>

bool MainWindow::runDialog(FileDialog &dialog)
{
    if (dialog.kind() == FileDialog::Save)
        return runSaveDialog(dialog);
    // A dialog opens in the folder being browsed; used again before the
    // browser has moved on, it opens where the user went with it last time.
    DialogFolder &folder = m_dialogFolders[&dialog];
    const QString browsed = FileView->Directory();
    dialog.directory = folder.OpenIn(browsed);
    if (!dialog.exec(this))
        return false;
    if (dialog.kind() == FileDialog::Folder)
        folder.ChosenFolder(dialog.fileName, browsed);
    else
        folder.Chosen(dialog.fileName, browsed);
    return true;
}

bool MainWindow::runSaveDialog(FileDialog &dialog)
{
    // Where the user saved last, or their Pictures or home folder: the
    // folder browsed is where icons come from, often one only root may
    // write to.
    const auto mayWrite = [](const QString &folder) {
        const QFileInfo info(folder);
        return info.isDir() && info.isWritable();
    };
    dialog.directory = SaveFolder(m_lastSavedFolder,
                                  QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                  QDir::homePath(), mayWrite);
    if (!dialog.exec(this))
        return false;
    m_lastSavedFolder = ExtractFileDir(dialog.fileName);
    return true;
}

void MainWindow::OpenCollection()
{
    openCollectionCommand(true);
}

void MainWindow::AddCollection()
{
    openCollectionCommand(false);
}

void MainWindow::openCollectionCommand(bool open)
{
    // Opening empties the panel: the library's changes are asked about first.
    if (refuseWhileRunning(current()) || (open && &current() == &LibraryPanel && !LibraryMayBeLost())
        || !runDialog(*OpenCollectionDialog))
        return;
    const QString fileName = OpenCollectionDialog->fileName;
    if (!HasCollectionName(fileName))
        return;
    loadCollection(current(), fileName, open);
}

void MainWindow::loadCollection(IconPanel &panel, const QString &fileName, bool open)
{
    Work.BeginChange(open ? tr("Open collection") : tr("Add collection"));
    if (open) {
        Work.Clear(panel.Model.Kind());
        panel.View->MoveFrame(QPoint(FrameHome, FrameHome));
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
                 if (end.fileKind != FileKind::Collection) {
                     if (!end.stopped && end.fileKind == FileKind::EngineFile)
                         Messages->ShowMsg(MessageKind::Exclamation, NotACollectionText(fileName),
                                           NotACollectionDetails());
                     return;
                 }
                 if (!open)
                     panel.View->SetVertPosition(panel.View->VertRange());
                 panel.View->ShowFrame(placed > 0);
                 if (&panel == &LibraryPanel) {
                     Work.SetCollectionName(DisplayFileName(ExtractFileName(fileName)));
                     // Opened whole, the library is the file's: nothing to save.
                     if (open && !end.stopped)
                         Work.MarkLibrarySaved();
                 }
                 reportUndrawableIcons();
             });
}

void MainWindow::SaveCollection()
{
    saveCollectionOf(current());
}

bool MainWindow::saveCollectionOf(IconPanel &panel)
{
    SaveCollectionDialog->fileName
        = CollectionSaveName(&panel == &LibraryPanel ? Work.CollectionName() : QString()) + QStringLiteral(".ics");
    if (!runDialog(*SaveCollectionDialog))
        return false;
    const QString confirmed = SaveCollectionDialog->fileName;
    const QString fileName = ChangeFileExt(confirmed, QStringLiteral(".ics"));
    SaveCollectionDialog->fileName = fileName;
    // The dialog asked about the name as typed; a different file that the new
    // extension would replace gets its own question.
    if (fileName != confirmed && FileExists(fileName)
        && Messages->ShowMsg(MessageKind::Confirmation, tr("%1 already exists.\nDo you want to replace it?")
                                             .arg(fileName)) != QMessageBox::Yes)
        return false;
    const DefaultCursorAtExit restoreCursor;
    SetScreenCursor(ScreenCursorShape::HourGlass);
    std::vector<IconGraphic> icons;
    const std::vector<IconId> visible = panel.Model.VisibleIcons();
    icons.reserve(visible.size());
    for (IconId id : visible)
        icons.push_back(Icons.Icon(id));
    SavingNamed(fileName, [&] { SaveCollectionFile(fileName, icons); });
    if (&panel == &LibraryPanel)
        Work.MarkLibrarySaved();
    return true;
}

void MainWindow::LogoutAsked(LogoutQuestion &question)
{
    if (Work.LibraryChanged() && question.mayAsk() && !LibraryMayBeLost())
        question.refuse();
}

bool MainWindow::LibraryMayBeLost()
{
    if (!Work.LibraryChanged())
        return true;
    const QMessageBox::StandardButton answer = Services::messageBox().show(
        this, tr("Save the changes to the library?"), PictaroApplication::title(), QMessageBox::Question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    return answer == QMessageBox::Save && saveCollectionOf(LibraryPanel);
}

namespace {

// The types of the icon save dialogs: the program's own first, then the
// full-size ones offered for an icon whose file is known.
QString IconType() { return MainWindow::tr("Icon (*.ico)"); }
QString EveryImageIconType() { return MainWindow::tr("Icon with every image of its file (*.ico)"); }
QString BitmapType() { return MainWindow::tr("Bitmap (*.bmp)"); }
QString LargestPngType() { return MainWindow::tr("PNG of its largest image (*.png)"); }

// A drawing as a bitmap file.
QByteArray BitmapBytes(const QImage &drawing)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(drawing))
        throw EWriteError();
    return bytes;
}

void SaveBytes(const QString &fileName, const QByteArray &bytes)
{
    SaveFileAtomically(fileName, [&](QIODevice &device) {
        if (device.write(bytes) != bytes.size())
            throw EWriteError();
    });
}

} // namespace

QString MainWindow::iconSaveName(IconId icon) const
{
    // With the icon file's extension; the dialog gives it the extension
    // of the type it offers.
    const IconSource source = Icons.SourceOf(icon);
    return IconSaveName(source.path, source.index) + QStringLiteral(".ico");
}

std::optional<IconSource> MainWindow::fullSizeSource(IconId icon) const
{
    const IconSource source = Icons.SourceOf(icon);
    if (!source.unchanged())
        return std::nullopt;
    return source;
}

QByteArray MainWindow::fullSizeBytes(const IconSource &source, FullSize kind) const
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

QString MainWindow::iconFileName(IconId icon, int number, const QString &suffix) const
{
    // Named from the file the icon came from and its number there, as the
    // messages count icons; an icon of a collection by its place among those
    // saved.
    const IconSource source = Icons.SourceOf(icon);
    const QString name = source.known()
                             ? QStringLiteral("%1_%2").arg(QFileInfo(source.path).completeBaseName()).arg(source.index + 1)
                             : QStringLiteral("icon_%1").arg(number);
    return name + QLatin1Char('.') + suffix;
}

bool MainWindow::saveIconsInFolder(const std::vector<IconId> &icons, const QString &suffix)
{
    if (icons.size() < 2)
        return false;
    // The drawings are made before the dialog, as the icons are when chosen.
    std::vector<QByteArray> files;
    for (IconId icon : icons)
        files.push_back(suffix == QLatin1String("ico")
                            ? Icons.Icon(icon).RecordBytes()
                            : BitmapBytes(ImageOf(DrawingOverWhite(Icons.Icon(icon)), QImage::Format_RGB32)));
    if (!runDialog(*SaveIconsDialog))
        return true;
    const QDir folder(SaveIconsDialog->fileName);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const QString fileName = folder.filePath(iconFileName(icons[i], int(i) + 1, suffix));
        if (FileExists(fileName)
            && Messages->ShowMsg(MessageKind::Confirmation,
                                 tr("%1 already exists.\nDo you want to replace it?").arg(fileName)) != QMessageBox::Yes)
            continue;
        SavingNamed(fileName, [&] { SaveBytes(fileName, files[i]); });
    }
    return true;
}

void MainWindow::SaveIconAsIco()
{
    if (saveIconsInFolder(Work.ActedOn(), QStringLiteral("ico")))
        return;
    const std::optional<IconSource> source = fullSizeSource(Work.PressedIcon());
    SaveIconDialog->defaultSuffix = QStringLiteral("ico");
    SaveIconDialog->nameFilters = source ? QStringList{IconType(), EveryImageIconType()} : QStringList{IconType()};
    SaveIconDialog->filterIndex = 0;
    SaveIconDialog->fileName = iconSaveName(Work.PressedIcon());
    if (!runDialog(*SaveIconDialog) || !Icons.Holds(Work.PressedIcon()))
        return;
    const QString fileName = SaveIconDialog->fileName;
    if (source && SaveIconDialog->filterIndex == 1) {
        const QByteArray whole = fullSizeBytes(*source, FullSize::EveryImage);
        SavingNamed(fileName, [&] { SaveBytes(fileName, whole); });
        return;
    }
    SavingNamed(fileName, [&] { SaveBytes(fileName, Icons.Icon(Work.PressedIcon()).RecordBytes()); });
}

void MainWindow::CopyIconToClipboard()
{
    if (!Icons.Holds(Work.PressedIcon()))
        return;
    // The PNG beside the bitmap is a bonus: an icon whose file no longer
    // gives it is still copied as the bitmap.
    QByteArray png;
    if (const std::optional<IconSource> source = fullSizeSource(Work.PressedIcon())) {
        try {
            png = fullSizeBytes(*source, FullSize::LargestPng);
        } catch (const Exception &) {
        }
    }
    Services::clipboard().setImage(ImageOf(DrawingOverWhite(Icons.Icon(Work.PressedIcon())), QImage::Format_RGB32).copy(), png);
}

void MainWindow::SaveIconAsBmp()
{
    if (saveIconsInFolder(Work.ActedOn(), QStringLiteral("bmp")))
        return;
    if (!Icons.Holds(Work.PressedIcon()))
        return;
    // The drawing is made before the dialog, as the icon is when chosen.
    const QImage drawing = ImageOf(DrawingOverWhite(Icons.Icon(Work.PressedIcon())), QImage::Format_RGB32).copy();
    const std::optional<IconSource> source = fullSizeSource(Work.PressedIcon());
    SaveIconDialog->defaultSuffix = QStringLiteral("bmp");
    SaveIconDialog->nameFilters = source ? QStringList{BitmapType(), LargestPngType()} : QStringList{BitmapType()};
    SaveIconDialog->filterIndex = 0;
    SaveIconDialog->fileName = iconSaveName(Work.PressedIcon());
    if (!runDialog(*SaveIconDialog))
        return;
    const QString fileName = SaveIconDialog->fileName;
    if (source && SaveIconDialog->filterIndex == 1) {
        const QByteArray png = fullSizeBytes(*source, FullSize::LargestPng);
        SavingNamed(fileName, [&] { SaveBytes(fileName, png); });
        return;
    }
    SavingNamed(fileName, [&] { SaveBytes(fileName, BitmapBytes(drawing)); });
}
