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
    loaded.LoadRecord(record);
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
    if (m_records.size() >= m_sweepAt)
        sweepLocked();
    m_records.emplace(hash, loaded.m_state);
    return loaded;
}

IconGraphic RecordPool::findLocked(std::size_t hash, const QByteArray &record) const
{
    IconGraphic shared;
    const auto [first, last] = m_records.equal_range(hash);
    for (auto at = first; at != last; ++at) {
        // A shared state's record is never written once loaded, so it is
        // read here while other threads use the graphic.
        std::shared_ptr<State> held = at->second.lock();
        if (held && IconGraphic::holdsRecord(*held, record)) {
            shared.m_state = std::move(held);
            break;
        }
    }
    return shared;
}

std::size_t RecordPool::Size() const
{
    std::lock_guard lock(m_mutex);
    return std::size_t(std::count_if(m_records.begin(), m_records.end(),
                                     [](const auto &entry) { return !entry.second.expired(); }));
}

void RecordPool::sweepLocked()
{
    std::erase_if(m_records, [](const auto &entry) { return entry.second.expired(); });
    // Swept again once it has doubled: a sweep costs as much as the entries
    // added since the last one.
    m_sweepAt = std::max(kFirstSweep, 2 * m_records.size());
}
