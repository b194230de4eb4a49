#pragma once
// What one icon panel holds, without widgets: its icons in the order the
// window made them (hidden ones included), which of them are hidden, the cell
// each stands in, the grid cursor, and the caption and scroll range the panel
// shows. The main window keeps one per panel; the panel's view only draws it.
//
// Icons are known by an IconId, the number the icon store gave the icon when
// it came. Numbers only grow, so sorting by them is creation order, the order
// in which a collection is saved, whichever panel an icon went through on
// the way.
//
// Cells are numbered in the order they were handed out since the panel was
// last cleared: cell n is row n / columns, column n % columns, five columns
// at the window's first size and more on a wider panel. A cell stays taken by its
// icon when the icon is hidden and becomes an empty gap when it leaves for
// the other panel; the grid never closes gaps.

#include "app/model/PanelGrid.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using IconId = std::uint64_t;
inline constexpr IconId NoIcon = 0; // no icon has this number

enum class PanelKind { Extracted, Library };

// Moves of the keyboard's cursor over a panel's shown icons.
enum class CursorMove { Left, Right, Up, Down, PageUp, PageDown, First, Last };

class PanelModel {
public:
    explicit PanelModel(PanelKind kind) : m_kind(kind) {}

    PanelKind Kind() const { return m_kind; }

    // The grid cursor and count. Icons later hidden or moved to the other
    // panel still count, and the grid never closes their gaps.
    const PanelGrid &Grid() const { return m_grid; }
    bool HasIcons() const { return m_grid.HasIcons; }
    // Icons to a row. A new width lays every cell out again by its number,
    // so nothing overlaps and the order stays; the count, the gaps and the
    // caption stay as they were, and the scroll range follows the rows.
    int Columns() const { return m_grid.Columns; }
    void SetColumns(int columns);
    int IconCount() const { return m_grid.IconCount; }

    // Puts icon `id` (an image of `size`) at the next cell, shown, advances
    // the grid and counts it. A new icon and one taken from the other panel
    // are placed alike; one the panel already holds moves to the next cell.
    // Returns the cell. The icon takes its place among the others by its
    // number, so the list stays in creation order.
    QPoint Place(IconId id, QSize size);
    // The same for an icon the panel's find leaves out (see Filter): it
    // takes its cell but is not shown while the find is on.
    QPoint PlaceFiltered(IconId id, QSize size, bool kept);

    // Icon `id` leaves this panel for the other one: it is no longer the
    // panel's, its cell stays empty, and the count and cursor stay as they
    // were. False when the panel did not hold it.
    bool Release(IconId id);

    // Hides icon `id`: it keeps its cell and its place in the count, and is
    // no longer among the icons a collection is saved from. False when the
    // panel does not hold it.
    bool Hide(IconId id);

    bool Holds(IconId id) const { return find(id) != nullptr; }
    bool IsHidden(IconId id) const;
    // Held, not hidden and not left out by the find: drawn on the panel.
    bool IsShown(IconId id) const;

    // The find: only the icons `keeps` answers true for are shown, close
    // together in their cells' order, as if the others had no cells; the
    // rest stay among the icons saved (a find is a way of looking, not a
    // change), and keep their cells for when it ends. Filter with an empty
    // function ends it. While it is on, cells, positions, the cursor's steps
    // and the scroll range are those of the icons found; icons found that are
    // removed or moved away leave gaps until the find is made again.
    void Filter(const std::function<bool(IconId)> &keeps);
    bool Filtering() const { return m_filtering; }
    // Icons neither hidden nor left out, and icons not hidden: what the
    // caption says while a find is on ("12 of 184 shown").
    int ShownCount() const;
    int UnhiddenCount() const;
    // Where icon `id` stands, in content coordinates; nothing when the panel
    // does not hold it.
    std::optional<QPoint> CellOf(IconId id) const;

    // The cells handed out since the panel was last cleared, and the icon in
    // one of them (NoIcon for a gap, a hidden icon included).
    int CellCount() const { return int(m_filtering ? m_found->size() : m_cells->size()); }
    IconId ShownIconInCell(int cell) const;

    // The panel's icons in creation order, hidden ones included.
    std::vector<IconId> Icons() const;
    // The ones not hidden in creation order: what a saved collection holds,
    // icons a find leaves out included.
    std::vector<IconId> VisibleIcons() const;
    // Whether VisibleIcons() would give `ids`, without making the list: the
    // window asks after every batch of a run whether the library changed.
    bool VisibleIconsAre(const std::vector<IconId> &ids) const;
    // The ones drawn on the panel in creation order: what "select all" takes.
    std::vector<IconId> ShownIcons() const;
    std::size_t Size() const { return m_icons->size(); }

    // Where the keyboard's cursor goes from icon `from` (NoIcon: none yet)
    // for `move`, over shown icons only; a page is `pageRows` rows. The first
    // shown icon when `from` is not a shown icon of the panel; `from` itself
    // when there is nowhere to go; NoIcon when nothing is shown.
    IconId Step(IconId from, CursorMove move, int pageRows) const;

    // After a batch of placements: the caption counts `count` icons and the
    // content is tall enough for that many rows of `imageHeight` pixels.
    void UpdateCaption(int count, int imageHeight);
    QString Caption() const;
    int ScrollRange() const;

    // Back to the empty panel: no icons, first cell next, caption without a
    // count, no range. Returns the icons it held, hidden ones included, in
    // creation order, so that the window lets them go.
    std::vector<IconId> Clear();

    // Back to the first cell with nothing counted, keeping the icons held;
    // for a panel that holds none (HasIcons false), as a run starts.
    void ResetGrid()
    {
        m_grid.Reset();
        m_cells = {};
        m_found = {};
    }

private:
    // A list that copies of a panel share until one of them changes it: the
    // undo history keeps the panels as they were after each change, and a
    // panel of a hundred thousand icons is not copied for that.
    template <typename T>
    class SharedList {
    public:
        const std::vector<T> &operator*() const { return *m_items; }
        const std::vector<T> *operator->() const { return m_items.get(); }
        // The list to change, made this panel's own first.
        std::vector<T> &edit()
        {
            if (m_items.use_count() > 1)
                m_items = std::make_shared<std::vector<T>>(*m_items);
            return *m_items;
        }

    private:
        std::shared_ptr<std::vector<T>> m_items = std::make_shared<std::vector<T>>();
    };

    struct Entry {
        IconId id;
        QPoint cell;
        int cellIndex;
        bool hidden;
        bool filtered = false; // left out by the find
        int foundIndex = -1;   // its cell among the icons found, while a find is on
    };
    // The cell an entry stands in as the panel shows it now.
    int shownCell(const Entry &entry) const { return m_filtering ? entry.foundIndex : entry.cellIndex; }
    void forget(const Entry &entry);
    const Entry *find(IconId id) const;
    Entry *find(IconId id);
    // The shown icon nearest `cell` going by `stride` cells (+/-), starting at
    // `cell` itself; NoIcon when there is none before the grid's end.
    IconId shownFrom(int cell, int stride) const;

    PanelKind m_kind;
    PanelGrid m_grid;
    SharedList<Entry> m_icons;  // sorted by id
    std::size_t m_hidden = 0;   // entries of m_icons that are hidden
    SharedList<IconId> m_cells; // by cell number: the icon standing there, or NoIcon
    std::optional<int> m_captionCount;
    int m_captionImageHeight = 0;
    int m_scrollRange = 0;
    bool m_filtering = false;
    SharedList<IconId> m_found; // while a find is on: the icons found in cell order, NoIcon for a gap
};
