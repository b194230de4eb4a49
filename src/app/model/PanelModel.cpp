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
    const auto at = lowerBound(m_icons, id);
    return at != m_icons.end() && at->id == id ? &*at : nullptr;
}

PanelModel::Entry *PanelModel::find(IconId id)
{
    const auto at = lowerBound(m_icons, id);
    return at != m_icons.end() && at->id == id ? &*at : nullptr;
}

QPoint PanelModel::Place(IconId id, QSize size)
{
    const int cellIndex = int(m_cells.size());
    const QPoint cell = m_grid.Place(size);
    m_cells.push_back(id);
    if (Entry *held = find(id)) {
        m_cells[std::size_t(held->cellIndex)] = NoIcon;
        *held = Entry{id, cell, cellIndex, false};
    } else if (m_icons.empty() || m_icons.back().id < id) {
        m_icons.push_back(Entry{id, cell, cellIndex, false}); // the usual case: a new icon
    } else {
        m_icons.insert(lowerBound(m_icons, id), Entry{id, cell, cellIndex, false});
    }
    return cell;
}

bool PanelModel::Release(IconId id)
{
    const auto at = lowerBound(m_icons, id);
    if (at == m_icons.end() || at->id != id)
        return false;
    m_cells[std::size_t(at->cellIndex)] = NoIcon;
    m_icons.erase(at);
    return true;
}

bool PanelModel::Hide(IconId id)
{
    Entry *held = find(id);
    if (!held)
        return false;
    held->hidden = true;
    return true;
}

bool PanelModel::IsHidden(IconId id) const
{
    const Entry *held = find(id);
    return held && held->hidden;
}

std::optional<QPoint> PanelModel::CellOf(IconId id) const
{
    const Entry *held = find(id);
    return held ? std::optional<QPoint>(held->cell) : std::nullopt;
}

IconId PanelModel::ShownIconInCell(int cell) const
{
    if (cell < 0 || cell >= CellCount())
        return NoIcon;
    const IconId id = m_cells[std::size_t(cell)];
    return id != NoIcon && !IsHidden(id) ? id : NoIcon;
}

std::vector<IconId> PanelModel::Icons() const
{
    std::vector<IconId> ids;
    ids.reserve(m_icons.size());
    for (const Entry &entry : m_icons)
        ids.push_back(entry.id);
    return ids;
}

std::vector<IconId> PanelModel::VisibleIcons() const
{
    std::vector<IconId> ids;
    for (const Entry &entry : m_icons)
        if (!entry.hidden)
            ids.push_back(entry.id);
    return ids;
}

IconId PanelModel::shownFrom(int cell, int stride) const
{
    for (; cell >= 0 && cell < CellCount(); cell += stride)
        if (const IconId id = ShownIconInCell(cell))
            return id;
    return NoIcon;
}

IconId PanelModel::Step(IconId from, CursorMove move, int pageRows) const
{
    const IconId first = shownFrom(0, 1);
    const Entry *at = find(from);
    if (!at || at->hidden)
        return first;
    const int cell = at->cellIndex;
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
    for (Entry &entry : m_icons)
        entry.cell = CellPosition(entry.cellIndex, columns);
    if (m_captionCount)
        m_scrollRange = PanelScrollRange(*m_captionCount, m_captionImageHeight, columns);
}

void PanelModel::UpdateCaption(int count, int imageHeight)
{
    m_captionCount = count;
    m_captionImageHeight = imageHeight;
    m_scrollRange = PanelScrollRange(count, imageHeight, Columns());
}

QString PanelModel::Caption() const
{
    const bool extracted = m_kind == PanelKind::Extracted;
    return m_captionCount ? PanelCaption(extracted, *m_captionCount) : EmptyPanelCaption(extracted);
}

std::vector<IconId> PanelModel::Clear()
{
    std::vector<IconId> held = Icons();
    m_icons.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_grid.Reset();
    m_captionCount.reset();
    m_scrollRange = 0;
    return held;
}
