#include "filelist/FileListView.h"

#include "filelist/model/FileMask.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/RenameFile.h"
#include "platform/Volumes.h"
#include "platform/qt/Keys.h"
#include "platform/qt/Services.h"
#include "fileicons/SystemIcons.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

bool directoryGuard = false;

// Sets DirectoryGuard for its lifetime; clears it on every way out, an
// exception from a notified handler included.
class DirectoryGuardScope {
public:
    DirectoryGuardScope() { directoryGuard = true; }
    ~DirectoryGuardScope() { directoryGuard = false; }
    DirectoryGuardScope(const DirectoryGuardScope &) = delete;
    DirectoryGuardScope &operator=(const DirectoryGuardScope &) = delete;
};

constexpr int kDefaultWidth = 430;

// The address of a local file, from the bytes of its path, so that a name
// that is not UTF-8 still leads to the file.
QUrl FileUrl(const QString &path)
{
    return QUrl::fromEncoded("file://" + EncodeFileName(path).toPercentEncoding("/"));
}

// The rows of a selection as runs (first, last).
std::vector<std::pair<int, int>> RowRuns(const QItemSelection &selection)
{
    std::vector<std::pair<int, int>> runs;
    runs.reserve(std::size_t(selection.size()));
    for (const QItemSelectionRange &range : selection) {
        if (range.isValid())
            runs.emplace_back(range.top(), range.bottom());
    }
    return runs;
}

} // namespace

// The view's selection model, which catches up with the list's selection
// before the view changes it, so that a click or a key adds to what the list
// holds rather than to what was last shown.
class FileSelectionModel : public QItemSelectionModel {
public:
    FileSelectionModel(QAbstractItemModel *model, FileListView *box) : QItemSelectionModel(model, box), m_box(box) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        m_box->showSelection();
        QItemSelectionModel::setCurrentIndex(index, command);
    }
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        m_box->showSelection();
        QItemSelectionModel::select(index, command);
    }
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        m_box->showSelection();
        QItemSelectionModel::select(selection, command);
    }
    void clear() override
    {
        m_box->showSelection();
        QItemSelectionModel::clear();
    }
    // A reset of the model (new columns) drops the view's selection without
    // a word; the list keeps its own, and shows it again.
    void reset() override
    {
        QItemSelectionModel::reset();
        m_box->showSelectionLater();
    }

private:
    FileListView *m_box;
};

// The list's rows as a table: column 0 the caption and icon, then the report
// columns. Icons and the Type and Date Time texts are asked for only when a
// row is drawn.
class FileListModel : public QAbstractTableModel {
public:
    explicit FileListModel(FileListView *box) : QAbstractTableModel(box), m_box(box) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_box->m_list.count();
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(1, int(m_box->m_columns.size()));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const FileListItem &item = m_box->m_handles[std::size_t(index.row())];
        const FileListView::Column::Content content = contentOf(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return DisplayFileName(text(item, content));
        case Qt::EditRole:
            // The caption with the disk's bytes, so that an edit that keeps
            // them renames to them.
            return text(item, content);
        case Qt::DecorationRole:
            if (index.column() != 0 || !m_box->m_iconsShown)
                return {};
            return SystemIcons::service().Icon(m_box->iconPath(item), SystemIconSize::Small);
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
        if (index.isValid() && index.column() == 0 && !m_box->m_readOnly
            && m_box->m_list.at(index.row()).isFile())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // The end of an in-place edit: the rename hook may set the text back.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
            return false;
        FileListItem *item = &m_box->m_handles[std::size_t(index.row())];
        QString text = value.toString();
        if (text == item->Caption())
            return false;
        m_box->RenameEditedFile(item, text);
        if (text == item->Caption())
            return false;
        item->entry().caption = text;
        item->m_type.reset();
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        m_box->Change(item, ItemChange::Text);
        return true;
    }

    // The protected notifications, for the list that owns the rows.
    void beginRemoveAll() { beginRemoveRows(QModelIndex(), 0, rowCount() - 1); }
    void endRemoveAll() { endRemoveRows(); }
    void beginInsert(int count) { beginInsertRows(QModelIndex(), 0, count - 1); }
    void endInsert() { endInsertRows(); }
    void beginReset() { beginResetModel(); }
    void iconChanged(int row) { emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole}); }
    void endReset() { endResetModel(); }

private:
    FileListView::Column::Content contentOf(int column) const
    {
        if (column <= 0 || std::size_t(column) >= m_box->m_columns.size())
            return FileListView::Column::Content::Name;
        return m_box->m_columns[std::size_t(column)].content;
    }

    Qt::Alignment alignmentOf(int column) const
    {
        if (column < 0 || std::size_t(column) >= m_box->m_columns.size())
            return Qt::AlignLeft;
        return m_box->m_columns[std::size_t(column)].alignment;
    }

    QString text(const FileListItem &item, FileListView::Column::Content content) const
    {
        using Content = FileListView::Column::Content;
        if (content == Content::Name)
            return item.Caption();
        if (item.kind() == FileListItem::Kind::Drive)
            return QString();
        switch (content) {
        case Content::Size:
            return QString::number(item.entry().size);
        case Content::Type:
            return m_box->typeText(item);
        case Content::Time:
            return m_box->timeText(item);
        default:
            return QString();
        }
    }

    FileListView *m_box;
};

// ---------------------------------------------------------------------------
// FileListItem

const FileItem &FileListItem::entry() const
{
    return m_owner->m_list.at(m_index);
}

FileItem &FileListItem::entry()
{
    return m_owner->m_list.at(m_index);
}

const QString &FileListItem::Caption() const
{
    return entry().caption;
}

const QString &FileListItem::Name() const
{
    return entry().name;
}

FileListItem::Kind FileListItem::kind() const
{
    return entry().kind;
}

bool FileListItem::Selected() const
{
    return m_owner->m_list.isSelected(m_index);
}

void FileListItem::SetSelected(bool selected)
{
    m_owner->setItemSelected(m_index, selected);
}

QStringList FileListItem::SubItems() const
{
    QStringList texts;
    if (kind() == Kind::Drive)
        return texts;
    if (m_owner->m_sizeShown)
        texts.append(QString::number(entry().size));
    if (m_owner->m_typeShown)
        texts.append(m_owner->typeText(*this));
    if (m_owner->m_timeShown)
        texts.append(m_owner->timeText(*this));
    return texts;
}

void FileListItem::EditCaption()
{
    m_owner->edit(m_owner->m_model->index(m_index, 0));
}

// The name editor is filled once, as it opens. Qt fills an open editor again
// whenever its cell changes, and a file's icon coming in while its name is
// edited would otherwise wipe what the user has typed.
class NameEditDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static constexpr char kFilled[] = "nameEditFilled";
        if (editor->property(kFilled).toBool())
            return;
        editor->setProperty(kFilled, true);
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

// ---------------------------------------------------------------------------
// FileListView

FileListView::FileListView(QWidget *parent) : QTreeView(parent)
{
    m_model = new FileListModel(this);
    setModel(m_model);
    setItemDelegate(new NameEditDelegate(this));
    QItemSelectionModel *plain = selectionModel();
    setSelectionModel(new FileSelectionModel(m_model, this));
    delete plain;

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
    m_fileMask = QStringLiteral("*.*");
    m_maskList = {m_fileMask};
    SetMultiSelect(false);
    applyEditTriggers();
    BuildColumns();
    connect(&SystemIcons::events(), &SystemIconEvents::iconsChanged, this, &FileListView::iconsChanged);
}

FileListView::~FileListView()
{
    if (m_fileEdit)
        m_fileEdit->removeEventFilter(this);
}

bool FileListView::DirectoryGuard()
{
    return directoryGuard;
}

void FileListView::SetDirectory(const QString &directory)
{
    assignDirectory(directory);
}

bool FileListView::assignDirectory(const QString &directory)
{
    if (directoryGuard || directory == m_directory)
        return false;
    if (directory.isEmpty()) {
        m_directory.clear();
        return false;
    }
    const QString expanded = ExpandFileName(directory);
    if (const std::optional<Volume> volume = Volumes::service().VolumeOf(expanded))
        m_drive = volume->root;
    m_directory = RemoveBackslash(expanded);
    {
        DirectoryGuardScope guard;
        if (!m_loading) {
            emit directoryChanged(m_directory);
            if (m_dirList && m_setDirListDirectory)
                m_setDirListDirectory(m_directory);
        }
    }
    FillFileList();
    return true;
}

void FileListView::SetDrive(const QString &root)
{
    if (root.isEmpty()) {
        if (!m_drive.isEmpty())
            ListDrives();
        return;
    }
    if (root != m_drive)
        SetDirectory(AddBackslash(root));
}

void FileListView::SetFileMask(const QString &mask)
{
    m_fileMask = mask;
    const SplitMask split = SplitFileMask(mask);
    m_maskList = split.patterns;
    if (!split.directory.isEmpty() && assignDirectory(split.directory))
        return;
    FillFileList();
}

void FileListView::SetViewOptions(ViewOptionSet options)
{
    if (options == m_viewOptions)
        return;
    m_viewOptions = options;
    BuildColumns();
    FillFileList();
}

void FileListView::SetFileType(FileAttributes fileType)
{
    m_fileType = fileType.without(FileAttribute::VolumeId).without(FileAttribute::Directory);
    FillFileList();
}

void FileListView::SetCharCase(LetterCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    FillFileList();
}

void FileListView::SetFileEdit(QLineEdit *edit)
{
    // The edit that is let go answers its keys by itself again.
    if (m_fileEdit)
        m_fileEdit->removeEventFilter(this);
    m_fileEdit = edit;
    if (edit)
        edit->installEventFilter(this);
}

void FileListView::SetDirList(QObject *list, std::function<void(const QString &directory)> setDirectory)
{
    m_dirList = list;
    m_setDirListDirectory = list ? std::move(setDirectory) : nullptr;
}

void FileListView::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyEditTriggers();
}

void FileListView::applyEditTriggers()
{
    setEditTriggers(m_readOnly ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void FileListView::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void FileListView::SetShowColumnHeaders(bool show)
{
    m_showColumnHeaders = show;
    header()->setVisible(show);
}

void FileListView::BuildColumns()
{
    m_iconsShown = m_viewOptions.contains(ViewOption::ShowIcons);
    m_foldersShown = m_viewOptions.contains(ViewOption::ShowFolders);

    m_model->beginReset();
    m_columns.clear();
    using Content = Column::Content;
    m_columns.push_back({Content::Name, tr("Name"), 125, Qt::AlignLeft});
    m_sizeShown = m_viewOptions.contains(ViewOption::ShowSize);
    if (m_sizeShown)
        m_columns.push_back({Content::Size, tr("Size"), 60, Qt::AlignRight});
    m_typeShown = m_viewOptions.contains(ViewOption::ShowType);
    if (m_typeShown)
        m_columns.push_back({Content::Type, tr("Type"), 125, Qt::AlignLeft});
    m_timeShown = m_viewOptions.contains(ViewOption::ShowTime);
    if (m_timeShown)
        m_columns.push_back({Content::Time, tr("Date Time"), 100, Qt::AlignLeft});
    m_model->endReset();

    for (std::size_t column = 0; column < m_columns.size(); ++column)
        header()->resizeSection(int(column), m_columns[column].width);
    // Every column keeps its width; the selection band is drawn past the last.
    header()->setStretchLastSection(false);
    const int side = SystemIcons::pixels(SystemIconSize::Small);
    setIconSize(QSize(side, side));
    header()->setVisible(m_showColumnHeaders);
}

void FileListView::FillFileList()
{
    if (m_fileMask.isEmpty())
        return;
    m_listedOnce = true;
    const HourGlass hourGlass;

    const ListingOptions options{{m_maskList, m_foldersShown, m_fileType}, m_charCase};
    std::vector<FileItem> items;
    if (ListingPath(m_directory) != m_listingPath)
        cancelIcons();
    m_listingPath = ListingPath(m_directory);
    m_unreadableReason.clear();
    try {
        if (const int error = ListFolder(m_directory, options, items))
            m_unreadableReason = QString::fromLocal8Bit(std::strerror(error));
    } catch (...) {
        // What was listed so far stays; the hourglass goes with the scope.
        m_fileCount = int(items.size());
        setItems(std::move(items));
        throw;
    }
    m_fileCount = int(items.size());
    setItems(std::move(items));
}

void FileListView::ListDrives()
{
    if (!m_foldersShown)
        return;
    m_unreadableReason.clear();
    std::vector<FileItem> items = ::ListDrives();
    cancelIcons();
    m_directory.clear();
    setItems(std::move(items));
}

void FileListView::setItems(std::vector<FileItem> items)
{
    ++m_generation;
    m_replacingItems = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_replacingItems};

    // The view lets go of its selection with the rows; the list's goes with
    // its items. Neither is a change of an item.
    m_selectionToShow = false;
    if (m_list.count() > 0) {
        m_model->beginRemoveAll();
        m_list.assign({});
        m_handles.clear();
        m_model->endRemoveAll();
    }
    SortByCaption(items, QLocale());
    if (!items.empty()) {
        m_model->beginInsert(int(items.size()));
        m_list.assign(std::move(items));
        m_handles.assign(std::size_t(m_list.count()), FileListItem());
        for (std::size_t i = 0; i < m_handles.size(); ++i) {
            m_handles[i].m_owner = this;
            m_handles[i].m_index = int(i);
        }
        m_model->endInsert();
    }
}

QString FileListView::iconPath(const FileListItem &item) const
{
    switch (item.kind()) {
    case FileListItem::Kind::Drive:
        return item.Name();
    case FileListItem::Kind::Parent:
        // The parent entry shows the listed folder itself.
        return RemoveBackslash(m_listingPath);
    default:
        return m_listingPath + item.Name();
    }
}

void FileListView::cancelIcons()
{
    if (!m_listingPath.isEmpty())
        SystemIcons::service().CancelFolder(m_listingPath);
}

void FileListView::iconsChanged(const QStringList &paths)
{
    if (!m_iconsShown || !isVisible())
        return;
    // Rows out of view ask for their icons when they come into it.
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return;
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
    const int last = bottom.isValid() ? bottom.row() : m_list.count() - 1;
    const QSet<QString> changed(paths.begin(), paths.end());
    for (int row = top.row(); row <= last; ++row) {
        if (changed.contains(iconPath(m_handles[std::size_t(row)])))
            m_model->iconChanged(row);
    }
}

QString FileListView::typeText(const FileListItem &item) const
{
    if (!item.m_type)
        item.m_type = SystemIcons::service().TypeName(iconPath(item));
    return *item.m_type;
}

QString FileListView::timeText(const FileListItem &item) const
{
    if (item.m_timeText.isEmpty())
        item.m_timeText = DateTimeToStr(item.entry().time);
    return item.m_timeText;
}

FileListItem *FileListView::Item(int index) const
{
    if (index < 0 || index >= m_list.count())
        return nullptr;
    return const_cast<FileListItem *>(&m_handles[std::size_t(index)]);
}

FileListItem *FileListView::Selected() const
{
    return Item(m_list.selection().first());
}

int FileListView::SelCount() const
{
    return m_list.selection().count();
}

FileListItem *FileListView::GetNextItem(FileListItem *item, bool selectedOnly) const
{
    const int after = item ? item->m_index : -1;
    if (selectedOnly)
        return Item(m_list.selection().next(after));
    return Item(after + 1);
}

void FileListView::setItemSelected(int row, bool selected)
{
    const std::vector<int> rows = m_list.setSelected(row, selected, m_multiSelect);
    if (rows.empty())
        return;
    showSelectionLater();
    changed(rows);
}

void FileListView::showSelectionLater()
{
    if (m_selectionToShow || m_replacingItems)
        return;
    m_selectionToShow = true;
    // Shown once for a whole run of changes, such as selecting all.
    QMetaObject::invokeMethod(this, &FileListView::showSelection, Qt::QueuedConnection);
}

void FileListView::showSelection()
{
    if (!m_selectionToShow || m_showingSelection)
        return;
    m_selectionToShow = false;
    m_showingSelection = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_showingSelection};

    // Cleared first and then selected as runs of whole rows: Qt compares the
    // old and new selections range by range, which costs little only while
    // one of them is empty.
    QItemSelection ranges;
    const int lastColumn = m_model->columnCount() - 1;
    for (const auto &[first, last] : m_list.selection().runs())
        ranges.append(QItemSelectionRange(m_model->index(first, 0), m_model->index(last, lastColumn)));
    selectionModel()->QItemSelectionModel::clearSelection();
    if (!ranges.isEmpty())
        selectionModel()->QItemSelectionModel::select(ranges, QItemSelectionModel::Select);
}

void FileListView::clearSelection()
{
    showSelection();
    QTreeView::clearSelection();
}

void FileListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_replacingItems || m_showingSelection)
        return;
    std::vector<int> rows = m_list.applyChange(RowRuns(selected), RowRuns(deselected));
    // The view emptied its selection (a call that bypassed showSelection):
    // the list's is empty too.
    if (!selectionModel()->hasSelection()) {
        for (int row = m_list.selection().first(); row >= 0; row = m_list.selection().first()) {
            m_list.setSelected(row, false, true);
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
    }
    changed(rows);
}

void FileListView::changed(const std::vector<int> &rows)
{
    // One notification per item, as each item's state changed; a handler
    // that lists anew ends the round, since these items are gone.
    const quint64 generation = m_generation;
    for (int row : rows) {
        if (generation != m_generation)
            break;
        if (FileListItem *item = Item(row))
            Change(item, ItemChange::State);
    }
}

void FileListView::Change(FileListItem *Item, ItemChange Change)
{
    QString text = m_fileMask;
    if (const FileListItem *first = Selected(); first && first->isFile()) {
        // The name on disk, not the caption: with CharCase the caption is
        // only how the name is shown, and names differ by letter case here.
        m_fileName = AddBackslash(m_directory) + first->Name();
        text = first->Caption();
    }
    if (!m_loading && m_fileEdit)
        m_fileEdit->setText(text);
    // Emitted inside the view's own selection handling: a slot that may
    // throw is connected through CatchingExceptions.
    emit itemChanged(Item, Change);
}

namespace {

// The buttons a list of files answers: the left one selects and opens, the
// right one selects and brings up the context menu. The middle button and
// extra buttons are a user's slip, not a command.
bool ActingButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton;
}

} // namespace

void FileListView::mousePressEvent(QMouseEvent *event)
{
    if (ActingButton(event->button()))
        QTreeView::mousePressEvent(event);
    else
        event->accept();
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (ActingButton(event->button()))
        QTreeView::mouseReleaseEvent(event);
    else
        event->accept();
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging out a selection is the left button's.
    if (event->buttons() & ~(Qt::LeftButton | Qt::RightButton))
        event->accept();
    else
        QTreeView::mouseMoveEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!ActingButton(event->button())) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        DblClick();
}

bool FileListView::viewportEvent(QEvent *event)
{
    // Whatever the view is about to draw or do, it does with the selection
    // the list holds.
    showSelection();
    return QTreeView::viewportEvent(event);
}

void FileListView::DblClick()
{
    const FileListItem *item = Selected();
    if (!item || item->Caption().isEmpty()) {
        emit fileDoubleClicked();
        return;
    }
    if (!item->isFile() && m_viewOptions.contains(ViewOption::ChangeDir)) {
        if (item->kind() == FileListItem::Kind::Parent && IsVolumeRoot(m_directory))
            ListDrives();
        else if (m_directory.isEmpty())
            SetDirectory(AddBackslash(item->Name()));
        else
            SetDirectory(AddBackslash(m_directory) + item->Name());
        return;
    }
    const QString path = AddBackslash(m_directory) + item->Name();
    if (m_viewOptions.contains(ViewOption::OpenFile))
        Services::desktop().open(FileUrl(ExpandFileName(path)));
    emit fileDoubleClicked();
}

void FileListView::RenameEditedFile(FileListItem *Item, QString &text)
{
    if (!Item)
        return;
    const QString folder = AddBackslash(m_directory);
    // Only files are renamed, to a plain name, and never over another entry.
    if (Item->isFile() && IsPlainFileName(text) && RenameFileNoReplace(folder + Item->Name(), folder + text)) {
        Item->entry().name = text;
        return;
    }
    text = Item->Caption();
}

void FileListView::FileEditKeyPress(QObject *Sender, QChar &Key)
{
    if (!Sender || Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    if (const auto *edit = qobject_cast<QLineEdit *>(Sender))
        SetFileMask(edit->text());
}

bool FileListView::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the edit is being destroyed, looking at the guarded
    // pointer would treat a half-destroyed widget as a line edit.
    if (event->type() == QEvent::KeyPress && watched == m_fileEdit) {
        QChar key = KeyCharOf(static_cast<QKeyEvent *>(event));
        if (key == QLatin1Char('\r')) {
            FileEditKeyPress(watched, key);
            if (key.isNull())
                return true;
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void FileListView::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    // The first showing stands for the window being made: the columns for
    // the current style, and a first listing when nothing set one off yet.
    if (!m_shownOnce) {
        m_shownOnce = true;
        BuildColumns();
        if (!m_listedOnce)
            FillFileList();
    }
}

void FileListView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (m_unreadableReason.isEmpty())
        return;
    // A folder that cannot be read is not an empty one: the list says so
    // below what it shows (at most the entry that leads up).
    QPainter painter(viewport());
    const int top = m_list.count() > 0 ? visualRect(m_model->index(m_list.count() - 1, 0)).bottom() + 4 : 4;
    const QRect room = viewport()->rect().adjusted(4, top, -4, -4);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(room, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, UnreadableText());
}

QString FileListView::UnreadableText() const
{
    return m_unreadableReason.isEmpty() ? QString()
                                        : tr("This folder cannot be read: %1.").arg(m_unreadableReason);
}

void FileListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    // A selected row is selected across the whole list, past its last column.
    const int end = header()->length() - header()->offset();
    if (end >= viewport()->width() || !selectionModel()->isRowSelected(index.row(), index.parent()))
        return;
    QStyleOptionViewItem rest = option;
    rest.rect = QRect(end, option.rect.top(), viewport()->width() - end, option.rect.height());
    rest.state |= QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &rest, painter, this);
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &rest, painter, this);
}
