// The file browser column: the drive box moves the tree, the tree's folder is
// listed, the mask box filters the list on Enter or a pick, and the list's
// selection is echoed in the mask box.

#include "app/MainWindow.h"

#include "dirbox/DirBox.h"
#include "dirbox/DriveComboBox.h"
#include "filebox/FileBox.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QLineEdit>

void TForm1::DriveComboBox1Change(QObject *)
{
    DirectoryBox1->setDrive(DriveComboBox1->Drive());
}

void TForm1::DirectoryBox1ChangeDir(QObject *)
{
    FileBox1->SetDirectory(DirectoryBox1->Directory());
}

void TForm1::ComboBox1KeyDown(QObject *, int &, Qt::KeyboardModifiers)
{
    m_maskChangeAttached = false;
}

void TForm1::ComboBox1KeyUp(QObject *, int &, Qt::KeyboardModifiers)
{
    m_maskChangeAttached = true;
}

void TForm1::ComboBox1KeyPress(QObject *, QChar &Key)
{
    if (Key != QChar(13))
        return;
    Key = QChar();
    const QString mask = ComboBox1->currentText();
    if (ComboBox1->findText(mask, Qt::MatchFixedString) < 0)
        ComboBox1->addItem(mask);
    ComboBox1Change(ComboBox1);
}

void TForm1::ComboBox1Change(QObject *)
{
    FileBox1->SetFileMask(ComboBox1->currentText());
    // A folder typed in front of the mask is where the list went: the tree
    // goes there too.
    const QString listed = FileBox1->Directory();
    if (!listed.isEmpty() && listed != DirectoryBox1->Directory())
        showFolderOf(listed);
}

void TForm1::FileBox1Change(QObject *)
{
    // Writing the text from here changes no mask: only the user's own edits do.
    if (FileBox1->Selected())
        ComboBox1->setEditText(ExtractFileName(FileBox1->FileName()));
    else
        ComboBox1->setEditText(FileBox1->FileMask());
}

namespace {

void selectEveryFile(TFileBox *fileBox, bool select)
{
    for (TListItem *item = fileBox->GetNextItem(nullptr, false); item; item = fileBox->GetNextItem(item, false))
        item->SetSelected(select);
}

} // namespace

void TForm1::Selectall1Click(QObject *)
{
    selectEveryFile(FileBox1, true);
}

void TForm1::Unselectall1Click(QObject *)
{
    selectEveryFile(FileBox1, false);
}

void TForm1::Refresh1Click(QObject *)
{
    FileBox1->FillFileList();
}
