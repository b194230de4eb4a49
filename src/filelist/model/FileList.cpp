/*
 * Turns a folder or the machine's volumes into list items, orders them by caption and tracks which
 * rows are selected. Folder entries arrive one at a time through a callback, pass the listing
 * rules and become items whose leading blank marks folders and drives; the sort later relies on
 * that blank. Selection is kept by row number, not by item, so sorting belongs before the items
 * are handed to the list, which clears the selection on taking them. Selection changes go through
 * one setter that reports whether a row really flipped, and the lists of changed rows are built
 * from those answers.
 */
#include "filelist/model/FileList.h"

#include "platform/Paths.h"
#include "platform/Volumes.h"

#include <QCollator>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <numeric>
#include <optional>

QString ListingPath(const QString &directory)
{
    return AddBackslash(directory.isEmpty() ? QStringLiteral(".") : directory);
}

bool IsVolumeRoot(const QString &path)
{
    const int kind = Volumes::service().DriveType(path);
    return kind != VolumeKind::NoRoot && kind != VolumeKind::Unknown;
}

namespace {

FileItem ItemOf(const DirEntry &entry, LetterCase charCase, const QDateTime &now)
{
    FileItem item;
    if (entry.isDirectory()) {
        item.kind = entry.name == QLatin1String("..") ? FileItemKind::Parent : FileItemKind::Folder;
        item.caption = ApplyCharCase(QLatin1Char(' ') + entry.name, charCase);
    } else {
        item.kind = FileItemKind::File;
        item.caption = ApplyCharCase(entry.name, charCase);
        item.size = entry.size;
    }
    item.name = entry.name;
    const QDateTime modified = entry.modified();
    // An unknown time would otherwise show as an empty text.
    item.time = modified.isValid() ? modified : now;
    return item;
}

} // namespace

int ListFolder(const QString &directory, const ListingOptions &options, std::vector<FileItem> &items)
{
    const QString path = ListingPath(directory);
    // Read once, so that entries without a known time in one listing all get the same one.
    const QDateTime now = QDateTime::currentDateTime();
    // A volume root has no ".." of its own in the program's terms; the list
    // offers one that leads to the drive list.
    const bool atVolumeRoot = options.rules.foldersShown && !directory.isEmpty() && IsVolumeRoot(directory);
    if (atVolumeRoot) {
        DirEntry parent;
        parent.name = QStringLiteral("..");
        parent.attributes = faDirectory;
        // The made-up entry takes the same tests as real ones. It carries only the directory bit,
        // which the attribute test does not look at, so it appears only when the file type set
        // contains Normal.
        if (ShowsEntry(options.rules, parent))
            items.push_back(ItemOf(parent, options.charCase, now));
    }
    const bool opened = EnumerateDirectory(path, [&](const DirEntry &entry) {
        // The entry added above stands in for this one; without the check ".." would be listed
        // twice.
        if (atVolumeRoot && entry.name == QLatin1String(".."))
            return;
        if (ShowsEntry(options.rules, entry))
            items.push_back(ItemOf(entry, options.charCase, now));
    });
    // False comes back only when opening the folder failed, so errno is read in that case alone.
    return opened ? 0 : errno;
}

std::vector<FileItem> ListDrives()
{
    std::vector<FileItem> items;
    for (const Volume &volume : Volumes::service().VolumeList()) {
        if (!IsVolumeRoot(volume.root))
            continue;
        FileItem item;
        item.kind = FileItemKind::Drive;
        item.caption = QLatin1Char(' ') + volume.root;
        item.name = volume.root;
        items.push_back(std::move(item));
    }
    return items;
}

void SortByCaption(std::vector<FileItem> &items, const QLocale &locale)
{
    // Sort keys make each comparison a plain byte comparison. The C locale
    // has no collation: there the captions compare with letter case folded.
    const bool plain = locale.language() == QLocale::C;
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // One of the two texts is filled, the same one for every key, which is why the comparison may
    // dereference `collated` unchecked. It is optional because a collator sort key has no default
    // constructor.
    struct Key {
        int rank;
        std::optional<QCollatorSortKey> collated;
        QString folded;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (const FileItem &item : items) {
        Key key;
        key.rank = item.kind == FileItemKind::Parent ? 0 : item.caption.startsWith(QLatin1Char(' ')) ? 1 : 2;
        if (plain)
            key.folded = CaseBlind(item.caption);
        else
            key.collated = collator.sortKey(item.caption);
        keys.push_back(std::move(key));
    }
    // Row numbers are sorted instead of the items, so keys[i] keeps describing items[i] throughout
    // and each item is moved just once, at the end.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].rank != keys[b].rank)
            return keys[a].rank < keys[b].rank;
        const int byKey = plain ? keys[a].folded.compare(keys[b].folded) : keys[a].collated->compare(*keys[b].collated);
        if (byKey != 0)
            return byKey < 0;
        if (const int byCase = CompareLetterCase(items[a].caption, items[b].caption))
            return byCase < 0;
        // Text the collation does not tell apart: a fixed order all the same.
        if (items[a].caption != items[b].caption)
            return items[a].caption < items[b].caption;
        // The same caption (CharCase made two names alike): the names decide,
        // the same way.
        if (const int byCase = CompareLetterCase(items[a].name, items[b].name))
            return byCase < 0;
        // Equal items give false in both directions, as std::sort requires.
        return items[a].name < items[b].name;
    });
    std::vector<FileItem> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// ---------------------------------------------------------------------------
// RowSelection

void RowSelection::reset(int rows)
{
    m_rows = std::max(0, rows);
    m_count = 0;
    m_first = -1;
    // Rounded up to whole words: 130 rows take 3 words, and those 3 take one summary word.
    m_bits.assign(std::size_t(m_rows + 63) / 64, 0);
    m_summary.assign((m_bits.size() + 63) / 64, 0);
}

bool RowSelection::contains(int row) const
{
    if (row < 0 || row >= m_rows)
        return false;
    return (m_bits[std::size_t(row) / 64] >> (row % 64)) & 1;
}

bool RowSelection::set(int row, bool selected)
{
    // Leaving early when nothing changes keeps the count exact, since below it moves by one
    // without a further check.
    if (row < 0 || row >= m_rows || contains(row) == selected)
        return false;
    const std::size_t word = std::size_t(row) / 64;
    const std::uint64_t bit = std::uint64_t(1) << (row % 64);
    if (selected) {
        m_bits[word] |= bit;
        m_summary[word / 64] |= std::uint64_t(1) << (word % 64);
        ++m_count;
        if (m_first < 0 || row < m_first)
            m_first = row;
    } else {
        m_bits[word] &= ~bit;
        // The summary bit goes only with the last selected row of its 64.
        if (m_bits[word] == 0)
            m_summary[word / 64] &= ~(std::uint64_t(1) << (word % 64));
        --m_count;
        // Nothing before the first selected row is selected, so searching forward is enough.
        if (row == m_first)
            m_first = next(row);
    }
    return true;
}

int RowSelection::next(int row) const
{
    const int start = std::max(0, row + 1);
    if (start >= m_rows)
        return -1;
    // For row 69 the start is 70: word 1, with its bits 0 to 5 masked off.
    std::size_t word = std::size_t(start) / 64;
    // The rest of the word `start` is in.
    if (const std::uint64_t rest = m_bits[word] & (~std::uint64_t(0) << (start % 64)))
        return int(word * 64) + std::countr_zero(rest);
    // Then the next word that holds a selected row, found through the summary.
    ++word;
    for (std::size_t group = word / 64; group < m_summary.size(); ++group) {
        std::uint64_t words = m_summary[group];
        // Only the first group can hold words already passed. Going on from word 2, summary bits 0
        // and 1 are dropped; if bit 5 is the next one set and bit 3 is the lowest in that word,
        // the answer is 5 * 64 + 3 = 323.
        if (group == word / 64)
            words &= word % 64 == 0 ? ~std::uint64_t(0) : ~std::uint64_t(0) << (word % 64);
        if (words) {
            const std::size_t found = group * 64 + std::size_t(std::countr_zero(words));
            // Relies on a set summary bit meaning a non-zero word; a zero word would count 64 and
            // name a row of the following word.
            return int(found * 64) + std::countr_zero(m_bits[found]);
        }
    }
    return -1;
}

std::vector<std::pair<int, int>> RowSelection::runs() const
{
    std::vector<std::pair<int, int>> result;
    for (int row = first(); row >= 0; row = next(row)) {
        // Rows 2, 3, 4 and 9 give (2, 4) and (9, 9).
        if (!result.empty() && result.back().second == row - 1)
            result.back().second = row;
        else
            result.emplace_back(row, row);
    }
    return result;
}

// ---------------------------------------------------------------------------
// FileList

void FileList::assign(std::vector<FileItem> items)
{
    m_items = std::move(items);
    // Must follow the move, because count() reads the new items.
    m_selection.reset(count());
}

std::vector<int> FileList::setSelected(int row, bool selected, bool multiSelect)
{
    std::vector<int> changed;
    if (row < 0 || row >= count())
        return changed;
    if (selected && !multiSelect) {
        // Unselecting `other` during the walk is harmless, as next() looks only at later rows.
        for (int other = m_selection.first(); other >= 0; other = m_selection.next(other)) {
            if (other != row && m_selection.set(other, false))
                changed.push_back(other);
        }
    }
    if (m_selection.set(row, selected))
        changed.push_back(row);
    // The row itself was added last: with 3 and 9 selected, choosing 5 collects 3, 9, 5.
    std::sort(changed.begin(), changed.end());
    return changed;
}

std::vector<int> FileList::applyChange(const std::vector<std::pair<int, int>> &selected,
                                       const std::vector<std::pair<int, int>> &deselected)
{
    std::vector<int> changed;
    const auto apply = [&](const std::vector<std::pair<int, int>> &runs, bool state) {
        for (const auto &[first, last] : runs) {
            // Clamped at both ends, so a run reaching past the list costs no extra steps.
            for (int row = std::max(0, first); row <= last && row < count(); ++row) {
                if (m_selection.set(row, state))
                    changed.push_back(row);
            }
        }
    };
    // Unselecting goes first, so a row named in both lists ends up selected. Such a row can be
    // recorded twice, hence the removal of duplicates, which needs the sorted order.
    apply(deselected, false);
    apply(selected, true);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}
