#pragma once
// The grid of an icon panel: five icons to a row at the window's first size
// (more on a wider panel), 8 pixels apart and from the edges. Hidden and moved
// icons keep their cells; the grid never closes gaps, so the state is a cursor
// (column, next position) and a count, not a list.

#include <QPoint>
#include <QSize>
#include <QString>

constexpr int GridColumns = 5;
constexpr int GridGap = 8;
constexpr int FrameHome = 5;   // the highlight frame's home, around the first cell
constexpr int FrameMargin = 3; // the frame stands 3 pixels outside its icon
// Every icon on a panel is 32 x 32, so cells stand a fixed pitch apart.
constexpr int CellSide = 32;
constexpr int CellPitch = CellSide + GridGap;

// Where cell `cell` stands on a grid `columns` wide: row cell / columns,
// column cell % columns.
QPoint CellPosition(int cell, int columns);
// The cell whose icon covers content position `at` on a grid `columns` wide,
// or -1 for a gap, an edge or a column beyond the grid.
qint64 CellAt(QPoint at, int columns);
// How many columns a panel `width` pixels wide shows: as many as fit, at
// least one (the window's first size fits five).
int ColumnsForWidth(int width);

struct PanelGrid {
    bool HasIcons = false; // icons were placed since the panel was last cleared
    int IconCount = 0;     // icons placed since then, hidden and moved ones included
    int Columns = GridColumns; // icons to a row
    int Column = 0;        // icons in the current row, 0 to Columns - 1
    int NextLeft = GridGap;
    int NextTop = GridGap;

    // Takes the next cell for an image of `size`, advances the grid and counts
    // the icon. Returns where the image goes.
    QPoint Place(QSize size);
    // Back to the empty panel: no icons, first cell next; the row keeps its
    // width.
    void Reset();
    // Rows become `columns` wide; the cursor moves to where cell `cellCount`,
    // the next one, now stands.
    void SetColumns(int columns, int cellCount);
};

// Height of the content holding `count` icons of `imageHeight` pixels,
// `columns` to a row.
int PanelScrollRange(int count, int imageHeight, int columns = GridColumns);

// The caption of the extracted or the library panel for `count` icons; the
// word stays plural for one icon.
QString PanelCaption(bool extractedPanel, int count);
QString EmptyPanelCaption(bool extractedPanel);
// The caption while a find is on: `shown` of the panel's `of` icons.
QString FilteredPanelCaption(bool extractedPanel, int shown, int of);
