#include "icons/RecordPool.h"

#include "icons/IconRecord.h"

#include <QHash>

#include <algorithm>

IconGraphic RecordPool::Load(const QByteArray &record)
{
    const std::size_t hash = qHash(record);
    {
        std::lock_guard lock(m_mutex);
        if (IconGraphic held = findLocked(hash, record); !held.Empty())
            return held;
    }
    // Loaded and decoded outside the lock, so that threads reading other
    // records go on meanwhile.
    IconGraphic loaded;
    loaded.loadRecord(record, true);
    // Decoded from the bytes at hand: the graphic holds them packed.
    const Bytes bytes(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size()));
    if (!DecodeIconRecord(bytes))
        return loaded;
    loaded.markDrawable();
    std::lock_guard lock(m_mutex);
    // Another thread may have brought the same record in meanwhile: its
    // graphic is the one shared.
    if (IconGraphic held = findLocked(hash, record); !held.Empty())
        return held;
    // At most three quarters of the slots taken, so that looking up goes
    // only a few slots on.
    if (4 * (m_used + 1) > 3 * m_table.size())
        rebuildLocked();
    insertLocked(hash, IconGraphic::watch(loaded));
    return loaded;
}

RecordPool::~RecordPool()
{
    for (const Entry &entry : m_table)
        if (entry.state)
            IconGraphic::unwatch(entry.state);
}

IconGraphic RecordPool::findLocked(std::size_t hash, const QByteArray &record) const
{
    if (m_table.empty())
        return {};
    for (std::size_t slot = firstSlot(hash); m_table[slot].state; slot = nextSlot(slot)) {
        const Entry &entry = m_table[slot];
        if (entry.hash != hash)
            continue;
        // A shared state's record is never written once loaded, so it is
        // read here while other threads use the graphic.
        IconGraphic held = IconGraphic::held(entry.state);
        if (!held.Empty() && IconGraphic::holdsRecord(*held.m_state, record))
            return held;
    }
    return {};
}

void RecordPool::insertLocked(std::size_t hash, State *state)
{
    std::size_t slot = firstSlot(hash);
    while (m_table[slot].state)
        slot = nextSlot(slot);
    m_table[slot] = Entry{hash, state};
    ++m_used;
}

std::size_t RecordPool::firstSlot(std::size_t hash) const
{
    // The hash scaled onto the slots, whatever their number.
    const auto folded = std::uint32_t(std::uint64_t(hash) ^ (std::uint64_t(hash) >> 32));
    return std::size_t((std::uint64_t(folded) * m_table.size()) >> 32);
}

std::size_t RecordPool::nextSlot(std::size_t slot) const
{
    return slot + 1 == m_table.size() ? 0 : slot + 1;
}

std::size_t RecordPool::Size() const
{
    std::lock_guard lock(m_mutex);
    return std::size_t(std::count_if(m_table.begin(), m_table.end(), [](const Entry &entry) {
        return entry.state && !IconGraphic::expired(entry.state);
    }));
}

void RecordPool::Sweep()
{
    std::lock_guard lock(m_mutex);
    if (m_used > 0)
        rebuildLocked();
}

void RecordPool::rebuildLocked()
{
    std::vector<Entry> live;
    live.reserve(m_used);
    for (const Entry &entry : m_table) {
        if (!entry.state)
            continue;
        if (IconGraphic::expired(entry.state))
            IconGraphic::unwatch(entry.state);
        else
            live.push_back(entry);
    }
    // Slots for twice the records still held: rebuilt again once half as
    // many again have come, so a rebuild costs about as much as the entries
    // added since the last one.
    m_table.assign(std::max(kFirstSlots, 2 * (live.size() + 1)), Entry{});
    m_used = 0;
    for (const Entry &entry : live)
        insertLocked(entry.hash, entry.state);
}
