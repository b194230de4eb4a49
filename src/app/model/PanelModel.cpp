/*
 * Keeps a list of entries sorted by id for binary search, and beside it a list of ids by cell
 * number; each entry holds its index into the latter. While a find is on, a further list numbers
 * the icons found without the others, and the cell lookups, keyboard steps and scroll range read
 * that one instead. Changes to the lists go through edit(), which first separates them from copies
 * of the panel, so a pointer to an entry must not be kept across such a change.
 */
#include "app/model/PanelModel.h"

#include <algorithm>

namespace {

template <typename Entries>
auto lowerBound(Entries &entries, IconId id)
{
    return std::lower_bound(entries.begin(), entries.end(), id,
                            [](const auto &entry, IconId wanted) { return entry.id < wanted; });
}

} // namespace

const PanelModel::Entry *PanelModel::find(IconId id) const
{
    const auto at = lowerBound(*m_icons, id);
    return at != m_icons->end() && at->id == id ? &*at : nullptr;
}

// The const lookup comes first so that a miss does not copy a shared list. The entry is then
// searched for again, because edit() may have put a new list in place of the one first searched.
PanelModel::Entry *PanelModel::find(IconId id)
{
    // Only the panel's own list is changed through what this finds.
    if (!static_cast<const PanelModel &>(*this).find(id))
        return nullptr;
    std::vector<Entry> &icons = m_icons.edit();
    return &*lowerBound(icons, id);
}

QPoint PanelModel::Place(IconId id, QSize size)
{
    return PlaceFiltered(id, size, true);
}

QPoint PanelModel::PlaceFiltered(IconId id, QSize size, bool kept)
{
    const bool filtered = m_filtering && !kept;
    // The size before the push is the new icon's cell number, so the first cell is 0.
    const int cellIndex = int(m_cells->size());
    const QPoint cell = m_grid.Place(size);
    m_cells.edit().push_back(id);
    int foundIndex = -1;
    if (m_filtering && kept) {
        foundIndex = int(m_found->size());
        m_found.edit().push_back(id);
    }
    const Entry placed{id, cell, cellIndex, false, filtered, foundIndex};
    // An icon already held leaves a gap in its old cell. That has to happen before the entry is
    // overwritten, as forget reads the old indexes from it. The new entry is not hidden, so a
    // hidden icon also leaves the hidden count.
    if (Entry *held = find(id)) {
        forget(*held);
        if (held->hidden)
            --m_hidden;
        *held = placed;
    } else if (std::vector<Entry> &icons = m_icons.edit(); icons.empty() || icons.back().id < id) {
        icons.push_back(placed); // the usual case: a new icon
    } else {
        // An icon with a lower number than the last one, such as one coming back from the other
        // panel, goes in at its sorted place; the binary search depends on that order.
        icons.insert(lowerBound(icons, id), placed);
    }
    return cell;
}

// The slots are overwritten and not erased, since erasing would shift the numbers other entries
// keep in cellIndex and foundIndex.
void PanelModel::forget(const Entry &entry)
{
    m_cells.edit()[std::size_t(entry.cellIndex)] = NoIcon;
    if (entry.foundIndex >= 0 && std::size_t(entry.foundIndex) < m_found->size())
        m_found.edit()[std::size_t(entry.foundIndex)] = NoIcon;
}

bool PanelModel::Release(IconId id)
{
    const Entry *held = static_cast<const PanelModel &>(*this).find(id);
    if (!held)
        return false;
    forget(*held);
    if (held->hidden)
        --m_hidden;
    // edit() may put a copy in place of the list held points into, so held is not used from here
    // on.
    std::vector<Entry> &icons = m_icons.edit();
    icons.erase(lowerBound(icons, id));
    return true;
}

bool PanelModel::Hide(IconId id)
{
    Entry *held = find(id);
    if (!held)
        return false;
    // Hiding an icon twice must count it once, or UnhiddenCount would come out too low.
    if (!held->hidden)
        ++m_hidden;
    held->hidden = true;
    // Only the found list gets a gap here. m_cells keeps the id, and ShownIconInCell screens it
    // out through IsShown.
    if (held->foundIndex >= 0 && std::size_t(held->foundIndex) < m_found->size())
        m_found.edit()[std::size_t(held->foundIndex)] = NoIcon;
    return true;
}

bool PanelModel::IsHidden(IconId id) const
{
    const Entry *held = find(id);
    return held && held->hidden;
}

bool PanelModel::IsShown(IconId id) const
{
    const Entry *held = find(id);
    return held && !held->hidden && !held->filtered;
}

void PanelModel::Filter(const std::function<bool(IconId)> &keeps)
{
    m_filtering = bool(keeps);
    m_found.edit().clear();
    for (Entry &entry : m_icons.edit()) {
        entry.filtered = m_filtering && !keeps(entry.id);
        entry.foundIndex = -1;
    }
    if (!m_filtering)
        return;
    // Going by cell and not by id gives the found icons their order on the panel. If cells hold A,
    // a gap, B and C and only B is left out, A gets index 0 and C gets 1.
    for (IconId id : *m_cells) {
        Entry *held = id != NoIcon ? find(id) : nullptr;
        if (held && !held->hidden && !held->filtered) {
            held->foundIndex = int(m_found->size());
            m_found.edit().push_back(id);
        }
    }
}

int PanelModel::ShownCount() const
{
    return int(std::count_if(m_icons->begin(), m_icons->end(),
                             [](const Entry &entry) { return !entry.hidden && !entry.filtered; }));
}

int PanelModel::UnhiddenCount() const
{
    return int(m_icons->size() - m_hidden);
}

std::optional<QPoint> PanelModel::CellOf(IconId id) const
{
    const Entry *held = find(id);
    if (!held)
        return std::nullopt;
    if (!m_filtering)
        return held->cell;
    // An icon the find leaves out, or one hidden before the find was made, has no found index and
    // so no position.
    return held->foundIndex >= 0 ? std::optional<QPoint>(CellPosition(held->foundIndex, Columns())) : std::nullopt;
}

IconId PanelModel::ShownIconInCell(int cell) const
{
    if (cell < 0 || cell >= CellCount())
        return NoIcon;
    const IconId id = (m_filtering ? *m_found : *m_cells)[std::size_t(cell)];
    return id != NoIcon && IsShown(id) ? id : NoIcon;
}

std::vector<IconId> PanelModel::Icons() const
{
    std::vector<IconId> ids;
    ids.reserve(m_icons->size());
    for (const Entry &entry : *m_icons)
        ids.push_back(entry.id);
    return ids;
}

std::vector<IconId> PanelModel::VisibleIcons() const
{
    std::vector<IconId> ids;
    for (const Entry &entry : *m_icons)
        if (!entry.hidden)
            ids.push_back(entry.id);
    return ids;
}

bool PanelModel::VisibleIconsAre(const std::vector<IconId> &ids) const
{
    // Most often the counts differ (a run adding icons): no walk then.
    if (ids.size() != m_icons->size() - m_hidden)
        return false;
    // The counts are equal here, so wanted cannot run past the end. Order matters too: the same
    // ids in another order give false.
    auto wanted = ids.begin();
    for (const Entry &entry : *m_icons)
        if (!entry.hidden && *wanted++ != entry.id)
            return false;
    return true;
}

std::vector<IconId> PanelModel::ShownIcons() const
{
    std::vector<IconId> ids;
    for (const Entry &entry : *m_icons)
        if (!entry.hidden && !entry.filtered)
            ids.push_back(entry.id);
    return ids;
}

IconId PanelModel::shownFrom(int cell, int stride) const
{
    // NoIcon is 0, so a gap or an icon not shown fails the test and the walk goes on. A stride of
    // one runs over row ends; a stride of a whole row stays in its column.
    for (; cell >= 0 && cell < CellCount(); cell += stride)
        if (const IconId id = ShownIconInCell(cell))
            return id;
    return NoIcon;
}

IconId PanelModel::Step(IconId from, CursorMove move, int pageRows) const
{
    const IconId first = shownFrom(0, 1);
    const Entry *at = find(from);
    if (!at || at->hidden || at->filtered)
        return first;
    const int cell = shownCell(*at);
    const int columns = Columns();
    const int page = columns * std::max(1, pageRows);
    IconId to = NoIcon;
    switch (move) {
    case CursorMove::Right: to = shownFrom(cell + 1, 1); break;
    case CursorMove::Left: to = shownFrom(cell - 1, -1); break;
    case CursorMove::Down: to = shownFrom(cell + columns, columns); break;
    case CursorMove::Up: to = shownFrom(cell - columns, -columns); break;
    case CursorMove::First: to = first; break;
    case CursorMove::Last: to = shownFrom(CellCount() - 1, -1); break;
    case CursorMove::PageDown: {
        // A page down, or as near as there is an icon on the way there.
        const int target = std::min(cell + page, CellCount() - 1);
        // With 5 columns, 3 rows to a page and 20 cells, a cursor at cell 12 aims at 27, is held
        // to 19, and tries 19 back to 13.
        for (int c = target; c > cell && !to; --c)
            to = ShownIconInCell(c);
        break;
    }
    case CursorMove::PageUp: {
        const int target = std::max(cell - page, 0);
        for (int c = target; c < cell && !to; ++c)
            to = ShownIconInCell(c);
        break;
    }
    }
    return to ? to : from;
}

void PanelModel::SetColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == Columns())
        return;
    m_grid.SetColumns(columns, CellCount());
    // Cell numbers stay and only positions change: cell 7 goes from (88, 48) at 5 columns to (48,
    // 88) at 3.
    for (Entry &entry : m_icons.edit())
        entry.cell = CellPosition(entry.cellIndex, columns);
    if (m_captionCount)
        m_scrollRange = PanelScrollRange(*m_captionCount, m_captionImageHeight, columns);
}

int PanelModel::ScrollRange() const
{
    if (!m_filtering || !m_captionCount)
        return m_scrollRange;
    // Gaps in the found list take up room as well. m_scrollRange is left alone, so the full range
    // is there again when the find ends.
    return PanelScrollRange(int(m_found->size()), m_captionImageHeight, Columns());
}

void PanelModel::UpdateCaption(int count, int imageHeight)
{
    // Both inputs are kept because SetColumns works the range out again from them.
    m_captionCount = count;
    m_captionImageHeight = imageHeight;
    m_scrollRange = PanelScrollRange(count, imageHeight, Columns());
}

QString PanelModel::Caption() const
{
    const bool extracted = m_kind == PanelKind::Extracted;
    if (m_filtering && m_captionCount)
        return FilteredPanelCaption(extracted, ShownCount(), UnhiddenCount());
    return m_captionCount ? PanelCaption(extracted, *m_captionCount) : EmptyPanelCaption(extracted);
}

std::vector<IconId> PanelModel::Clear()
{
    // The ids are read before the lists go. Assigning new lists, where edit() might copy the old
    // ones first, leaves copies of the panel with theirs. m_filtering is not reset, so a find
    // stays on for icons placed later.
    std::vector<IconId> held = Icons();
    m_icons = {};
    m_hidden = 0;
    m_cells = {};
    m_found = {};
    m_grid.Reset();
    m_captionCount.reset();
    m_scrollRange = 0;
    return held;
}
