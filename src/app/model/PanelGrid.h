#pragma once
// The grid of an icon panel: five icons to a row, 8 pixels apart and from the
// edges. Hidden and moved icons keep their cells; the grid never closes gaps,
// so the state is a cursor (column, next position) and a count, not a list.

#include <QPoint>
#include <QSize>
#include <QString>

constexpr int GridColumns = 5;
constexpr int GridGap = 8;
constexpr int FrameHome = 5;   // the highlight frame's home, around the first cell
constexpr int FrameMargin = 3; // the frame stands 3 pixels outside its icon
constexpr int IconTag = 999;   // the tag that marks icon images

struct PanelGrid {
    bool HasIcons = false; // icons were placed since the panel was last cleared
    int IconCount = 0;     // icons placed since then, hidden and moved ones included
    int Column = 0;        // icons in the current row, 0 to 4
    int NextLeft = GridGap;
    int NextTop = GridGap;

    // Takes the next cell for an image of `size`, advances the grid and counts
    // the icon. Returns where the image goes.
    QPoint Place(QSize size);
    // Back to the empty panel: no icons, first cell next.
    void Reset();
};

// Height of the content holding `count` icons of `imageHeight` pixels.
int PanelScrollRange(int count, int imageHeight);

// The caption of the extracted or the library panel for `count` icons; the
// word stays plural for one icon.
QString PanelCaption(bool extractedPanel, int count);
QString EmptyPanelCaption(bool extractedPanel);
