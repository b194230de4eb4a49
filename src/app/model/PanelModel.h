#pragma once
// What one icon panel holds, without widgets: its icons in the order the
// window made them (hidden ones included), which of them are hidden, the grid
// cursor, and the caption and scroll range the panel shows. The main window
// keeps one per panel and its widgets only draw it: an icon image stands at
// its icon's cell, is hidden when its icon is, and the label and scroll bar
// show Caption() and ScrollRange().
//
// Icons are known by an IconId, the number the window gave the icon image
// when it made it. Numbers only grow, so sorting by them is creation order,
// the order in which a collection is saved, whichever panel an icon went
// through on the way.

#include "app/model/PanelGrid.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

using IconId = std::uint64_t;
inline constexpr IconId NoIcon = 0; // no icon has this number

enum class PanelKind { Extracted, Library };

class PanelModel {
public:
    explicit PanelModel(PanelKind kind) : m_kind(kind) {}

    PanelKind Kind() const { return m_kind; }

    // The grid cursor and count. Icons later hidden or moved to the other
    // panel still count, and the grid never closes their gaps.
    const PanelGrid &Grid() const { return m_grid; }
    bool HasIcons() const { return m_grid.HasIcons; }
    int IconCount() const { return m_grid.IconCount; }

    // Puts icon `id` (an image of `size`) at the next cell, shown, advances
    // the grid and counts it. A new icon and one taken from the other panel
    // are placed alike; one the panel already holds moves to the next cell.
    // Returns the cell. The icon takes its place among the others by its
    // number, so the list stays in creation order.
    QPoint Place(IconId id, QSize size);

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
    // Where icon `id` stands, in content coordinates; nothing when the panel
    // does not hold it.
    std::optional<QPoint> CellOf(IconId id) const;

    // The panel's icons in creation order, hidden ones included.
    std::vector<IconId> Icons() const;
    // The shown ones in creation order: what a saved collection holds.
    std::vector<IconId> VisibleIcons() const;

    // After a batch of placements: the caption counts `count` icons and the
    // content is tall enough for that many rows of `imageHeight` pixels.
    void UpdateCaption(int count, int imageHeight);
    QString Caption() const;
    int ScrollRange() const { return m_scrollRange; }

    // Back to the empty panel: no icons, first cell next, caption without a
    // count, no range. Returns the icons it held, hidden ones included, in
    // creation order, so that the window frees their images.
    std::vector<IconId> Clear();

    // Back to the first cell with nothing counted, keeping the icons held;
    // for a panel that holds none (HasIcons false), as a run starts.
    void ResetGrid() { m_grid.Reset(); }

private:
    struct Entry {
        IconId id;
        QPoint cell;
        bool hidden;
    };
    const Entry *find(IconId id) const;
    Entry *find(IconId id);

    PanelKind m_kind;
    PanelGrid m_grid;
    std::vector<Entry> m_icons; // sorted by id
    std::optional<int> m_captionCount;
    int m_scrollRange = 0;
};
