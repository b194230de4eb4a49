#pragma once
// What the file list holds, without the widget: the items of one listing of a
// folder (or of the drive list) in list order, and which of them are
// selected.
//
// Selecting, unselecting and asking about the selection cost next to nothing
// however long the list is, so that selecting all of twenty thousand files
// one by one, and walking them afterwards, takes time in step with their
// number.

#include "filelist/model/DirectoryListing.h"
#include "filelist/model/LetterCase.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

enum class FileItemKind { File, Folder, Parent, Drive };

struct FileItem {
    FileItemKind kind = FileItemKind::File;
    // The text the list shows: the file name; a blank and the name for a
    // folder; " .."; a blank and the volume root for a drive. CharCase
    // applies to all but drives. Names keep the bytes of the disk
    // (platform/FileNames.h); DisplayFileName makes them readable.
    QString caption;
    // The entry's name on disk, whatever the caption shows; for a drive, the
    // volume root.
    QString name;
    qint64 size = 0; // 0 for folders
    QDateTime time;  // when the time is unknown, when it was listed

    bool isFile() const { return kind == FileItemKind::File; }
};

struct ListingOptions {
    ListingRules rules;
    LetterCase charCase = LetterCase::Normal;
};

// The path a listing of `directory` reads, ending in "/": the directory, or
// the current folder when it is empty.
QString ListingPath(const QString &directory);

// Whether `path` is the root of one of the machine's volumes.
bool IsVolumeRoot(const QString &path);

// Reads `directory` once and appends the entries `options` show to `items`,
// in the order the folder gives them. At a volume root, with folders shown,
// a " .." entry comes first: it leads to the drive list, so the disk's own
// ".." is not listed there. A folder that cannot be read adds nothing but
// that entry, and answers the system's errno of why it could not be opened
// (0 when it could). Entries appended before an exception stay in `items`.
int ListFolder(const QString &directory, const ListingOptions &options, std::vector<FileItem> &items);

// The drive list: an entry for each volume of the machine that has a root.
std::vector<FileItem> ListDrives();

// Sorts by caption as the list shows it: " .." first, then the other
// blank-led entries (folders, drives), then the files; each group in the
// collation of `locale` without regard to letter case, and names that differ
// only in letter case with lower case first.
void SortByCaption(std::vector<FileItem> &items, const QLocale &locale);

// Which rows of a list are selected: a bit per row, and a bit per 64 rows
// that says whether any of them is, so that finding the next selected row
// skips whole runs of unselected ones.
class RowSelection {
public:
    // `rows` rows, none selected.
    void reset(int rows);
    int rows() const { return m_rows; }

    bool contains(int row) const;
    // Selects or unselects `row`; true when that changed its state. Rows out
    // of range are left alone.
    bool set(int row, bool selected);

    int count() const { return m_count; }
    // The first selected row, or -1.
    int first() const { return m_first; }
    // The first selected row after `row` (after -1: the first), or -1.
    int next(int row) const;
    // The selected rows as runs of neighbours, first and last row of each,
    // in order.
    std::vector<std::pair<int, int>> runs() const;

private:
    int m_rows = 0;
    int m_count = 0;
    int m_first = -1;
    std::vector<std::uint64_t> m_bits;    // bit r % 64 of word r / 64: row r
    std::vector<std::uint64_t> m_summary; // bit w % 64 of word w / 64: m_bits[w] != 0
};

// The items and their selection, kept in step: a new set of items starts
// with none selected.
class FileList {
public:
    void assign(std::vector<FileItem> items);

    int count() const { return int(m_items.size()); }
    const FileItem &at(int row) const { return m_items[std::size_t(row)]; }
    FileItem &at(int row) { return m_items[std::size_t(row)]; }

    const RowSelection &selection() const { return m_selection; }
    bool isSelected(int row) const { return m_selection.contains(row); }

    // Selects or unselects `row`. With `multiSelect` off, selecting a row
    // unselects every other one. Gives the rows whose state changed, in list
    // order.
    std::vector<int> setSelected(int row, bool selected, bool multiSelect);
    // Takes a change made elsewhere (by the view), as runs of rows (first,
    // last) now selected and now unselected. Gives the rows whose state
    // changed, in list order, each once.
    std::vector<int> applyChange(const std::vector<std::pair<int, int>> &selected,
                                 const std::vector<std::pair<int, int>> &deselected);

private:
    std::vector<FileItem> m_items;
    RowSelection m_selection;
};
