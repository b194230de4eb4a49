#pragma once
// FileListView: the file list. It shows the entries of one folder: the files whose
// names match a mask of wildcard patterns ("*.ic?;*.exe"), each with the icon
// the desktop gives it, and on request the folder's sub-folders, a ".."
// entry and a list of the volumes for moving about, with Size, Type and
// Date Time columns. A double click can change folder or open the file; an
// edited caption renames the file on disk (never over another file); the
// selection is kept in FileName and in a linked line edit.
//
// Entries are items in list order, sorted by caption. A caption that begins
// with a blank is not a file: " sub" is a folder, " .." the parent folder,
// " /media/usb" a volume of the drive list; these sort ahead of the files.
// Names keep the bytes they have on disk (platform/FileNames.h): a name that
// is not UTF-8 is listed, opened and renamed as it is, and shown with U+FFFD
// for the bytes that cannot be read.
//
// The items and their selection live in a FileList (filelist/model); this
// class is the widget over it. The view's own selection follows the list's
// before the next paint or input, so selecting thousands of items one by one
// costs little more than selecting one.
//
// Every setter acts at once: a new FileMask, FileType, CharCase or
// ViewOptions lists the folder again, and so does a new Directory. Listing
// reads the folder once and never opens a file; icons are asked of
// SystemIcons only for the rows that are drawn. A file's own icon is worked
// out off the interface thread: its row shows the icon of its type at once
// and is drawn again when its own icon comes. Listing another folder cancels
// the icons of the last one that are still to come.
//
// Walking the list, as the main window does:
//
//     for (FileListItem *item = box->GetNextItem(nullptr, true); item;
//          item = box->GetNextItem(item, true))
//         use(AddBackslash(box->Directory()) + item->Name());
//
// An item lives until the next listing or drive list; after that, take the
// items anew (Item(0), GetNextItem(nullptr, ...)).

#include "filelist/model/DirectoryListing.h"
#include "filelist/model/FileList.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>


class FileListModel;

enum class ViewOption { ShowIcons, ShowFolders, ShowSize, ShowType, ShowTime, OpenFile, ChangeDir };
using ViewOptionSet = EnumSet<ViewOption>;
inline constexpr ViewOptionSet kAllViewOptions = ViewOptionSet::fromBits(127);

// What changed about an item.
enum class ItemChange { Text, Image, State };

class FileListView;

// One entry of the list, valid until the next listing.
class FileListItem {
public:
    using Kind = FileItemKind;

    // The caption: the file name, " " + the folder name, " ..", or " " + a
    // volume root, in the letter case CharCase asks for. Its bytes are the
    // disk's; the list shows DisplayFileName of it.
    const QString &Caption() const;
    // The entry's name on disk, whatever CharCase shows (for a drive entry,
    // the volume root). The caption may differ from it only in letter case.
    const QString &Name() const;
    Kind kind() const;
    bool isFile() const { return kind() == Kind::File; }

    // Position in list order, from 0.
    int Index() const { return m_index; }

    bool Selected() const;
    // Selects or unselects this item; the list emits itemChanged once. In a
    // list without MultiSelect, selecting an item unselects the others.
    void SetSelected(bool selected);

    // The texts of the Size, Type and Date Time columns that are shown, in
    // that order (none for a drive entry).
    QStringList SubItems() const;

    // Starts editing the caption in place, when the list allows it.
    void EditCaption();

private:
    friend class FileListView;
    friend class FileListModel;

    const FileItem &entry() const;
    FileItem &entry();

    FileListView *m_owner = nullptr;
    int m_index = -1;
    mutable std::optional<QString> m_type; // worked out when first shown
    mutable QString m_timeText;
};

class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);
    ~FileListView() override;

    // The listed folder: a full path without a trailing "/" except the root
    // "/". Empty before any was set, and while the drive list is shown.
    // Setting it (a relative path counts from the current folder) lists the
    // folder and tells directoryChanged and DirList, unless the text equals the
    // current one exactly, or DirectoryGuard is set; an empty text empties it
    // without listing.
    const QString &Directory() const { return m_directory; }
    void SetDirectory(const QString &directory);

    // The root of the volume that holds Directory; empty before any. Setting
    // another volume's root lists that root; setting "" shows the drive list
    // (when folders are shown) and keeps Drive as it was.
    const QString &Drive() const { return m_drive; }
    void SetDrive(const QString &root);

    // The mask text exactly as last set. Setting it (even to the same text)
    // splits it into patterns and lists again; a folder in front of the last
    // pattern becomes the Directory. An empty mask lists nothing and leaves
    // the entries as they are.
    const QString &FileMask() const { return m_fileMask; }
    void SetFileMask(const QString &mask);
    // The patterns split from FileMask, lower-cased, in order.
    const QStringList &MaskList() const { return m_maskList; }

    ViewOptionSet ViewOptions() const { return m_viewOptions; }
    // Lists again with the new columns when the set changes.
    void SetViewOptions(ViewOptionSet options);

    // Which attributes an entry must have one of; FileAttribute::Normal takes every entry.
    // Never holds FileAttribute::VolumeId or FileAttribute::Directory. Setting it lists again.
    FileAttributes FileType() const { return m_fileType; }
    void SetFileType(FileAttributes fileType);

    LetterCase CharCase() const { return m_charCase; }
    void SetCharCase(LetterCase charCase);

    // The full path of the file that was last the first selected item. Kept
    // when the selection empties or moves to a folder.
    const QString &FileName() const { return m_fileName; }
    // Entries the last listing added, ".." and folders included.
    int FileCount() const { return m_fileCount; }
    // What the list says when its folder cannot be read ("This folder cannot
    // be read: Permission denied."); empty when it could be.
    QString UnreadableText() const;

    // A line edit that shows the selected file's caption, or the mask when no
    // file is selected; Enter in it applies its text as FileMask. Not owned;
    // the link ends when the edit is destroyed.
    QLineEdit *FileEdit() const { return m_fileEdit; }
    void SetFileEdit(QLineEdit *edit);

    // A folder list kept on the same folder: after each change of Directory,
    // `setDirectory` is called with it. Not owned; the link ends when `list`
    // is destroyed. nullptr removes the link.
    void SetDirList(QObject *list, std::function<void(const QString &directory)> setDirectory);
    QObject *DirList() const { return m_dirList; }

    // Lists Directory again under the current mask and options, under the
    // hourglass, reading the folder once. Does nothing while FileMask is empty.
    void FillFileList();

    // The items, in list order. Selected, SelCount and GetNextItem take the
    // same time however many items the list has, so walking the selection is
    // in step with its size.
    int ItemCount() const { return m_list.count(); }
    FileListItem *Item(int index) const;
    // The first selected item in list order, or nullptr.
    FileListItem *Selected() const;
    int SelCount() const;
    // The next item after `item` in list order (from the start when `item` is
    // nullptr); with `selectedOnly`, the next selected one. nullptr when none.
    FileListItem *GetNextItem(FileListItem *item, bool selectedOnly) const;

    // Report columns: caption, width and alignment, as BuildColumns made them.
    struct Column {
        enum class Content { Name, Size, Type, Time };
        Content content = Content::Name;
        QString caption;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    const std::vector<Column> &Columns() const { return m_columns; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    void SetShowColumnHeaders(bool show);

    // While a window assigns its stored settings: Directory changes tell
    // neither directoryChanged nor DirList, and the selection is not echoed in
    // FileEdit.
    void SetLoading(bool loading) { m_loading = loading; }

    // Set while any file list tells directoryChanged and DirList of a new
    // Directory; meanwhile every file list ignores Directory assignments, so a
    // folder list that answers with the same folder starts no second change.
    static bool DirectoryGuard();

    // Unselects every item. The view's selection follows the list's: change
    // it through here, FileListItem::SetSelected or the user's input, not
    // through the view's selection model.
    void clearSelection();

    // The end of an in-place edit: renames the item's file to `text` in
    // Directory. When that fails, `text` becomes the item's caption again, so
    // the caption stays. Fails for folders, "..", drives, names that are
    // empty, "." or ".." or hold a "/", and when `text` already exists.
    void RenameEditedFile(FileListItem *Item, QString &text);
    // The key handler of FileEdit: Enter (13) is swallowed (Key becomes 0)
    // and the edit's text becomes FileMask.
    void FileEditKeyPress(QObject *Sender, QChar &Key);

signals:
    // After each change of Directory.
    void directoryChanged(const QString &directory);
    // A double click on a file (after opening it when OpenFile is set), or on
    // anything while ChangeDir is off.
    void fileDoubleClicked();
    // Every change of an item: its caption, its image or its state, selection
    // included. FileName is already up to date. A new listing is no change of
    // an item: it drops the selection without a signal.
    void itemChanged(FileListItem *item, ItemChange change);

protected:
    // Acts on the first selected item, not the one under the mouse: changes
    // folder or shows the drive list (ChangeDir), or opens the file
    // (OpenFile) and emits fileDoubleClicked.
    virtual void DblClick();
    // Only the left button (selecting, double click) and the right one
    // (selecting, context menu) act; a left double click alone is DblClick.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FileListItem;
    friend class FileListModel;
    friend class FileSelectionModel;

    // Sets Directory; true when that listed the folder.
    bool assignDirectory(const QString &directory);
    void BuildColumns();
    void ListDrives();
    // Replaces the items by `items`, sorted; the selection goes without a
    // change notification.
    void setItems(std::vector<FileItem> items);
    QString iconPath(const FileListItem &item) const;
    // Draws again the rows in view whose icons came.
    void iconsChanged(const QStringList &paths);
    // The icons of the listed folder still to come are not wanted any more.
    void cancelIcons();
    QString typeText(const FileListItem &item) const;
    QString timeText(const FileListItem &item) const;

    // The item-change notification: selection tracking, then itemChanged.
    void Change(FileListItem *Item, ItemChange Change);
    // Change for each of `rows` in order, until a handler lists anew.
    void changed(const std::vector<int> &rows);
    void setItemSelected(int row, bool selected);
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    // Gives the view the selection the list holds, when it has changed since.
    void showSelection();
    // Marks the view's selection as behind the list's; shown before the
    // view next draws or takes input, or from the event loop.
    void showSelectionLater();
    void applyEditTriggers();

    FileListModel *m_model = nullptr;
    FileList m_list;
    std::vector<FileListItem> m_handles; // one per item of m_list, in list order
    std::vector<Column> m_columns;
    QString m_listingPath; // the path the items were listed from, with "/"

    QString m_directory;
    QString m_drive;
    QString m_fileName;
    QString m_fileMask;
    QStringList m_maskList;
    ViewOptionSet m_viewOptions = kAllViewOptions;
    bool m_iconsShown = false;
    bool m_foldersShown = false;
    bool m_sizeShown = false;
    bool m_typeShown = false;
    bool m_timeShown = false;
    FileAttributes m_fileType{FileAttribute::Normal};
    int m_fileCount = 0;
    // The system's reason why the listed folder could not be opened.
    QString m_unreadableReason;
    QPointer<QLineEdit> m_fileEdit;
    QPointer<QObject> m_dirList;
    std::function<void(const QString &)> m_setDirListDirectory;
    LetterCase m_charCase = LetterCase::Normal;

    bool m_readOnly = false;
    bool m_multiSelect = false;
    bool m_showColumnHeaders = true;
    bool m_loading = false;
    bool m_listedOnce = false;
    bool m_shownOnce = false;
    bool m_replacingItems = false;
    // The view's selection lags behind m_list's until showSelection runs.
    bool m_selectionToShow = false;
    bool m_showingSelection = false;
    quint64 m_generation = 0; // counts listings, so a walk can tell its items went
};
