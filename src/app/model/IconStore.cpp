#include "app/model/IconStore.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// The store's entry, the graphic's shared state and its allocation headers.
constexpr std::uint64_t kBookkeepingBytes = 256;
// A million icons is far beyond any real collection (200,000 rows to
// scroll through) and still fits the 32-bit scroll range.
constexpr std::size_t kMostIcons = 1'000'000;

} // namespace

IconSource IconSource::Of(const QString &path, int index)
{
    const FileStatus status = StatFile(path);
    IconSource source;
    source.path = path;
    source.index = index;
    source.size = status.size;
    source.modifiedNs = status.modifiedNs;
    return source;
}

bool IconSource::unchanged() const
{
    if (!known())
        return false;
    const FileStatus status = StatFile(path);
    return status.regular && status.size == size && status.modifiedNs == modifiedNs;
}

bool IconSource::matches(const QString &text) const
{
    const auto holds = [&](const QString &name) { return name.contains(text, Qt::CaseInsensitive); };
    const auto fileName = [](const QString &name) { return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1); };
    return holds(fileName(path)) || holds(resource) || holds(fileName(collection));
}

IconLimits IconLimits::ForMachine(std::uint64_t physicalMemory)
{
    // Unknown memory: assume a small machine.
    const std::uint64_t memory = physicalMemory ? physicalMemory : (2ull << 30);
    return IconLimits{kMostIcons, memory / 4};
}

std::shared_ptr<const IconStore::FileOrigin> IconStore::originOf(const IconSource &source)
{
    if (source.path.isEmpty() && source.collection.isEmpty() && source.size == 0 && source.modifiedNs == 0)
        return nullptr;
    const FileOrigin *last = m_lastOrigin.get();
    if (!last || last->path != source.path || last->size != source.size || last->modifiedNs != source.modifiedNs
        || last->collection != source.collection)
        m_lastOrigin = std::make_shared<const FileOrigin>(
            FileOrigin{source.path, source.size, source.modifiedNs, source.collection});
    return m_lastOrigin;
}

IconId IconStore::Add(const IconGraphic &icon, IconSource source)
{
    const IconId id = ++m_last;
    const std::size_t chunk = (id - 1) / kChunkIcons;
    if (m_chunks.size() <= chunk)
        m_chunks.resize(chunk + 1);
    if (!m_chunks[chunk])
        m_chunks[chunk] = std::make_unique<Chunk>();
    // An icon costs far below 4 GB: a record is at most 16 MB.
    const auto bytes = std::uint32_t(std::min<std::uint64_t>(CostOf(icon), UINT32_MAX));
    auto resource = source.resource.isEmpty() ? nullptr : std::make_unique<const QString>(std::move(source.resource));
    m_chunks[chunk]->icons[(id - 1) % kChunkIcons] =
        Stored{icon, originOf(source), std::move(resource), source.index, source.record, bytes};
    ++m_chunks[chunk]->held;
    ++m_count;
    m_bytes += bytes;
    return id;
}

const IconStore::Stored *IconStore::find(IconId id) const
{
    if (id == NoIcon || (id - 1) / kChunkIcons >= m_chunks.size())
        return nullptr;
    const Chunk *chunk = m_chunks[(id - 1) / kChunkIcons].get();
    const Stored *stored = chunk ? &chunk->icons[(id - 1) % kChunkIcons] : nullptr;
    return stored && stored->bytes ? stored : nullptr;
}

IconStore::Stored *IconStore::find(IconId id)
{
    return const_cast<Stored *>(static_cast<const IconStore &>(*this).find(id));
}

IconStore::Stored IconStore::take(IconId id)
{
    Stored *stored = find(id);
    if (!stored)
        return {};
    Stored taken = std::exchange(*stored, Stored{});
    m_bytes -= taken.bytes;
    --m_count;
    std::unique_ptr<Chunk> &chunk = m_chunks[(id - 1) / kChunkIcons];
    if (--chunk->held == 0)
        chunk.reset();
    return taken;
}

IconStore::~IconStore()
{
    if (m_disposer.joinable())
        m_disposer.join();
}

void IconStore::Remove(const std::vector<IconId> &ids)
{
    // Below this many, freeing them here costs less than a thread.
    constexpr std::size_t kFewIcons = 4096;
    if (ids.size() < kFewIcons) {
        for (IconId id : ids)
            Remove(id);
        return;
    }
    auto removed = std::make_unique<std::vector<Stored>>();
    removed->reserve(ids.size());
    for (IconId id : ids)
        if (Stored taken = take(id); taken.bytes)
            removed->push_back(std::move(taken));
    if (m_disposer.joinable())
        m_disposer.join();
    // A graphic's state is shared by reference counts that are safe across
    // threads; whoever lets it go last frees it. The pool then lets go of
    // the records of those it freed, which it would keep until it next grows.
    m_disposer = std::thread([removed = std::move(removed), records = m_records]() mutable {
        removed.reset();
        records->Sweep();
    });
}

void IconStore::Remove(IconId id)
{
    take(id);
}

IconGraphic IconStore::Icon(IconId id) const
{
    const Stored *stored = find(id);
    return stored ? stored->icon : IconGraphic();
}

IconSource IconStore::SourceOf(IconId id) const
{
    const Stored *found = find(id);
    if (!found)
        return IconSource();
    const Stored &stored = *found;
    IconSource source;
    if (const FileOrigin *file = stored.file.get()) {
        source.path = file->path;
        source.size = file->size;
        source.modifiedNs = file->modifiedNs;
        source.collection = file->collection;
    }
    source.index = stored.index;
    source.record = stored.record;
    if (stored.resource)
        source.resource = *stored.resource;
    return source;
}

std::uint64_t IconStore::CostOf(const IconGraphic &icon)
{
    return icon.HeldBytes() + kBookkeepingBytes;
}
