// The deadline of the thumbnail command: it ends a run that has not finished
// in time, and never one that has taken over its own end (to write a file).

#include "cli/Watchdog.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kLate = 3;

TEST(Watchdog, EndsARunThatHangsWithItsMessageAndStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run sleeps for a minute, standing for work that never ends: only
    // the watchdog ends it sooner.
    EXPECT_EXIT(
        {
            Watchdog watchdog(10ms, STDERR_FILENO, "late\n", kLate);
            std::this_thread::sleep_for(1min);
        },
        testing::ExitedWithCode(kLate), "^late\n$");
}

TEST(Watchdog, EndsTheRunOnlyWhileItIsArmed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The deadline is made to come at once with expire(), as the watchdog's
    // thread makes it come.
    EXPECT_EXIT(
        {
            Watchdog armed(1h, STDERR_FILENO, "late\n", kLate);
            armed.expire();
        },
        testing::ExitedWithCode(kLate), "^late\n$");

    Watchdog disarmed(1h, STDERR_FILENO, "late\n", kLate);
    EXPECT_TRUE(disarmed.disarm());
    disarmed.expire(); // passes: the run has taken over its own end
    EXPECT_TRUE(disarmed.disarm());

    // A run that ends before its deadline without disarming (an error on the
    // way out) stops the watchdog as it goes, without waiting for the hour.
    { Watchdog forgotten(1h, STDERR_FILENO, "late\n", kLate); }
}

TEST(Watchdog, CountsFromTheStartOfTheProcess)
{
    // Whoever started the process began to wait then, before the program
    // was loaded: a deadline counted from later would be too late.
    const auto first = Watchdog::SinceProcessStart();
    EXPECT_GT(first, 0ns);
    EXPECT_GE(Watchdog::SinceProcessStart(), first);
}

} // namespace
