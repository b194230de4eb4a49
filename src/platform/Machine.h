#pragma once
// What the machine the program runs on offers.

#include <cstdint>

// The machine's physical memory in bytes; 0 when it cannot be told.
std::uint64_t PhysicalMemoryBytes();
