#pragma once
// Every icon the window holds, on either panel, by the number it was given
// when it came: its icon graphic (the record read from a collection, or the
// drawing extracted from a file) and, for an extracted icon, the file and
// place it came from. The panels hold numbers; this holds the icons.
//
// Numbers only grow, so they give creation order. The store counts what its
// icons cost, so that the window can stop adding before the machine runs
// out of memory.

#include "app/model/PanelModel.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "icons/RecordPool.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <thread>
#include <array>
#include <vector>

// Where an extracted icon came from: its file, its index among the file's
// icons, its resource's name ("#<id>" for a number) and the file's size and
// modification time when the icon was read. For an icon read from a
// collection's record: only the collection and the record's number.
struct IconSource {
    QString path;
    int index = -1;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    QString resource;
    QString collection;
    int record = -1;

    // The source of icon `index` of `path` as the file is now.
    static IconSource Of(const QString &path, int index);
    bool known() const { return !path.isEmpty() && index >= 0; }
    // Whether the file is still the one the icon was read from: a file
    // changed since would hand out another icon than the one shown.
    bool unchanged() const;
    // Whether the file's or the collection's name, or the resource's name
    // or number, holds `text` (in any case): what the panels' find keeps.
    bool matches(const QString &text) const;
};

// How much the window may hold: the most icons and the most bytes of icon
// data. Reached, a command stops adding and says so.
struct IconLimits {
    std::size_t maxIcons = 0;
    std::uint64_t maxBytes = 0;
    // Limits that fit a machine with `physicalMemory` bytes: a quarter of it
    // for icons, and no more icons than a panel can still scroll through.
    static IconLimits ForMachine(std::uint64_t physicalMemory);
};

class IconStore {
public:
    // Takes `icon` (not empty) and gives it the next number.
    IconId Add(const IconGraphic &icon, IconSource source = {});
    IconStore() = default;
    ~IconStore();
    IconStore(const IconStore &) = delete;
    IconStore &operator=(const IconStore &) = delete;

    // Lets icon `id` go; nothing happens for a number it does not hold.
    void Remove(IconId id);
    // Lets many icons go at once, as clearing a panel does. The store no
    // longer holds them when this returns; their memory is given back on a
    // thread of its own, so that clearing a hundred thousand icons does not
    // hold the window up.
    void Remove(const std::vector<IconId> &ids);

    bool Holds(IconId id) const { return find(id) != nullptr; }
    // The icon numbered `id`; an empty graphic when there is none.
    IconGraphic Icon(IconId id) const;
    // Where an extracted icon came from; empty for any other.
    IconSource SourceOf(IconId id) const;

    std::size_t Count() const { return m_count; }
    // What the icons held cost, roughly, in bytes.
    std::uint64_t Bytes() const { return m_bytes; }
    // Whether one more icon costing `bytes` stays within `limits`.
    bool Fits(const IconLimits &limits, std::uint64_t bytes) const
    {
        return Count() < limits.maxIcons && Bytes() + bytes <= limits.maxBytes;
    }
    // What holding `icon` costs: its graphic and the store's own bookkeeping.
    // A record shared with other icons is counted for each of them: the
    // limits stay on the safe side.
    static std::uint64_t CostOf(const IconGraphic &icon);

    // What the icons' records are loaded through before they come here, so
    // that identical records (collections repeat standard icons many times)
    // are held once. Shared with the threads that read them.
    const std::shared_ptr<RecordPool> &Records() const { return m_records; }

private:
    // What the icons of one file have alike in their sources, kept once for
    // all of them: a store of a hundred thousand icons of one collection
    // holds its name once.
    struct FileOrigin {
        QString path;
        std::uint64_t size = 0;
        std::int64_t modifiedNs = 0;
        QString collection;
    };
    struct Stored {
        IconGraphic icon;
        std::shared_ptr<const FileOrigin> file; // null: no source
        // Apart: only extracted icons have one, and a window holds a hundred
        // thousand icons of a collection.
        std::unique_ptr<const QString> resource; // null: none
        int index = -1;
        int record = -1;
        std::uint32_t bytes = 0; // 0: no icon has this number (any icon costs more)
    };
    // The icons by number, in chunks of consecutive numbers: numbers are
    // handed out one after another, so this holds an icon in its own few
    // bytes, where a hash map would add a node and a bucket to each. A chunk
    // goes when its last icon does.
    static constexpr std::size_t kChunkIcons = 1024;
    struct Chunk {
        std::array<Stored, kChunkIcons> icons;
        std::size_t held = 0;
    };
    const Stored *find(IconId id) const;
    Stored *find(IconId id);
    // Takes icon `id` out of the store; empty (bytes 0) when it held none.
    Stored take(IconId id);
    // The origin of `source`, shared with the icon added before it when that
    // came from the same file.
    std::shared_ptr<const FileOrigin> originOf(const IconSource &source);

    std::vector<std::unique_ptr<Chunk>> m_chunks; // chunk c: numbers c * kChunkIcons + 1 on
    std::size_t m_count = 0;
    std::shared_ptr<const FileOrigin> m_lastOrigin;
    std::shared_ptr<RecordPool> m_records = std::make_shared<RecordPool>();
    IconId m_last = NoIcon;
    std::uint64_t m_bytes = 0;
    // Gives back the memory of removed icons; one at a time, each waited
    // for before the next starts and when the store goes.
    std::thread m_disposer;
};
