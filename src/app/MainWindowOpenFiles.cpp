// Files handed over from outside the window: named on the command line, as a
// file manager's "Open with" does, or dropped from a file manager onto a
// panel. Each goes through the command a user would have chosen for it.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "foldertree/FolderTree.h"
#include "filelist/FileListView.h"
#include "icons/FileKind.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"

#include <QTimer>

#include <algorithm>
#include <utility>

void MainWindow::OpenFiles(const QStringList &FileNames)
{
    // Until the first activation the panels are not bound and the settings
    // not read; the names wait for it.
    if (m_activateAttached) {
        m_filesToOpen += FileNames;
        return;
    }
    if (FileNames.isEmpty())
        return;
    // A folder named is only shown: its files are the user's to choose.
    QStringList collections, others;
    for (const QString &name : FileNames) {
        const QString path = ExpandFileName(name);
        if (!DirectoryExists(path))
            (IsCollectionFile(path) ? collections : others) << path;
    }
    // Each collection is a command of its own, as if added one after the
    // other: one that fails says so and the rest still come. A panel that
    // is still busy takes them once it is done.
    CatchingExceptions([&] { showFolderOf(ExpandFileName(FileNames.first())); })();
    for (const QString &collection : collections)
        whenIdle(LibraryPanel, [this, collection] { loadCollection(LibraryPanel, collection, false); });
    if (!others.isEmpty())
        whenIdle(ExtractedPanel, [this, others] { extractInto(others, true); });
}

void MainWindow::showFolderOf(const QString &fileName)
{
    const QString folder = DirectoryExists(fileName) ? fileName : ExtractFileDir(fileName);
    if (!DirectoryExists(folder))
        return;
    // The tree follows where it shows the way (hidden folders it does not);
    // the file list shows the folder in any case.
    if (!FolderBox->ShowFolder(folder))
        FileView->SetDirectory(folder);
}

void MainWindow::ExtractedPanelDropFiles(const QStringList &FileNames)
{
    whenIdle(ExtractedPanel, [this, FileNames] { extractInto(FileNames, false); });
}

void MainWindow::LibraryPanelDropFiles(const QStringList &FileNames)
{
    for (const QString &name : FileNames)
        if (IsCollectionFile(name))
            whenIdle(LibraryPanel, [this, name] { loadCollection(LibraryPanel, name, false); });
}

void MainWindow::createFileDropTargets()
{
    // The extracted column takes any files, as "Add collection" on the file
    // list would; the library only collections, told apart by their
    // extension while the drag is held and by their trailer when dropped.
    const auto anyFiles = [](QObject *, const QStringList &) { return true; };
    const auto extract =
        CatchingExceptions([this](QObject *, const QStringList &files) { ExtractedPanelDropFiles(files); });
    for (QWidget *target : {static_cast<QWidget *>(ExtractedColumn), static_cast<QWidget *>(ExtractedCaption),
                            static_cast<QWidget *>(ExtractedView), ExtractedView->viewport()})
        ControlDrag::TakeFiles(target, anyFiles, extract);

    const auto collections = [](QObject *, const QStringList &files) {
        return std::any_of(files.begin(), files.end(), HasCollectionName);
    };
    const auto add = CatchingExceptions([this](QObject *, const QStringList &files) { LibraryPanelDropFiles(files); });
    for (QWidget *target : {static_cast<QWidget *>(LibraryColumn), static_cast<QWidget *>(LibraryCaption),
                            static_cast<QWidget *>(LibraryView), LibraryView->viewport()})
        ControlDrag::TakeFiles(target, collections, add);
}
