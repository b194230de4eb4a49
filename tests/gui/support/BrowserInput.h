#pragma once
// The browser column as a user works it: a mask typed into the mask box,
// files clicked and Ctrl+clicked, a double click on a file, Enter in the
// file list.

#include "app/MainWindow.h"
#include "filelist/FileListView.h"

#include <QComboBox>
#include <QtTest>

namespace BrowserInput {

// `mask` typed over what the mask box holds, then Enter.
inline void typeMask(MainWindow &window, const QString &mask)
{
    QComboBox *box = window.controls().MaskBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(box, mask);
    QTest::keyClick(box, Qt::Key_Return);
}

// The files listed as `names` selected as a user selects them: a click on
// the first (which unselects every other file), Ctrl+click on each other.
// False when one of them is not listed.
inline bool selectFiles(MainWindow &window, const QStringList &names)
{
    FileListView *list = window.controls().FileView;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    qsizetype found = 0;
    for (int i = 0; i < list->ItemCount(); ++i) {
        if (!names.contains(list->Item(i)->Caption()))
            continue;
        const QModelIndex index = list->model()->index(i, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
        modifiers = Qt::ControlModifier;
        ++found;
    }
    return found == names.size();
}

// A double click on the file listed as `name`; its press selects it alone.
inline bool doubleClickFile(MainWindow &window, const QString &name)
{
    FileListView *list = window.controls().FileView;
    for (int i = 0; i < list->ItemCount(); ++i) {
        if (list->Item(i)->Caption() != name)
            continue;
        list->scrollTo(list->model()->index(i, 0));
        const QPoint at = list->visualRect(list->model()->index(i, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    return false;
}

// Enter in the file list: the selected files are extracted, as a double
// click extracts one.
inline void pressEnterInFileList(MainWindow &window)
{
    window.controls().FileView->setFocus();
    QTest::keyClick(window.controls().FileView, Qt::Key_Return);
}

} // namespace BrowserInput
