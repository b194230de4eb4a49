/*
 * Pins the arithmetic that lays icons out in rows of five, the scroll range that follows from
 * their number, and the caption texts. Place returns the cell for one icon and advances the grid's
 * public counters to the next, so the results depend on how many calls came before; Reset takes
 * the grid back to its first cell.
 */
#include "app/model/PanelGrid.h"

#include <gtest/gtest.h>

namespace {

constexpr QSize Icon(32, 32);

TEST(PanelGrid, PlacesFiveIconsToARow)
{
    PanelGrid grid;
    std::vector<QPoint> cells;
    for (int i = 0; i < 11; ++i)
        cells.push_back(grid.Place(Icon));

    const std::vector<QPoint> firstRow = {{8, 8}, {48, 8}, {88, 8}, {128, 8}, {168, 8}};
    EXPECT_EQ(std::vector<QPoint>(cells.begin(), cells.begin() + 5), firstRow);
    EXPECT_EQ(cells[5], QPoint(8, 48));
    EXPECT_EQ(cells[10], QPoint(8, 88));
    EXPECT_TRUE(grid.HasIcons);
    EXPECT_EQ(grid.IconCount, 11);
    // Column counts from zero and belongs to the next cell: 11 icons fill two rows and one cell,
    // so the next is at 8 + 1 * 40 across and 8 + 2 * 40 down.
    EXPECT_EQ(grid.Column, 1);
    EXPECT_EQ(QPoint(grid.NextLeft, grid.NextTop), QPoint(48, 88));
}

TEST(PanelGrid, ResetStartsAtTheFirstCellAgain)
{
    PanelGrid grid;
    for (int i = 0; i < 7; ++i)
        grid.Place(Icon);
    grid.Reset();
    EXPECT_FALSE(grid.HasIcons);
    EXPECT_EQ(grid.IconCount, 0);
    EXPECT_EQ(grid.Place(Icon), QPoint(8, 8));
    EXPECT_EQ(grid.IconCount, 1);
}

TEST(PanelGrid, ScrollRangeCountsStartedRows)
{
    // A started row counts whole: rows * (32 + 8) + 8, so 6 icons need two rows, 88, and 51 need
    // eleven, 448.
    const std::pair<int, int> cases[] = {{1, 48}, {5, 48}, {6, 88}, {10, 88},
                                         {11, 128}, {15, 128}, {50, 408}, {51, 448}};
    for (const auto &[count, range] : cases)
        EXPECT_EQ(PanelScrollRange(count, 32), range) << count << " icons";
}

TEST(PanelGrid, CaptionsStayPluralAndNameThePanel)
{
    EXPECT_EQ(PanelCaption(true, 1), QStringLiteral("Extracted : 1 Icons"));
    EXPECT_EQ(PanelCaption(false, 12), QStringLiteral("Library : 12 Icons"));
    EXPECT_EQ(EmptyPanelCaption(true), QStringLiteral("Extracted :"));
    EXPECT_EQ(EmptyPanelCaption(false), QStringLiteral("Library :"));
}

} // namespace
