#include "app/model/IconStore.h"

#include <algorithm>

namespace {

// A hash node, the graphic's shared state and its allocation headers.
constexpr std::uint64_t kBookkeepingBytes = 256;
// A million icons is far beyond any real collection (200,000 rows to
// scroll through) and still fits the 32-bit scroll range.
constexpr std::size_t kMostIcons = 1'000'000;

} // namespace

IconLimits IconLimits::ForMachine(std::uint64_t physicalMemory)
{
    // Unknown memory: assume a small machine.
    const std::uint64_t memory = physicalMemory ? physicalMemory : (2ull << 30);
    return IconLimits{kMostIcons, memory / 4};
}

IconId IconStore::Add(const TIcon &icon, IconSource source)
{
    const IconId id = ++m_last;
    const std::uint64_t bytes = CostOf(icon);
    m_icons.emplace(id, Stored{icon, std::move(source), bytes});
    m_bytes += bytes;
    return id;
}

void IconStore::Remove(IconId id)
{
    const auto found = m_icons.find(id);
    if (found == m_icons.end())
        return;
    m_bytes -= found->second.bytes;
    m_icons.erase(found);
}

TIcon IconStore::Icon(IconId id) const
{
    const auto found = m_icons.find(id);
    return found == m_icons.end() ? TIcon() : found->second.icon;
}

IconSource IconStore::SourceOf(IconId id) const
{
    const auto found = m_icons.find(id);
    return found == m_icons.end() ? IconSource() : found->second.source;
}

std::uint64_t IconStore::CostOf(const TIcon &icon)
{
    return icon.HeldBytes() + kBookkeepingBytes;
}
