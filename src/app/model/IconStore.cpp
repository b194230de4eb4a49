#include "app/model/IconStore.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// A hash node, the graphic's shared state and its allocation headers.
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
    // An icon costs far below 4 GB: a record is at most 16 MB.
    const auto bytes = std::uint32_t(std::min<std::uint64_t>(CostOf(icon), UINT32_MAX));
    auto resource = source.resource.isEmpty() ? nullptr : std::make_unique<const QString>(std::move(source.resource));
    m_icons.emplace(id, Stored{icon, originOf(source), std::move(resource), source.index, source.record, bytes});
    m_bytes += bytes;
    return id;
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
    auto removed = std::make_unique<std::vector<Map::node_type>>();
    removed->reserve(ids.size());
    for (IconId id : ids) {
        Map::node_type node = m_icons.extract(id);
        if (node.empty())
            continue;
        m_bytes -= node.mapped().bytes;
        removed->push_back(std::move(node));
    }
    if (m_disposer.joinable())
        m_disposer.join();
    // A graphic's state is shared by reference counts that are safe across
    // threads; whoever lets it go last frees it.
    m_disposer = std::thread([removed = std::move(removed)]() mutable { removed.reset(); });
}

void IconStore::Remove(IconId id)
{
    const auto found = m_icons.find(id);
    if (found == m_icons.end())
        return;
    m_bytes -= found->second.bytes;
    m_icons.erase(found);
}

IconGraphic IconStore::Icon(IconId id) const
{
    const auto found = m_icons.find(id);
    return found == m_icons.end() ? IconGraphic() : found->second.icon;
}

IconSource IconStore::SourceOf(IconId id) const
{
    const auto found = m_icons.find(id);
    if (found == m_icons.end())
        return IconSource();
    const Stored &stored = found->second;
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
