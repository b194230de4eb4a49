#pragma once
// Identical icon records held once. Collections gathered from many programs
// repeat the same standard icons over and over; a window holding a hundred
// thousand records of a few hundred different icons keeps each of them once,
// and decodes each once to learn that it draws.
//
//   RecordPool pool;                              // one for all who share
//   IconGraphic icon = pool.Load(recordBytes);    // on any thread
//
// A record that draws shares its graphic's state with every graphic of the
// pool that holds the same bytes and is still held somewhere. Graphics never
// change once loaded (an icon leaves, moves or hides by its place in the
// window, never by its graphic), so this shows only in memory and time. A
// record that does not draw gets state of its own, as LoadRecord gives it,
// so that each such icon reports why it cannot be drawn.
//
// Safe for use from several threads at once.

#include "icons/IconGraphic.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class RecordPool {
public:
    RecordPool() = default;
    ~RecordPool();
    RecordPool(const RecordPool &) = delete;
    RecordPool &operator=(const RecordPool &) = delete;

    // The graphic of `record` as IconGraphic::LoadRecord makes it, throwing
    // what LoadRecord throws; shared when the pool holds the same bytes.
    IconGraphic Load(const QByteArray &record);

    // Different records the pool holds for graphics still alive.
    std::size_t Size() const;

    // Gives back the memory of records no graphic holds any more, which the
    // pool otherwise keeps until it next grows: for a holder that has just
    // let go of many.
    void Sweep();

private:
    using State = IconGraphic::State;
    // The live graphic of the pool that holds `record`; empty when none.
    IconGraphic findLocked(std::size_t hash, const QByteArray &record) const;
    void insertLocked(std::size_t hash, State *state);
    std::size_t firstSlot(std::size_t hash) const;
    std::size_t nextSlot(std::size_t slot) const;
    // Lays the table out anew for the records still held, with room for as
    // many again: the watches of records no graphic holds are let go.
    void rebuildLocked();

    // Open addressing by the records' hash, each entry a watch on a state
    // (IconGraphic::watch) that keeps its memory until the entry goes: no
    // node of its own for each record.
    struct Entry {
        std::size_t hash = 0;
        State *state = nullptr; // null: a free slot
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_table;
    std::size_t m_used = 0; // entries that are not free
    static constexpr std::size_t kFirstSlots = 1024;
};
