/*
 * Turns cell numbers into pixel positions and back, and moves the cursor that hands out cells.
 * Place steps by the size of the image it is given, while CellPosition and CellAt count in
 * CellPitch, so the two agree only for images of CellSide by CellSide.
 */
#include "app/model/PanelGrid.h"

#include <QCoreApplication>

#include <algorithm>

QPoint PanelGrid::Place(QSize size)
{
    const QPoint at(NextLeft, NextTop);
    ++Column;
    // With five columns of 32-pixel icons the lefts run 8, 48, 88, 128, 168; the fifth icon sends
    // the cursor to (8, 48).
    if (Column > Columns - 1) {
        NextLeft = GridGap;
        NextTop += size.height() + GridGap;
        Column = 0;
    } else {
        NextLeft += size.width() + GridGap;
    }
    HasIcons = true;
    ++IconCount;
    return at;
}

void PanelGrid::Reset()
{
    // A fresh PanelGrid starts with GridColumns, so the current width has to be carried over.
    const int columns = Columns;
    *this = PanelGrid();
    Columns = columns;
}

void PanelGrid::SetColumns(int columns, int cellCount)
{
    Columns = std::max(1, columns);
    // With 7 cells taken and 3 columns, Column becomes 1 and the next place is (48, 88).
    Column = cellCount % Columns;
    const QPoint next = CellPosition(cellCount, Columns);
    NextLeft = next.x();
    NextTop = next.y();
}

QPoint CellPosition(int cell, int columns)
{
    return QPoint(GridGap + cell % columns * CellPitch, GridGap + cell / columns * CellPitch);
}

qint64 CellAt(QPoint at, int columns)
{
    // Division rounds toward zero, so without this test x = 5 would give column 0 and count as a
    // hit.
    if (at.x() < GridGap || at.y() < GridGap)
        return -1;
    const int column = (at.x() - GridGap) / CellPitch;
    const int row = (at.y() - GridGap) / CellPitch;
    if (column >= columns || (at.x() - GridGap) % CellPitch >= CellSide || (at.y() - GridGap) % CellPitch >= CellSide)
        return -1;
    return qint64(row) * columns + column;
}

// A width of 208 gives (208 - 8) / 40 = 5 columns, 207 only 4.
int ColumnsForWidth(int width)
{
    // A column is an icon and the gap before it; the last gap closes the row.
    return std::max(1, (width - GridGap) / CellPitch);
}

int PanelScrollRange(int count, int imageHeight, int columns)
{
    // A part-filled row counts whole: 11 icons of 32 pixels at 5 columns make 3 rows, so 3 * 40 +
    // 8 = 128.
    const int rows = count / columns + (count % columns > 0 ? 1 : 0);
    return rows * (imageHeight + GridGap) + GridGap;
}

QString PanelCaption(bool extractedPanel, int count)
{
    // Whole captions, so that a translation may put the number where its
    // language has it.
    return extractedPanel ? QCoreApplication::translate("PanelGrid", "Extracted : %Ln Icons", nullptr, count)
                          : QCoreApplication::translate("PanelGrid", "Library : %Ln Icons", nullptr, count);
}

QString EmptyPanelCaption(bool extractedPanel)
{
    return extractedPanel ? QCoreApplication::translate("PanelGrid", "Extracted :")
                          : QCoreApplication::translate("PanelGrid", "Library :");
}

QString FilteredPanelCaption(bool extractedPanel, int shown, int of)
{
    return extractedPanel ? QCoreApplication::translate("PanelGrid", "Extracted : %L1 of %L2 shown").arg(shown).arg(of)
                          : QCoreApplication::translate("PanelGrid", "Library : %L1 of %L2 shown").arg(shown).arg(of);
}
