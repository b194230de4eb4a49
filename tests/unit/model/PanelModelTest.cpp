#include "app/model/PanelModel.h"

#include <gtest/gtest.h>

namespace {

constexpr QSize Icon(32, 32);
using Ids = std::vector<IconId>;

// Icons 1..count placed on `panel`, as a run of extraction places them.
void placeNew(PanelModel &panel, IconId first, int count)
{
    for (int i = 0; i < count; ++i)
        panel.Place(first + IconId(i), Icon);
}

// Icon `id` moved from `from` to `to`, as the window moves it to the library.
QPoint move(PanelModel &from, PanelModel &to, IconId id)
{
    EXPECT_TRUE(from.Release(id));
    return to.Place(id, Icon);
}

TEST(PanelModel, MovedIconsKeepCreationOrderAndLeaveTheirCellsEmpty)
{
    PanelModel extracted(PanelKind::Extracted);
    PanelModel library(PanelKind::Library);
    placeNew(extracted, 1, 3); // A, B, C

    // Moved as C, then A: shown in that order, held (and so saved) as A, C.
    EXPECT_EQ(move(extracted, library, 3), QPoint(8, 8));
    EXPECT_EQ(move(extracted, library, 1), QPoint(48, 8));
    EXPECT_EQ(library.Icons(), Ids({1, 3}));
    EXPECT_EQ(library.VisibleIcons(), Ids({1, 3}));
    EXPECT_EQ(library.CellOf(1), QPoint(48, 8));
    EXPECT_EQ(library.IconCount(), 2);

    // The panel they left still counts them and goes on after their cells.
    EXPECT_EQ(extracted.Icons(), Ids({2}));
    EXPECT_EQ(extracted.IconCount(), 3);
    EXPECT_FALSE(extracted.Holds(1));
    EXPECT_EQ(extracted.Place(4, Icon), QPoint(128, 8));

    // Releasing what the panel does not hold changes nothing.
    EXPECT_FALSE(extracted.Release(3));
    EXPECT_EQ(extracted.IconCount(), 4);
}

TEST(PanelModel, HiddenIconsKeepCellAndCountButAreNotSaved)
{
    PanelModel panel(PanelKind::Extracted);
    placeNew(panel, 1, 3);
    EXPECT_TRUE(panel.Hide(2));
    EXPECT_FALSE(panel.Hide(9));
    EXPECT_TRUE(panel.IsHidden(2));
    EXPECT_EQ(panel.CellOf(2), QPoint(48, 8));
    EXPECT_EQ(panel.Icons(), Ids({1, 2, 3}));
    EXPECT_EQ(panel.VisibleIcons(), Ids({1, 3}));
    EXPECT_EQ(panel.IconCount(), 3);
    EXPECT_EQ(panel.Place(4, Icon), QPoint(128, 8));
    EXPECT_TRUE(panel.VisibleIconsAre({1, 3, 4}));
    EXPECT_FALSE(panel.VisibleIconsAre({1, 2, 3, 4}));
    EXPECT_FALSE(panel.VisibleIconsAre({1, 2, 4}));

    // A hidden icon placed again (moved to the other panel) is shown there.
    PanelModel library(PanelKind::Library);
    move(panel, library, 2);
    EXPECT_FALSE(library.IsHidden(2));
    EXPECT_EQ(library.VisibleIcons(), Ids({2}));
    EXPECT_TRUE(library.VisibleIconsAre({2}));
    EXPECT_TRUE(panel.VisibleIconsAre({1, 3, 4}));
    EXPECT_EQ(panel.UnhiddenCount(), 3);

    // Hidden and placed again on the same panel, it is shown once more.
    panel.Hide(3);
    panel.Place(3, Icon);
    EXPECT_TRUE(panel.VisibleIconsAre({1, 3, 4}));
    EXPECT_EQ(panel.UnhiddenCount(), 3);
}

TEST(PanelModel, ClearingGivesBackEveryHeldIconAndStartsAfresh)
{
    PanelModel extracted(PanelKind::Extracted);
    PanelModel library(PanelKind::Library);
    placeNew(extracted, 1, 7);
    extracted.UpdateCaption(extracted.IconCount(), 32);
    extracted.Hide(5);
    move(extracted, library, 6);

    EXPECT_EQ(extracted.Clear(), Ids({1, 2, 3, 4, 5, 7}));
    EXPECT_FALSE(extracted.HasIcons());
    EXPECT_EQ(extracted.IconCount(), 0);
    EXPECT_TRUE(extracted.Icons().empty());
    EXPECT_EQ(extracted.Caption(), QStringLiteral("Extracted :"));
    EXPECT_EQ(extracted.ScrollRange(), 0);
    EXPECT_EQ(extracted.Place(8, Icon), QPoint(8, 8));
    EXPECT_EQ(extracted.IconCount(), 1);

    // The icon moved away stays where it went.
    EXPECT_EQ(library.Icons(), Ids({6}));
    EXPECT_TRUE(PanelModel(PanelKind::Library).Clear().empty());
}

TEST(PanelModel, CaptionFollowsTheBatchNotEachPlacement)
{
    PanelModel panel(PanelKind::Library);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Library :"));
    placeNew(panel, 1, 6);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Library :"));
    EXPECT_EQ(panel.ScrollRange(), 0);
    panel.UpdateCaption(panel.IconCount(), 32);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Library : 6 Icons"));
    EXPECT_EQ(panel.ScrollRange(), 88);
    panel.UpdateCaption(1, 32);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Library : 1 Icons"));
    EXPECT_EQ(panel.ScrollRange(), 48);
}

TEST(PanelModel, PlacingAHeldIconAgainMovesItToTheNextCell)
{
    PanelModel panel(PanelKind::Library);
    placeNew(panel, 1, 2);
    EXPECT_EQ(panel.Place(1, Icon), QPoint(88, 8));
    EXPECT_EQ(panel.Icons(), Ids({1, 2}));
    EXPECT_EQ(panel.CellOf(1), QPoint(88, 8));
    EXPECT_EQ(panel.IconCount(), 3);
}

TEST(PanelModel, AWiderRowLaysCellsOutAgainByTheirNumber)
{
    PanelModel panel(PanelKind::Extracted);
    placeNew(panel, 1, 12);
    PanelModel library(PanelKind::Library);
    move(panel, library, 6); // cell 5 becomes a gap
    panel.Hide(8);           // cell 7 keeps its hidden icon
    panel.UpdateCaption(panel.IconCount(), 32);
    ASSERT_EQ(panel.ScrollRange(), 128);

    panel.SetColumns(7);
    EXPECT_EQ(panel.CellOf(1), QPoint(8, 8));
    EXPECT_EQ(panel.CellOf(7), QPoint(248, 8)); // cell 6: the first row's last
    EXPECT_EQ(panel.CellOf(9), QPoint(48, 48)); // cell 8: the second row's second
    EXPECT_EQ(panel.ShownIconInCell(5), NoIcon);
    EXPECT_TRUE(panel.IsHidden(8));
    EXPECT_EQ(panel.IconCount(), 12);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Extracted : 12 Icons"));
    EXPECT_EQ(panel.ScrollRange(), 88);
    // The cursor walks rows of seven, and the next icon takes cell 12.
    EXPECT_EQ(panel.Step(2, CursorMove::Down, 1), IconId(9));
    EXPECT_EQ(panel.Place(13, Icon), QPoint(208, 48));

    // Narrower again: the design's five, as if the window never grew.
    panel.SetColumns(5);
    EXPECT_EQ(panel.CellOf(11), QPoint(8, 88));
    EXPECT_EQ(panel.CellOf(13), QPoint(88, 88));
    EXPECT_EQ(panel.Place(14, Icon), QPoint(128, 88));
    EXPECT_EQ(panel.ScrollRange(), 128);

    // Clearing starts afresh at the first cell of a row as wide as the panel.
    panel.SetColumns(6);
    panel.Clear();
    EXPECT_EQ(panel.Columns(), 6);
    placeNew(panel, 20, 7);
    EXPECT_EQ(panel.CellOf(26), QPoint(8, 48));
}

TEST(PanelGrid, ColumnsAreAsManyAsFitAndAtLeastOne)
{
    const std::pair<int, int> cases[] = {{10, 1},   {47, 1},   {88, 2},   {167, 3},  {207, 4},
                                         {208, 5},  {247, 5},  {248, 6},  {287, 6},  {1008, 25}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(ColumnsForWidth(width), columns) << width << " pixels";
}

} // namespace
