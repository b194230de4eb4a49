#pragma once
// The process's peak memory so far, for the figures the benchmarks print.

#include <sys/resource.h>

inline long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}
