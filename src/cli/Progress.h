#pragma once
// The progress of a long run on a terminal: after the first second, one
// line on standard error, redrawn in place at most a few times a second
// ("pictaro-cli: 120 of 694 files, 45 icons"), and wiped before any other
// message and at the end. When standard error is not a terminal nothing is
// shown, so logs and pipes get exactly the run's messages; nor when the
// command's own output goes to the same terminal and shows the progress.

#include "cli/Cli.h"

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace cli {

class Progress final : public StatusLine {
public:
    // `wanted`: false when the progress would only get in the way.
    Progress(std::FILE *stream, std::size_t files, bool wanted = true);
    ~Progress() override;
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `icons` below 0 is left out of the line.
    void update(std::size_t filesDone, long long icons);
    void wipe() override;

private:
    using Clock = std::chrono::steady_clock;
    std::FILE *m_stream = nullptr; // null when not a terminal
    std::size_t m_files = 0;
    Clock::time_point m_start;
    Clock::time_point m_lastDrawn;
    Clock::duration m_delay;
    bool m_shown = false;
};

} // namespace cli
