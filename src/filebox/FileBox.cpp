/*
 * Shows a folder's entries, or the drives, as a flat table in a tree view, filtered by mask, file
 * type and view options. A new directory, mask, file type, letter case or set of options leads to
 * FillFileList, which collects the items aside and passes them to setItems, where rows are
 * replaced, sorted and numbered. The model keeps no data of its own but reads the box's items and
 * columns, so a change to either must sit between its begin and end calls. Selection changes and
 * renames arrive at Change, which updates the file name, the linked edit and the handler.
 */
#include "filebox/FileBox.h"

#include "filebox/model/FileMask.h"
#include "platform/Cursor.h"
#include "platform/Paths.h"
#include "platform/RenameFile.h"
#include "platform/Volumes.h"
#include "platform/qt/Keys.h"
#include "platform/qt/Services.h"
#include "platform/qt/SystemIcons.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// One flag for all boxes, not one per box: while any of them notifies its handlers,
// assignDirectory refuses a new directory in every box, so controls that follow each other cannot
// go round in circles.
bool directoryGuard = false;

// Sets DirectoryGuard for its lifetime; clears it on every way out, an
// exception from a notified handler included.
class DirectoryGuardScope {
public:
    DirectoryGuardScope() { directoryGuard = true; }
    // Clears the flag instead of restoring an earlier value. That is enough because scopes cannot
    // nest: assignDirectory returns before making one while the flag is set.
    ~DirectoryGuardScope() { directoryGuard = false; }
    DirectoryGuardScope(const DirectoryGuardScope &) = delete;
    DirectoryGuardScope &operator=(const DirectoryGuardScope &) = delete;
};

constexpr int kDefaultWidth = 430;

} // namespace

// The list's rows as a table: column 0 the caption and icon, then the report
// columns. Icons and the Type and Date Time texts are asked for only when a
// row is drawn.
class FileListModel : public QAbstractTableModel {
public:
    // The box is also the Qt parent, so it owns the model and m_box needs no release here.
    explicit FileListModel(TFileBox *box) : QAbstractTableModel(box), m_box(box) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent means a row, and rows have no children: this keeps the tree view flat.
        return parent.isValid() ? 0 : int(m_box->m_items.size());
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // At least one column even when m_columns is empty, as it is outside the report style;
        // otherwise the names would have nowhere to appear.
        return parent.isValid() ? 0 : std::max(1, int(m_box->m_columns.size()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const TListItem &item = *m_box->m_items[std::size_t(index.row())];
        const TFileBox::Column::Content content = contentOf(index.column());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(item, content);
        case Qt::DecorationRole:
            if (index.column() != 0 || !m_box->m_iconsShown)
                return {};
            return SystemIcons::service().Icon(m_box->iconPath(item), m_box->m_viewStyle == vsIcon
                                                                         ? SystemIconSize::Large
                                                                         : SystemIconSize::Small);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(index.column()) | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || std::size_t(section) >= m_box->m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_box->m_columns[std::size_t(section)].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignmentOf(section) | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // Only files can be edited, in the caption column alone; drives, folders and ".." never
        // can. A read-only box withholds the flag from every row, so an edit started by code is
        // refused as well.
        if (index.isValid() && index.column() == 0 && !m_box->m_readOnly
            && m_box->m_items[std::size_t(index.row())]->isFile())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // The end of an in-place edit: the rename hook may set the text back.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
            return false;
        TListItem *item = m_box->m_items[std::size_t(index.row())].get();
        QString text = value.toString();
        // An edit closed without a change must not reach the disk.
        if (text == item->m_caption)
            return false;
        // `text` goes in as the wish and comes back as the result: a refused rename sets it to the
        // old caption, which the next test recognises.
        m_box->RenameEditedFile(item, text);
        if (text == item->m_caption)
            return false;
        item->m_caption = text;
        // The type text was looked up under the old name; dropping it makes the next drawing ask
        // again.
        item->m_type.reset();
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        // Comes last because the handler may list anew and destroy `item`; nothing may read it
        // after this call.
        m_box->Change(item, ctText);
        return true;
    }

    // The protected notifications, for the list that owns the rows.
    void beginRemoveAll() { beginRemoveRows(QModelIndex(), 0, rowCount() - 1); }
    void endRemoveAll() { endRemoveRows(); }
    void beginInsert(int count) { beginInsertRows(QModelIndex(), 0, count - 1); }
    void endInsert() { endInsertRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

private:
    TFileBox::Column::Content contentOf(int column) const
    {
        // Column 0 is the name even while m_columns is empty; a column out of range falls back to
        // the name too.
        if (column <= 0 || std::size_t(column) >= m_box->m_columns.size())
            return TFileBox::Column::Content::Name;
        return m_box->m_columns[std::size_t(column)].content;
    }

    Qt::Alignment alignmentOf(int column) const
    {
        if (column < 0 || std::size_t(column) >= m_box->m_columns.size())
            return Qt::AlignLeft;
        return m_box->m_columns[std::size_t(column)].alignment;
    }

    QString text(const TListItem &item, TFileBox::Column::Content content) const
    {
        using Content = TFileBox::Column::Content;
        if (content == Content::Name)
            return item.m_caption;
        // A drive has neither size, type nor time to show, so its report cells stay blank.
        if (item.m_kind == TListItem::Kind::Drive)
            return QString();
        switch (content) {
        case Content::Size:
            return QString::number(item.m_size);
        case Content::Type:
            return m_box->typeText(item);
        case Content::Time:
            return m_box->timeText(item);
        default:
            return QString();
        }
    }

    TFileBox *m_box;
};

// ---------------------------------------------------------------------------
// TListItem

bool TListItem::Selected() const
{
    // The view's selection model is the only record of the selection; the item contributes just
    // its row, so m_index must match its position in m_items.
    const QItemSelectionModel *selection = m_owner->selectionModel();
    return selection && selection->isSelected(m_owner->m_model->index(m_index, 0));
}

void TListItem::SetSelected(bool selected)
{
    QItemSelectionModel *selection = m_owner->selectionModel();
    if (!selection || selected == Selected())
        return;
    // The selection model does not enforce the view's selection mode, so the flags do: with
    // multiple selection the row is added, otherwise it replaces what was selected. Rows extends
    // the change across all columns.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    if (!selected)
        flags |= QItemSelectionModel::Deselect;
    else if (m_owner->m_multiSelect)
        flags |= QItemSelectionModel::Select;
    else
        flags |= QItemSelectionModel::ClearAndSelect;
    selection->select(m_owner->m_model->index(m_index, 0), flags);
}

// Gives the shown texts in the order size, type, time, leaving out hidden columns without a gap:
// with the size hidden and the other two shown, entry 0 is the type. Outside the report style, and
// for drives, the list is empty.
QStringList TListItem::SubItems() const
{
    QStringList texts;
    if (m_owner->m_viewStyle != vsReport || m_kind == Kind::Drive)
        return texts;
    if (m_owner->m_sizeShown)
        texts.append(QString::number(m_size));
    if (m_owner->m_typeShown)
        texts.append(m_owner->typeText(*this));
    if (m_owner->m_timeShown)
        texts.append(m_owner->timeText(*this));
    return texts;
}

void TListItem::EditCaption()
{
    // The model's flags still decide: the view opens no editor for a row that is not editable.
    m_owner->edit(m_owner->m_model->index(m_index, 0));
}

// ---------------------------------------------------------------------------
// TFileBox

TFileBox::TFileBox(QWidget *parent) : QTreeView(parent)
{
    // Set before anything else, since BuildColumns and SetViewStyle further down both go through
    // m_model.
    m_model = new FileListModel(this);
    setModel(m_model);

    // A flat list of rows of one height: the view then lays out ten thousand
    // rows without measuring each.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);

    resize(kDefaultWidth, height());
    // Mask and list are assigned directly because SetFileMask would read the folder at once; the
    // constructor leaves the first listing to showEvent or to a setter.
    m_fileMask = QStringLiteral("*.*");
    m_maskList = {m_fileMask};
    SetMultiSelect(false);
    applyEditTriggers();
    BuildColumns();
}

TFileBox::~TFileBox()
{
    if (m_fileEdit)
        m_fileEdit->removeEventFilter(this);
}

bool TFileBox::DirectoryGuard()
{
    return directoryGuard;
}

void TFileBox::SetDirectory(const QString &directory)
{
    assignDirectory(directory);
}

// Returns true only when it has listed the new directory itself, which is how SetFileMask knows
// whether a listing is still due. An empty directory is stored without listing, and the result is
// then false.
bool TFileBox::assignDirectory(const QString &directory)
{
    // The text is compared before it is expanded, so another spelling of the current folder passes
    // this test and is listed again.
    if (directoryGuard || directory == m_directory)
        return false;
    if (directory.isEmpty()) {
        m_directory.clear();
        return false;
    }
    const QString expanded = ExpandFileName(directory);
    // A path that belongs to no known volume leaves m_drive as it was.
    if (const std::optional<Volume> volume = Volumes::service().VolumeOf(expanded))
        m_drive = volume->root;
    m_directory = RemoveBackslash(expanded);
    {
        // The handlers run with m_directory already changed, so they can read the new value, but
        // before the rows are replaced. The guard ends with this block and does not cover the
        // listing.
        DirectoryGuardScope guard;
        if (!m_loading) {
            if (OnChangeDir)
                OnChangeDir(this);
            if (m_dirList && m_setDirListDirectory)
                m_setDirListDirectory(m_directory);
        }
    }
    FillFileList();
    return true;
}

void TFileBox::SetDrive(const QString &root)
{
    // An empty root asks for the list of drives. Any other goes through SetDirectory, where
    // m_drive is set from the volume found and not from the text given here.
    if (root.isEmpty()) {
        if (!m_drive.isEmpty())
            ListDrives();
        return;
    }
    if (root != m_drive)
        SetDirectory(AddBackslash(root));
}

void TFileBox::SetFileMask(const QString &mask)
{
    m_fileMask = mask;
    const SplitMask split = SplitFileMask(mask);
    // Stored before assignDirectory is called, because the listing it starts already filters by
    // these patterns.
    m_maskList = split.patterns;
    // A mask may bring a directory along. If moving there listed the folder, a second listing
    // would be wasted; without a directory, or with one that was refused or is already current,
    // the listing below applies the new mask.
    if (!split.directory.isEmpty() && assignDirectory(split.directory))
        return;
    FillFileList();
}

void TFileBox::SetViewOptions(TViewOptions options)
{
    if (options == m_viewOptions)
        return;
    m_viewOptions = options;
    // Columns come first: BuildColumns sets m_foldersShown, which FillFileList reads.
    BuildColumns();
    FillFileList();
}

void TFileBox::SetFileType(TFileType fileType)
{
    // Folders are governed by the fbShowFolders option, so the directory bit is not kept in the
    // file type.
    m_fileType = fileType.without(ftVolumeID).without(ftDirectory);
    FillFileList();
}

void TFileBox::SetCharCase(TCharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    // The letter case is worked into each caption when its item is made, so the items have to be
    // made again.
    FillFileList();
}

void TFileBox::SetFileEdit(QLineEdit *edit)
{
    // The edit that is let go answers its keys by itself again.
    if (m_fileEdit)
        m_fileEdit->removeEventFilter(this);
    m_fileEdit = edit;
    if (edit)
        edit->installEventFilter(this);
}

void TFileBox::SetDirList(QObject *list, std::function<void(const QString &directory)> setDirectory)
{
    m_dirList = list;
    m_setDirListDirectory = list ? std::move(setDirectory) : nullptr;
}

void TFileBox::SetViewStyle(TViewStyle style)
{
    m_viewStyle = style;
    const int side = SystemIcons::pixels(style == vsIcon ? SystemIconSize::Large : SystemIconSize::Small);
    setIconSize(QSize(side, side));
    header()->setVisible(style == vsReport && m_showColumnHeaders);
    // Starts at 1 so that the name column is never hidden; the others show only in the report
    // style.
    for (int column = 1; column < m_model->columnCount(); ++column)
        setColumnHidden(column, style != vsReport);
}

void TFileBox::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyEditTriggers();
}

void TFileBox::applyEditTriggers()
{
    // Stops edits begun by key or click. Those begun by EditCaption are stopped by the model's
    // flags, which test m_readOnly as well.
    setEditTriggers(m_readOnly ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TFileBox::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFileBox::SetShowColumnHeaders(bool show)
{
    m_showColumnHeaders = show;
    header()->setVisible(m_viewStyle == vsReport && show);
}

void TFileBox::SetSortType(TSortType sortType)
{
    // Only stored: rows already shown keep their order, and the next setItems applies the new one.
    m_sortType = sortType;
}

void TFileBox::BuildColumns()
{
    m_iconsShown = m_viewOptions.contains(fbShowIcons);
    m_foldersShown = m_viewOptions.contains(fbShowFolders);

    // The model answers from m_columns, so the columns change only inside a reset. A reset also
    // drops the view's selection.
    m_model->beginReset();
    m_columns.clear();
    if (m_viewStyle == vsReport) {
        using Content = Column::Content;
        m_columns.push_back({Content::Name, QStringLiteral("Name"), 125, Qt::AlignLeft});
        m_sizeShown = m_viewOptions.contains(fbShowSize);
        if (m_sizeShown)
            m_columns.push_back({Content::Size, QStringLiteral("Size"), 60, Qt::AlignRight});
        m_typeShown = m_viewOptions.contains(fbShowType);
        if (m_typeShown)
            m_columns.push_back({Content::Type, QStringLiteral("Type"), 125, Qt::AlignLeft});
        m_timeShown = m_viewOptions.contains(fbShowTime);
        if (m_timeShown)
            m_columns.push_back({Content::Time, QStringLiteral("Date Time"), 100, Qt::AlignLeft});
    }
    m_model->endReset();

    // Widths wait until after the reset, when the header has a section for each new column.
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        header()->resizeSection(int(column), m_columns[column].width);
    // Without columns the one name column takes the whole width.
    header()->setStretchLastSection(m_columns.empty());
    // Called with the unchanged style to apply header visibility, icon size and hidden columns to
    // the rebuilt sections.
    SetViewStyle(m_viewStyle);
}

void TFileBox::FillFileList()
{
    // An empty mask leaves the present rows alone instead of emptying the list.
    if (m_fileMask.isEmpty())
        return;
    // Set before the folder is read, so a listing that fails counts as well and showEvent does not
    // try it again.
    m_listedOnce = true;
    const HourGlass hourGlass;
    m_fileCount = 0;

    // Without a directory the process's current folder is read. AddBackslash lets names be
    // appended directly, here and later in iconPath.
    const QString path = AddBackslash(m_directory.isEmpty() ? QStringLiteral(".") : m_directory);
    const ListingRules rules{m_maskList, m_foldersShown, m_fileType};
    // Taken once, so that all entries without a valid modification time show the same one.
    const QDateTime now = QDateTime::currentDateTime();
    // Filled aside, so the old rows stay intact and visible while the folder is read.
    std::vector<std::unique_ptr<TListItem>> items;

    // A volume root has no ".." of its own in the program's terms; the list
    // offers one that leads to the drive list.
    const bool atVolumeRoot = m_foldersShown && !m_directory.isEmpty() && isVolumeRoot(m_directory);
    try {
        if (atVolumeRoot) {
            DirEntry parent;
            parent.name = QStringLiteral("..");
            parent.attributes = faDirectory;
            if (ShowsEntry(rules, parent))
                AddFileItem(items, path, parent, now);
        }
        // At a volume root an enumerated ".." is skipped, since the one made above already stands
        // for it and would otherwise appear twice.
        EnumerateDirectory(path, [&](const DirEntry &entry) {
            if (atVolumeRoot && entry.name == QLatin1String(".."))
                return;
            if (ShowsEntry(rules, entry))
                AddFileItem(items, path, entry, now);
        });
    } catch (...) {
        // What was listed so far stays; the hourglass goes with the scope.
        m_listingPath = path;
        setItems(std::move(items));
        throw;
    }
    // Set before the rows go in: the view may ask for their icons as soon as they are inserted,
    // and iconPath builds on this path.
    m_listingPath = path;
    setItems(std::move(items));
}

void TFileBox::AddFileItem(std::vector<std::unique_ptr<TListItem>> &items, const QString &path,
                           const DirEntry &entry, const QDateTime &now)
{
    auto item = std::make_unique<TListItem>();
    item->m_owner = this;
    if (entry.isDirectory()) {
        item->m_kind = entry.name == QLatin1String("..") ? TListItem::Kind::Parent : TListItem::Kind::Folder;
        // The leading blank marks folders, and sortItems ranks by it. With fbUpperCase, a folder
        // "Docs" gets the caption " DOCS" while m_name stays "Docs", the form used for paths.
        item->m_caption = applyCharCase(QLatin1Char(' ') + entry.name);
        item->m_size = 0;
    } else {
        item->m_kind = TListItem::Kind::File;
        item->m_caption = applyCharCase(entry.name);
        item->m_size = entry.size;
    }
    item->m_name = entry.name;
    const QDateTime modified = entry.modified();
    item->m_time = modified.isValid() ? modified : now;
    items.push_back(std::move(item));
    // Counts every item added, folders and ".." included.
    ++m_fileCount;
}

void TFileBox::ListDrives()
{
    // Drives count as folders here: with folders hidden, the present list stays.
    if (!m_foldersShown)
        return;
    std::vector<std::unique_ptr<TListItem>> items;
    for (const Volume &volume : Volumes::service().VolumeList()) {
        const int kind = Volumes::service().DriveType(volume.root);
        if (kind == VolumeKind::Unknown || kind == VolumeKind::NoRoot)
            continue;
        auto item = std::make_unique<TListItem>();
        item->m_owner = this;
        item->m_kind = TListItem::Kind::Drive;
        item->m_caption = QLatin1Char(' ') + volume.root;
        item->m_name = volume.root;
        items.push_back(std::move(item));
    }
    // An empty directory tells DblClick that an item's name is already a whole path.
    m_directory.clear();
    setItems(std::move(items));
}

void TFileBox::setItems(std::vector<std::unique_ptr<TListItem>> items)
{
    // Asked before the rows go, because removing them clears the selection.
    const bool hadSelection = selectionModel() && selectionModel()->hasSelection();
    // Lets a selectionChanged round in progress notice that its row numbers now belong to other
    // items.
    ++m_generation;
    // Silences selectionChanged while rows go and come, when it would report items that no longer
    // exist. The destructor of `done` lowers the flag even if something below throws.
    m_replacingItems = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_replacingItems};

    // The test is needed because Qt's row notifications must not be given an empty range: with no
    // rows, the last row would be -1.
    if (!m_items.empty()) {
        m_model->beginRemoveAll();
        // Destroys the items; any TListItem pointer a caller still holds is invalid from here on.
        m_items.clear();
        m_model->endRemoveAll();
    }
    if (m_sortType == stText)
        sortItems(items);
    // After sorting, so that m_index is the row. Selected, SetSelected, EditCaption and
    // GetNextItem depend on this.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->m_index = int(i);
    if (!items.empty()) {
        m_model->beginInsert(int(items.size()));
        m_items = std::move(items);
        m_model->endInsert();
    }
    // Lowered before the handler runs, so that a selection it makes is reported as usual.
    m_replacingItems = false;
    // One call without an item stands for the lost selection, in place of one for each row.
    if (hadSelection)
        Change(nullptr, ctState);
}

void TFileBox::sortItems(std::vector<std::unique_ptr<TListItem>> &items) const
{
    // Captions in the user's collation order, regardless of letter case, with
    // the blank-led entries (" ..", then folders and drives) ahead of the
    // files. Sort keys make each comparison a plain byte comparison; the C
    // locale has no collation, and compares case-folded text.
    const QLocale locale;
    const bool plain = locale.language() == QLocale::C;
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Only one of the two texts is filled: `folded` for the C locale, `collated` otherwise. The
    // comparison below picks by the same `plain`.
    struct Key {
        int rank;
        std::optional<QCollatorSortKey> collated;
        QString folded;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (const auto &item : items) {
        Key key;
        // The rank outweighs the text: ".." is 0, other captions led by a blank are 1, the rest 2.
        key.rank = item->m_kind == TListItem::Kind::Parent ? 0 : item->m_caption.startsWith(QLatin1Char(' ')) ? 1 : 2;
        if (plain)
            key.folded = item->m_caption.toCaseFolded();
        else
            key.collated = collator.sortKey(item->m_caption);
        keys.push_back(std::move(key));
    }
    // Sorts row numbers rather than items, so keys and items stay aligned during the sort. For the
    // captions "b", " docs", "a" the ranks are 2, 1, 2 and the order becomes 1, 2, 0.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].rank != keys[b].rank)
            return keys[a].rank < keys[b].rank;
        const int byKey = plain ? keys[a].folded.compare(keys[b].folded) : keys[a].collated->compare(*keys[b].collated);
        if (byKey != 0)
            return byKey < 0;
        // Names that differ only in letter case: a fixed order all the same.
        return items[a]->m_caption < items[b]->m_caption;
    });
    std::vector<std::unique_ptr<TListItem>> sorted;
    sorted.reserve(items.size());
    // Each number occurs once in `order`, so no item is moved from twice.
    for (std::size_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

QString TFileBox::applyCharCase(const QString &caption) const
{
    switch (m_charCase) {
    case fbUpperCase:
        return AsciiUpper(caption);
    case fbLowerCase:
        return AsciiLower(caption);
    default:
        return caption;
    }
}

// Built from m_listingPath, the folder the rows came from, and from m_name, since a caption may
// carry a blank or changed letter case.
QString TFileBox::iconPath(const TListItem &item) const
{
    switch (item.m_kind) {
    case TListItem::Kind::Drive:
        return item.m_name;
    case TListItem::Kind::Parent:
        // The parent entry shows the listed folder itself.
        return RemoveBackslash(m_listingPath);
    default:
        return m_listingPath + item.m_name;
    }
}

QString TFileBox::typeText(const TListItem &item) const
{
    // Looked up on first use and kept with the item. Being optional, even an empty answer is
    // remembered; a rename resets it.
    if (!item.m_type)
        item.m_type = SystemIcons::service().TypeName(iconPath(item));
    return *item.m_type;
}

QString TFileBox::timeText(const TListItem &item) const
{
    // Formatted once. A rename does not touch m_time, so this text needs no reset.
    if (item.m_timeText.isEmpty())
        item.m_timeText = DateTimeToStr(item.m_time);
    return item.m_timeText;
}

bool TFileBox::isVolumeRoot(const QString &path) const
{
    // Any kind other than these two is taken to mean that the path is the root of a volume.
    const int kind = Volumes::service().DriveType(path);
    return kind != VolumeKind::NoRoot && kind != VolumeKind::Unknown;
}

TListItem *TFileBox::Item(int index) const
{
    // Out of range gives null, which Selected relies on when it passes -1 for no selection.
    if (index < 0 || std::size_t(index) >= m_items.size())
        return nullptr;
    return m_items[std::size_t(index)].get();
}

TListItem *TFileBox::Selected() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return nullptr;
    // Looks for the topmost selected row, since ranges need not come in row order: ranges 7 to 9
    // and 2 to 3 give row 2.
    int first = -1;
    for (const QItemSelectionRange &range : selection->selection()) {
        if (range.isValid() && (first < 0 || range.top() < first))
            first = range.top();
    }
    return Item(first);
}

int TFileBox::SelCount() const
{
    const QItemSelectionModel *selection = selectionModel();
    return selection ? int(selection->selectedRows(0).size()) : 0;
}

TListItem *TFileBox::GetNextItem(TListItem *item, bool selectedOnly) const
{
    // A null item starts at the first row, so passing each result back in visits every match until
    // null. The search reads m_index, so the item must belong to the current list.
    for (int row = item ? item->m_index + 1 : 0; std::size_t(row) < m_items.size(); ++row) {
        TListItem *next = m_items[std::size_t(row)].get();
        if (!selectedOnly || next->Selected())
            return next;
    }
    return nullptr;
}

TListItem *TFileBox::TopItem() const
{
    if (m_viewStyle == vsIcon)
        return nullptr;
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? Item(top.row()) : nullptr;
}

void TFileBox::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_replacingItems)
        return;
    // A set, because a row can turn up in several ranges; each is then reported once, from top to
    // bottom.
    std::set<int> rows;
    for (const QItemSelection *ranges : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *ranges) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.insert(row);
        }
    }
    // One notification per item, as each item's state changed; a handler
    // that lists anew ends the round, since these items are gone.
    const quint64 generation = m_generation;
    for (int row : rows) {
        if (generation != m_generation)
            break;
        // Fetched by row each time instead of collecting pointers beforehand, which a handler that
        // lists anew would leave dangling.
        if (TListItem *item = Item(row))
            Change(item, ctState);
    }
}

void TFileBox::Change(TListItem *Item, TItemChange Change)
{
    // The edit shows the first selected file, whichever item changed. With no selection, or a
    // folder or drive first, it shows the mask, and m_fileName keeps its last value.
    QString text = m_fileMask;
    if (const TListItem *first = Selected(); first && first->isFile()) {
        // The name on disk, not the caption: with CharCase the caption is
        // only how the name is shown, and names differ by letter case here.
        m_fileName = AddBackslash(m_directory) + first->m_name;
        text = first->m_caption;
    }
    // Done before OnChange, so the handler finds the edit and the file name up to date.
    if (!m_loading && m_fileEdit)
        m_fileEdit->setText(text);
    if (OnChange) {
        // Runs inside the view's own selection handling: an exception goes to
        // the application's hook rather than through Qt's frames.
        try {
            OnChange(this, Item, Change);
        } catch (const std::exception &error) {
            // Without an application object there is no hook to report to, and the exception
            // travels on.
            if (TApplication *application = Application())
                application->HandleException(this, error);
            else
                throw;
        }
    }
}

void TFileBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    DblClick();
}

void TFileBox::DblClick()
{
    const TListItem *item = Selected();
    // A double click beside the items still reaches the handler, which must then expect no
    // selected item.
    if (!item || item->m_caption.isEmpty()) {
        if (OnDblClick)
            OnDblClick(this);
        return;
    }
    // Entering a folder replaces the items, so `item` is not used afterwards and OnDblClick is not
    // called. With fbChangeDir off, folders take the path below, like files.
    if (!item->isFile() && m_viewOptions.contains(fbChangeDir)) {
        // Above a volume root lies the drive list. Elsewhere the ".." is appended like any folder
        // name and left to assignDirectory to expand.
        if (item->m_kind == TListItem::Kind::Parent && isVolumeRoot(m_directory))
            ListDrives();
        else if (m_directory.isEmpty())
            SetDirectory(AddBackslash(item->m_name));
        else
            SetDirectory(AddBackslash(m_directory) + item->m_name);
        return;
    }
    const QString path = AddBackslash(m_directory) + item->m_name;
    if (m_viewOptions.contains(fbOpenFile))
        Services::desktop().open(QUrl::fromLocalFile(ExpandFileName(path)));
    if (OnDblClick)
        OnDblClick(this);
}

void TFileBox::RenameEditedFile(TListItem *Item, QString &text)
{
    if (!Item)
        return;
    // The conditions run in order, so the disk is touched only for a file and a plain name. On
    // success only m_name changes here; setData updates the caption. In every other case `text` is
    // put back, which tells setData that nothing was renamed.
    const QString folder = AddBackslash(m_directory);
    // Only files are renamed, to a plain name, and never over another entry.
    if (Item->isFile() && IsPlainFileName(text) && RenameFileNoReplace(folder + Item->m_name, folder + text)) {
        Item->m_name = text;
        return;
    }
    text = Item->m_caption;
}

void TFileBox::FileEditKeyPress(QObject *Sender, QChar &Key)
{
    if (!Sender || Key != QLatin1Char('\r'))
        return;
    // A null key means handled: eventFilter checks for it and swallows the event, so the edit does
    // not act on Return too.
    Key = QChar();
    if (const auto *edit = qobject_cast<QLineEdit *>(Sender))
        SetFileMask(edit->text());
}

bool TFileBox::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the edit is being destroyed, looking at the guarded
    // pointer would treat a half-destroyed widget as a line edit.
    if (event->type() == QEvent::KeyPress && watched == m_fileEdit) {
        QChar key = KeyCharOf(static_cast<QKeyEvent *>(event));
        if (key == QLatin1Char('\r')) {
            FileEditKeyPress(watched, key);
            // Returning true ends the event here; every other key goes on to the edit.
            if (key.isNull())
                return true;
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void TFileBox::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    // The first showing stands for the window being made: the columns for
    // the current style, and a first listing when nothing set one off yet.
    if (!m_shownOnce) {
        m_shownOnce = true;
        BuildColumns();
        // Skipped when a setter has listed before the first showing, so the folder is not read
        // twice.
        if (!m_listedOnce)
            FillFileList();
    }
}
