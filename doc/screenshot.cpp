// The window the README's picture shows (doc/screenshot.sh takes the picture):
// the program as a user finds it after picking a folder of Windows programs in
// the tree, selecting every program and making a new collection of their
// icons, then moving a few of them to the library.
//
//   readme_window FOLDER [MASK]     (default mask "*.exe;*.cpl")
//
// The drive box and the tree show the volumes of a common desktop, "/" and a
// separate "/home", read by the program's own mount-table reader from a table
// written here: the machine that takes the picture may have mounts no user
// has. Settings go to a temporary folder, so the user's own stay untouched.
// Prints "ready" once the window is set up, and runs until it is closed.

#include "app/Artwork.h"
#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "foldertree/FolderTree.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// A desktop's disks: the system on one partition, the home folders on another.
constexpr char kDesktopMounts[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "23 22 8:3 / /home rw,relatime shared:2 - ext4 /dev/sda3 rw\n";

// Expands the tree down to `path` and selects it, as a user clicking through
// the folders would; false when a folder on the way is not in the tree.
bool selectFolder(FolderTree &tree, const QString &path)
{
    QTreeWidgetItem *node = tree.DriveNodes().value(QStringLiteral("/"));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString sofar;
    for (const QString &part : parts) {
        if (!node)
            return false;
        node->setExpanded(true);
        sofar += QLatin1Char('/') + part;
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (tree.NodePath(node->child(i)) == sofar)
                next = node->child(i);
        node = next;
    }
    if (!node)
        return false;
    tree.setCurrentItem(node);
    tree.scrollToItem(node, QAbstractItemView::PositionAtCenter);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [MASK]\n", argv[0]);
        return 2;
    }
    PictaroApplication application(argc, argv);
    PictaroApplication::setTitle(QStringLiteral("Pictaro 1.0"));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    const QString mask = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("*.exe;*.cpl");

    // The program's settings file lives beside the program it believes it is;
    // one that exists (even empty) means no first-start greeting.
    QTemporaryDir home;
    PictaroApplication::setExecutablePath(home.filePath(QStringLiteral("pictaro")));
    QFile settings(home.filePath(QStringLiteral("pictaro.INI")));
    QFile mounts(home.filePath(QStringLiteral("mountinfo")));
    if (!settings.open(QIODevice::WriteOnly) || !mounts.open(QIODevice::WriteOnly)
        || mounts.write(kDesktopMounts) != qint64(sizeof kDesktopMounts - 1)) {
        std::fprintf(stderr, "cannot write to %s\n", qPrintable(home.path()));
        return 1;
    }
    mounts.close();
    SystemVolumeService volumes(mounts.fileName());
    Volumes::setService(&volumes);
    QDir::setCurrent(QStringLiteral("/"));

    auto *form = new MainWindow;
    form->show();
    QCoreApplication::processEvents();
    if (!selectFolder(*form->controls().FolderBox, folder)) {
        std::fprintf(stderr, "%s is not a folder the tree reaches\n", qPrintable(folder));
        return 1;
    }
    form->controls().MaskBox->setEditText(mask);
    form->controls().FileView->SetFileMask(mask);
    form->commands().selectAllFiles->trigger();
    form->commands().newCollection->trigger();
    form->Runs().WaitForRuns();

    // Six icons from along the panel moved to the library, leaving gaps.
    Workspace &work = form->workspace();
    const std::vector<IconId> icons = work.Panel(PanelKind::Extracted).Icons();
    const std::size_t step = std::max<std::size_t>(1, icons.size() / 6);
    for (std::size_t index = 1; index < icons.size() && index < 1 + 6 * step; index += step) {
        work.SetPressedIcon(icons[index]);
        form->commands().moveToLibrary->trigger();
    }
    work.SetPressedIcon(NoIcon);

    QTimer::singleShot(0, form, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    const int result = QApplication::exec();
    delete form;
    Volumes::setService(nullptr);
    return result;
}
