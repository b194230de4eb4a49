/*
 * Checks how a remembered window rectangle is fitted to the screens present now. ScreenAreaFor
 * picks a screen area for the rectangle, FitWindowPlace moves and shrinks it to lie inside such an
 * area, and FittingMinimumSize lowers the smallest size where the area cannot hold it. Rectangles
 * and sizes exclude the window's frame, whose margins are passed separately.
 */
#include "app/model/WindowPlace.h"

#include <gtest/gtest.h>

namespace {

// A title bar and thin borders, as window managers draw them.
const QMargins Frame(4, 28, 4, 4);

TEST(WindowPlace, ThePlaceKeptStaysWhereItFits)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect kept(300, 200, 1000, 700);
    EXPECT_EQ(FitWindowPlace(kept, Frame, screen), kept);
    EXPECT_EQ(FittingMinimumSize(QSize(674, 481), Frame, screen), QSize(674, 481));
}

struct Case {
    const char *what;
    QRect kept;
    QRect screen;
    QRect expected;
};

TEST(WindowPlace, APlaceThatDoesNotFitIsMovedInAndShrunk)
{
    // The frame takes 8 across and 32 down, so 960 x 540 leaves 952 x 508 starting at (4, 28). Off
    // the right edge, the left side becomes 1920 - 4 - 700 = 1216, and the size is kept.
    const Case cases[] = {
        // Closed at scale 1 on 1920 x 1080, started at scale 2: the screen is
        // 960 x 540 in the window's units.
        {"kept at another scale", QRect(300, 200, 1000, 700), QRect(0, 0, 960, 540), QRect(4, 28, 952, 508)},
        {"half off the right edge", QRect(1500, 100, 700, 500), QRect(0, 0, 1920, 1080), QRect(1216, 100, 700, 500)},
        {"above the top", QRect(100, -50, 700, 500), QRect(0, 0, 1920, 1080), QRect(100, 28, 700, 500)},
        {"the default size on a small output", QRect(0, 0, 674, 481), QRect(0, 0, 640, 450), QRect(4, 28, 632, 418)},
        {"a panel at the top of the screen", QRect(10, 0, 600, 400), QRect(0, 32, 1280, 868), QRect(10, 60, 600, 400)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = FitWindowPlace(c.kept, Frame, c.screen);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(c.screen.contains(fitted.marginsAdded(Frame)));
    }
}

TEST(WindowPlace, TheSmallestSizeGivesWayToASmallScreen)
{
    EXPECT_EQ(FittingMinimumSize(QSize(674, 481), Frame, QRect(0, 0, 640, 450)), QSize(632, 418));
    // A null screen rectangle sets no limit, so the size is not shrunk to nothing.
    EXPECT_EQ(FittingMinimumSize(QSize(674, 481), QMargins(), QRect()), QSize(674, 481));
}

TEST(WindowPlace, TheScreenIsTheOneThePlaceOverlapsMost)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // From 1800, 120 of the 700 columns lie on the first screen and 580 on the second.
    EXPECT_EQ(ScreenAreaFor(QRect(1800, 100, 700, 500), screens), screens[1]);
    EXPECT_EQ(ScreenAreaFor(QRect(1000, 100, 700, 500), screens), screens[0]);
    // A screen that is gone: the primary.
    EXPECT_EQ(ScreenAreaFor(QRect(5000, 100, 700, 500), screens), screens[0]);
    // With no screens the result is the null rectangle.
    EXPECT_EQ(ScreenAreaFor(QRect(0, 0, 10, 10), {}), QRect());
}

} // namespace
