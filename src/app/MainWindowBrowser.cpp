// The file browser column: the drive box moves the tree, the tree's folder is
// listed, the mask box filters the list on Enter or a pick, and the list's
// selection is echoed in the mask box.

#include "app/MainWindow.h"

#include "foldertree/FolderTree.h"
#include "foldertree/VolumeComboBox.h"
#include "filelist/FileListView.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QLineEdit>

void MainWindow::VolumeChosen()
{
    FolderBox->setDrive(VolumeBox->Drive());
}

void MainWindow::FolderChosen()
{
    FileView->SetDirectory(FolderBox->Directory());
}

void MainWindow::applyTypedMask()
{
    const QString mask = MaskBox->currentText();
    if (MaskBox->findText(mask, Qt::MatchFixedString) < 0)
        MaskBox->addItem(mask);
    MaskChosen();
}

void MainWindow::MaskChosen()
{
    FileView->SetFileMask(MaskBox->currentText());
    // A folder typed in front of the mask is where the list went: the tree
    // goes there too.
    const QString listed = FileView->Directory();
    if (!listed.isEmpty() && listed != FolderBox->Directory())
        showFolderOf(listed);
}

void MainWindow::FileSelectionChanged()
{
    // Writing the text from here changes no mask: only the user's own edits do.
    if (FileView->Selected())
        MaskBox->setEditText(ExtractFileName(FileView->FileName()));
    else
        MaskBox->setEditText(FileView->FileMask());
}

namespace {

void selectEveryFile(FileListView *fileBox, bool select)
{
    for (FileListItem *item = fileBox->GetNextItem(nullptr, false); item; item = fileBox->GetNextItem(item, false))
        item->SetSelected(select);
}

} // namespace

void MainWindow::SelectAllFiles()
{
    selectEveryFile(FileView, true);
}

void MainWindow::UnselectAllFiles()
{
    selectEveryFile(FileView, false);
}

void MainWindow::RefreshFiles()
{
    FileView->FillFileList();
}
