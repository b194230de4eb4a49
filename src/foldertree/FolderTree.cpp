#include "foldertree/FolderTree.h"

#include "foldertree/FolderIcons.h"
#include "foldertree/VolumeComboBox.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <utility>
#include <vector>


namespace {

// A node keeps the real name of its folder (or the root of its volume) beside
// its text: with an upper- or lower-case display, or a name that is not UTF-8,
// the text is not a name the file system knows, and paths are built from the
// real names (kept as FileNames.h describes).
constexpr int NameRole = Qt::UserRole;

// Children stand in the order of their names after ASCII upper-casing, byte by
// byte; names that differ only in letter case (possible here, unlike on the
// disks the order was made for) follow each other by their own bytes.
using SortKey = std::pair<QByteArray, QByteArray>;

SortKey sortKeyOf(const QString &name)
{
    return {EncodeFileName(AsciiUpper(name)), EncodeFileName(name)};
}

// The names of the folders in `path`, links to folders included, except those
// beginning with "." (hidden on this system). A folder that cannot be read
// gives none. Names are read as bytes, so one that is not UTF-8 still leads
// back to its folder.
QStringList subfolderNames(const QString &path)
{
    QStringList names;
    for (const FolderEntry &entry : ReadFolder(path, true).entries)
        if (entry.folder && !entry.name.startsWith('.'))
            names << DecodeFileName(entry.name);
    return names;
}

QString nameOf(const QTreeWidgetItem *node)
{
    return node->data(0, NameRole).toString();
}

int levelOf(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

const QTreeWidgetItem *driveNodeOf(const QTreeWidgetItem *node)
{
    while (node->parent())
        node = node->parent();
    return node;
}

} // namespace

// A folder node draws the tree's folder icons, open while it is selected, so
// that they are asked for only when the node is painted.
class FolderTree::FolderNode : public QTreeWidgetItem {
public:
    FolderNode(const QString &text, const QString &name)
    {
        setText(0, DisplayFileName(text));
        setData(0, NameRole, name);
    }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DecorationRole && column == 0) {
            if (const auto *tree = qobject_cast<const FolderTree *>(treeWidget()))
                return isSelected() ? tree->OpenFolderIcon() : tree->ClosedFolderIcon();
        }
        return QTreeWidgetItem::data(column, role);
    }
};

bool FolderTree::s_driveChanging = false;
QTreeWidgetItem *FolderTree::s_lastClickedNode = nullptr;
const FolderTree *FolderTree::s_lastClickedOwner = nullptr;

FolderTree::FolderTree(QWidget *parent)
    : QTreeWidget(parent)
    // Until a scan finds a folder to ask, folders show the generic folder icon.
    , m_closedFolderIcon(ClosedFolderIconOf(QString()))
    , m_openFolderIcon(OpenFolderIconOf(QString()))
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long names are shown whole and the tree scrolls sideways to them: the
    // one column is as wide as the widest name shown, never cut to the view.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    resize(200, 200);
    connect(this, &QTreeWidget::itemExpanded, this,
            CatchingExceptions([this](QTreeWidgetItem *node) { expanding(node); }));
    connect(this, &QTreeWidget::itemCollapsed, this,
            CatchingExceptions([this](QTreeWidgetItem *node) { collapsed(node); }));
}

FolderTree::~FolderTree()
{
    m_quiet = true;
    forgetLastClicked();
}

void FolderTree::setCharCase(LetterCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    if (m_built)
        RebuildTree();
}

QString FolderTree::CasedName(const QString &name) const
{
    switch (m_charCase) {
    case LetterCase::Upper:
        return AsciiUpper(name);
    case LetterCase::Lower:
        return AsciiLower(name);
    case LetterCase::Normal:
        break;
    }
    return name;
}

QString FolderTree::NodePath(const QTreeWidgetItem *node) const
{
    if (!node)
        return {};
    QStringList names;
    for (; node->parent(); node = node->parent())
        names.prepend(nameOf(node));
    const QString root = nameOf(node);
    if (names.isEmpty())
        return root;
    return AddBackslash(root) + names.join(QLatin1Char('/'));
}

void FolderTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    // Being shown for the first time is where the tree's window is made.
    if (!m_built)
        CatchingExceptions([this] { RebuildTree(); })();
}

void FolderTree::RebuildTree()
{
    m_built = true;
    ++m_generation;
    HourGlass hourGlass;
    struct Restore {
        FolderTree *tree;
        bool updates;
        ~Restore()
        {
            tree->m_quiet = false;
            tree->setUpdatesEnabled(updates);
        }
    } restore{this, updatesEnabled()};
    setUpdatesEnabled(false);

    const QString remembered = m_drive;
    m_driveNodes.clear();
    m_quiet = true;
    forgetLastClicked();
    m_currentNode = nullptr;
    clear();

    IVolumeService &volumes = Volumes::service();
    for (const Volume &volume : volumes.VolumeList()) {
        const int kind = volumes.DriveType(volume.root);
        if (kind <= VolumeKind::NoRoot || m_driveNodes.contains(volume.root))
            continue;
        auto *node = new QTreeWidgetItem;
        node->setText(0, DisplayFileName(volume.root));
        node->setData(0, NameRole, volume.root);
        node->setIcon(0, DriveIcon(kind));
        addTopLevelItem(node);
        m_driveNodes.insert(volume.root, node);
        if (kind == VolumeKind::Fixed)
            ScanSubfolders(node);
    }

    m_drive = remembered;
    if (m_drive.isEmpty() || !m_driveNodes.contains(m_drive)) {
        const std::optional<Volume> here = volumes.VolumeOf(QDir::currentPath());
        m_drive = here ? here->root : QString();
        // A current folder on no listed volume starts the tree on the first one.
        if (!m_driveNodes.contains(m_drive) && topLevelItemCount() > 0)
            m_drive = nameOf(topLevelItem(0));
    }
    m_currentNode = m_driveNodes.value(m_drive);
    if (m_currentNode)
        m_directory = NodePath(m_currentNode);

    // Nothing is current after clear(), so selecting the start node is a move
    // that Qt reports and the start node is announced.
    setCurrentItem(nullptr);
    m_quiet = false;
    if (m_currentNode)
        setCurrentItem(m_currentNode);
}

bool FolderTree::ShowFolder(const QString &path)
{
    // The volume whose root is the longest start of the path holds it.
    QTreeWidgetItem *node = nullptr;
    QString root;
    for (auto volume = m_driveNodes.cbegin(); volume != m_driveNodes.cend(); ++volume) {
        const QString &candidate = volume.key();
        const bool holds = path == candidate || path.startsWith(AddBackslash(candidate));
        if (holds && candidate.size() > root.size())
            root = candidate, node = volume.value();
    }
    if (!node)
        return false;

    bool complete = true;
    const QStringList names = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        ScanSubfolders(node);
        QTreeWidgetItem *child = nullptr;
        for (int i = 0; i < node->childCount() && !child; ++i)
            if (nameOf(node->child(i)) == name)
                child = node->child(i);
        if (!child) {
            complete = false;
            break;
        }
        node->setExpanded(true);
        node = child;
    }
    if (node == m_currentNode)
        announce(node);
    else
        setCurrentItem(node);
    scrollToItem(node);
    return complete;
}

void FolderTree::ScanSubfolders(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString path = NodePath(node);
    const QStringList entries = subfolderNames(path);

    std::vector<std::pair<SortKey, QString>> found;
    found.reserve(entries.size());
    for (const QString &name : entries)
        found.emplace_back(sortKeyOf(name), name);
    if (found.empty())
        return;
    std::sort(found.begin(), found.end());

    if (levelOf(node) == 1) {
        const QString first = AddBackslash(path) + found.front().second;
        m_closedFolderIcon = ClosedFolderIconOf(first);
        m_openFolderIcon = OpenFolderIconOf(first);
    }

    // Merge into the children, which are in the same order already. Folders
    // listed before stay, even when they are gone from the disk.
    std::vector<SortKey> listed;
    listed.reserve(node->childCount());
    for (int i = 0; i < node->childCount(); ++i)
        listed.push_back(sortKeyOf(nameOf(node->child(i))));

    if (listed.empty()) {
        QList<QTreeWidgetItem *> children;
        children.reserve(qsizetype(found.size()));
        for (const auto &[key, name] : found)
            children.append(new FolderNode(CasedName(name), name));
        node->addChildren(children);
        return;
    }
    std::size_t at = 0;
    for (const auto &[key, name] : found) {
        while (at < listed.size() && listed[at] < key)
            ++at;
        if (at < listed.size() && listed[at] == key) {
            ++at;
            continue;
        }
        node->insertChild(int(at), new FolderNode(CasedName(name), name));
        listed.insert(listed.begin() + std::ptrdiff_t(at), key);
        ++at;
    }
}

void FolderTree::expanding(QTreeWidgetItem *node)
{
    // Reading the children's folders now tells each child whether it gets an
    // expand button, one level ahead of what the user sees.
    HourGlass hourGlass;
    for (int i = 0; i < node->childCount(); ++i)
        ScanSubfolders(node->child(i));
}

void FolderTree::collapsed(QTreeWidgetItem *node)
{
    // The selection must not stay on a node the user can no longer see: as on
    // the program's home system, it moves to the node that was collapsed,
    // which is announced, so the file list follows.
    if (m_quiet || !m_currentNode || m_currentNode == node)
        return;
    for (const QTreeWidgetItem *up = m_currentNode->parent(); up; up = up->parent()) {
        if (up == node) {
            setCurrentItem(node);
            return;
        }
    }
}

void FolderTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeWidget::currentChanged(current, previous);
    if (m_quiet)
        return;
    QTreeWidgetItem *node = itemFromIndex(current);
    if (!node)
        return;
    CatchingExceptions([this, node] {
        aboutToSelect(node);
        announce(node);
    })();
}

void FolderTree::aboutToSelect(QTreeWidgetItem *node)
{
    if (node->parent())
        return;
    const QString root = nameOf(node);
    const IVolumeService &volumes = Volumes::service();
    const int kind = volumes.DriveType(root);
    if (kind > VolumeKind::NoRoot && kind != VolumeKind::Fixed && volumes.HasData(root))
        ScanSubfolders(node);
}

void FolderTree::announce(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_directory = NodePath(node);
    m_currentNode = node;
    const std::optional<Volume> volume = Volumes::service().VolumeOf(m_directory);
    m_drive = volume ? volume->root : nameOf(driveNodeOf(node));

    // A handler may rebuild the tree or destroy it; what it left behind is not
    // announced any further.
    const QPointer<FolderTree> alive(this);
    const int generation = m_generation;
    const auto stillHere = [&] { return alive && m_generation == generation; };

    if (m_drive != m_lastDrive) {
        m_lastDrive = m_drive;
        emit driveChanged(m_drive);
        if (!stillHere())
            return;
        if (m_volumeBox)
            m_volumeBox->setDrive(m_drive);
        if (!stillHere())
            return;
    }
    if (m_dirLabel)
        m_dirLabel->setText(DisplayFileName(m_directory));
    emit directoryChanged(m_directory);
    if (!stillHere())
        return;
    emit nodeAnnounced(node);
}

void FolderTree::setDrive(const QString &root)
{
    if (s_driveChanging || root.isEmpty())
        return;
    const QString clean = QDir::cleanPath(root);
    if (clean == m_drive)
        return;
    m_drive = clean;
    QTreeWidgetItem *node = m_driveNodes.value(clean);
    if (!node)
        return;

    struct Changing {
        Changing() { s_driveChanging = true; }
        ~Changing() { s_driveChanging = false; }
    } changing;
    m_currentNode = node;
    setCurrentItem(node);
    scrollToItem(node);
    // Announced once more after the drive box has followed, also when the node
    // was selected already and Qt reported no move.
    announce(m_currentNode);
}

// Only the left button selects: a right click leaves the selection where it
// is (the tree does not select on a right click), and so does the middle one.
void FolderTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// Moving with a button held selects nothing either: the tree starts no drags
// of its own, and listing every folder the mouse passes over would refill
// the file list for each.
void FolderTree::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void FolderTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void FolderTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    CatchingExceptions([this] { Click(); })();
}

void FolderTree::Click()
{
    // The first click selects a node and announces it through the selection
    // change; a second click on it announces it again, so the user can ask for
    // a folder's files once more.
    const QPointer<FolderTree> alive(this);
    if (m_currentNode && m_currentNode == s_lastClickedNode) {
        announce(m_currentNode);
        if (!alive)
            return;
    } else {
        s_lastClickedNode = m_currentNode;
        s_lastClickedOwner = this;
    }
    emit leftClickHandled();
}

void FolderTree::forgetLastClicked()
{
    // The shared node must not outlive the nodes it points into.
    if (s_lastClickedOwner == this) {
        s_lastClickedNode = nullptr;
        s_lastClickedOwner = nullptr;
    }
}
