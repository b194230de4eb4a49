#pragma once
// The directory tree of the file browser: one root node per volume, folders
// below them read lazily, one level ahead of what is shown. Selecting a node
// makes its path the tree's Directory and announces it; a linked drive box and
// label follow. Collapsing a node that holds the selection selects the node.
// Names are shown whole, and the tree scrolls sideways to long ones.
//
//     auto *tree = new FolderTree(parent);
//     tree->setVolumeBox(driveBox);
//     connect(tree, &FolderTree::directoryChanged, fileList, &FileListView::SetDirectory);
//     // shown for the first time: the volumes are listed and the root of the
//     // current folder's volume is announced.
//     tree->setDrive(QStringLiteral("/media/usb"));  // moves to that volume's root

#include "filelist/model/LetterCase.h"
#include "foldertree/VolumeComboBox.h"

#include <QIcon>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

class QLabel;

class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent = nullptr);
    ~FolderTree() override;

    // Letter case of folder names in the tree; volume nodes keep their root path.
    LetterCase CharCase() const { return m_charCase; }
    // A different case builds the tree again (once it has been built): every
    // expansion is lost and the root of Drive is announced.
    void setCharCase(LetterCase charCase);

    // Full path of the current node: the root for a volume ("/", "/media/usb"),
    // otherwise without a trailing "/". Folder names that are not UTF-8 are
    // kept as FileNames.h describes; nodes and DirLabel show them through
    // DisplayFileName.
    const QString &Directory() const { return m_directory; }

    // Root of the current node's volume; empty before anything was announced.
    const QString &Drive() const { return m_drive; }
    // Selects the root node of volume `root` and announces it (twice when the
    // selection moved, so the second announcement comes after the drive box
    // has followed). Nothing happens for "" or the current Drive. A root
    // without a node is kept in Drive and the selection stays where it is.
    void setDrive(const QString &root);

    // Kept on the current volume; a plain reference, cleared if it is destroyed.
    VolumeComboBox *VolumeBox() const { return m_volumeBox; }
    void setVolumeBox(VolumeComboBox *box) { m_volumeBox = box; }
    // Shows Directory on every announcement; a plain reference.
    QLabel *DirLabel() const { return m_dirLabel; }
    void setDirLabel(QLabel *label) { m_dirLabel = label; }

    // Selects the node of folder `path` (absolute and clean), reading and
    // opening the folders on the way as a user would, and announces it.
    // Returns false when the way leads through a folder the tree does not
    // show (a hidden one, one gone, a path on no listed volume, a tree not
    // built yet); the deepest node found on the way is selected then.
    bool ShowFolder(const QString &path);

    // Lists the volumes again, reads the first level of every fixed volume and
    // selects the root of Drive (or of the current folder's volume, or the
    // first volume), which is announced. Runs when the tree is first shown.
    void RebuildTree();
    // Adds the sub-folders of `node` that it does not list yet, in order.
    void ScanSubfolders(QTreeWidgetItem *node);
    // Path of `node`: the volume root, joined with the folder names by "/".
    QString NodePath(const QTreeWidgetItem *node) const;
    // `name` in the letter case of CharCase (ASCII letters only).
    QString CasedName(const QString &name) const;

    // Root node of each volume, by root path.
    const QMap<QString, QTreeWidgetItem *> &DriveNodes() const { return m_driveNodes; }
    // The node whose path Directory holds.
    QTreeWidgetItem *CurrentNode() const { return m_currentNode; }
    // The volume last announced through driveChanged.
    const QString &LastDrive() const { return m_lastDrive; }
    // Icons of folder nodes, taken from the first folder of a scan one level
    // below a volume.
    const QIcon &ClosedFolderIcon() const { return m_closedFolderIcon; }
    const QIcon &OpenFolderIcon() const { return m_openFolderIcon; }

    // Shared by every tree: set while setDrive() moves a tree, so that a drive
    // box echoing the change back does not start another move.
    static bool DriveChanging() { return s_driveChanging; }
    // Shared by every tree: the node that was current at the last click.
    static QTreeWidgetItem *LastClickedNode() { return s_lastClickedNode; }

signals:
    // An announcement, in this order: the announced node lies on another
    // volume than the one announced last (then the volume box follows) ...
    void driveChanged(const QString &drive);
    // ... a node was announced (selected, or clicked once more) ...
    void directoryChanged(const QString &directory);
    // ... and last, with the node.
    void nodeAnnounced(QTreeWidgetItem *node);
    // After every left click in the tree, once a second click has been handled.
    // Only the left button selects; a right click leaves the selection alone.
    void leftClickHandled();

protected:
    void showEvent(QShowEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A left click ended: a second click on the current node announces it again.
    virtual void Click();

private:
    class FolderNode;

    // About to select `node`: a volume that is not fixed is read each time it
    // is selected, when it holds data, so a new medium's folders appear.
    void aboutToSelect(QTreeWidgetItem *node);
    // The announcement of `node`, in the order the main window relies on.
    void announce(QTreeWidgetItem *node);
    void expanding(QTreeWidgetItem *node);
    // `node` was collapsed: a selection inside it moves to it.
    void collapsed(QTreeWidgetItem *node);
    void forgetLastClicked();

    LetterCase m_charCase = LetterCase::Normal;
    QString m_directory;
    QString m_drive;
    QString m_lastDrive;
    QPointer<VolumeComboBox> m_volumeBox;
    QPointer<QLabel> m_dirLabel;
    QMap<QString, QTreeWidgetItem *> m_driveNodes;
    QTreeWidgetItem *m_currentNode = nullptr;
    QIcon m_closedFolderIcon;
    QIcon m_openFolderIcon;
    bool m_built = false;
    // Set while RebuildTree replaces the nodes: selections Qt reports then are
    // not announced.
    bool m_quiet = false;
    // Counts the rebuilds, so an announcement stops when a handler rebuilt the tree.
    int m_generation = 0;

    static bool s_driveChanging;
    static QTreeWidgetItem *s_lastClickedNode;
    static const FolderTree *s_lastClickedOwner;
};
