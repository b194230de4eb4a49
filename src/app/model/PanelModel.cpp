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
    const QPoint cell = m_grid.Place(size);
    if (Entry *held = find(id)) {
        held->cell = cell;
        held->hidden = false;
    } else {
        m_icons.insert(lowerBound(m_icons, id), Entry{id, cell, false});
    }
    return cell;
}

bool PanelModel::Release(IconId id)
{
    const auto at = lowerBound(m_icons, id);
    if (at == m_icons.end() || at->id != id)
        return false;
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

void PanelModel::UpdateCaption(int count, int imageHeight)
{
    m_captionCount = count;
    m_scrollRange = PanelScrollRange(count, imageHeight);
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
    m_grid.Reset();
    m_captionCount.reset();
    m_scrollRange = 0;
    return held;
}
