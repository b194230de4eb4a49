#pragma once
// Results of work that depends on nothing but a run of bytes, kept by those
// exact bytes for the rest of the process. The same icon is stored in many
// files (the default program icon in most programs of a suite, a library's
// icons in each of its versions): a run over a folder of programs meets
// most pictures several times, and making a record or a PNG of one costs
// far more than comparing its bytes. Shared by every thread of the process;
// the least recently used result goes first once the memo holds `maxEntries`
// results or `maxBytes` bytes of keys and results, so that it stays within
// those bytes whatever the run.

#include <QByteArray>
#include <QHash>

#include <list>
#include <mutex>
#include <optional>
#include <utility>

template <typename Value>
class ContentMemo {
public:
    ContentMemo(qsizetype maxEntries, qsizetype maxBytes) : m_maxEntries(maxEntries), m_maxBytes(maxBytes) {}
    ContentMemo(const ContentMemo &) = delete;
    ContentMemo &operator=(const ContentMemo &) = delete;

    // The result kept for `key`, which may be raw data (QByteArray::fromRawData):
    // it is only compared.
    std::optional<Value> find(const QByteArray &key)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_places.constFind(key);
        if (found == m_places.cend())
            return std::nullopt;
        m_recent.splice(m_recent.begin(), m_recent, *found);
        return (*found)->value;
    }

    // Keeps `value`, of `valueBytes` bytes, for a copy of `key`. A result
    // larger than the memo is not kept.
    void add(const QByteArray &key, const Value &value, qsizetype valueBytes = 0)
    {
        const qsizetype bytes = key.size() + valueBytes;
        if (bytes > m_maxBytes)
            return;
        const std::lock_guard lock(m_mutex);
        if (m_places.contains(key))
            return; // another thread made the same result meanwhile
        while (!m_recent.empty() && (m_places.size() >= m_maxEntries || m_bytes + bytes > m_maxBytes)) {
            m_bytes -= m_recent.back().bytes;
            m_places.remove(m_recent.back().key);
            m_recent.pop_back();
        }
        QByteArray owned(key.constData(), key.size()); // never the caller's raw data
        m_recent.push_front({owned, value, bytes});
        m_places.insert(owned, m_recent.begin());
        m_bytes += bytes;
    }

private:
    struct Entry {
        QByteArray key;
        Value value;
        qsizetype bytes;
    };
    using Entries = std::list<Entry>; // most recently used first

    const qsizetype m_maxEntries;
    const qsizetype m_maxBytes;
    std::mutex m_mutex;
    Entries m_recent;
    QHash<QByteArray, typename Entries::iterator> m_places;
    qsizetype m_bytes = 0;
};
