#pragma once
// Damaged and hostile inputs of every format the engine reads, each with what
// it still gives: the table the engine's tests and the command-line tool's
// tests go through, so that both answer alike for every one.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

inline constexpr int kNotReadable = -1;

struct DamagedFile {
    const char *name;
    std::function<QByteArray()> make;
    int count;                 // kNotReadable: not a file the engine reads
    int icons = -1;            // indexes that give an icon; -1: all of count
    const char *why = nullptr; // part of the reason the engine records

    // How many icons the file gives.
    int iconCount() const { return icons < 0 ? (count < 0 ? 0 : count) : icons; }
};

// The table, ending with the PNG images whose data inflates to far more than
// their rows (`inflatedZeros` zero bytes past them).
std::vector<DamagedFile> DamagedFiles(std::uint64_t inflatedZeros = 256u << 20);

} // namespace fixtures
