#include "platform/Slabs.h"

#include <sys/mman.h>

#include <atomic>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kSlabBytes = 256 * 1024;
// Objects larger than this come from the heap: a slab holds many.
constexpr std::size_t kMostInSlab = 4096;
// Enough for what is kept in slabs (pointers, counts); less than the heap's
// 16 so that records of any length waste little.
constexpr std::size_t kAlignment = alignof(std::uint64_t);

// At the start of each slab: the objects in it, plus one while a thread
// still hands out its room.
struct Slab {
    std::atomic<std::size_t> holders{1};
};
constexpr std::size_t kFirstOffset = (sizeof(Slab) + kAlignment - 1) / kAlignment * kAlignment;

void release(Slab *slab)
{
    if (slab->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        slab->~Slab();
        munmap(slab, kSlabBytes);
    }
}

// The slab a thread hands out room from; given up when full and when the
// thread ends.
struct CurrentSlab {
    Slab *slab = nullptr;
    std::size_t used = 0;
    ~CurrentSlab()
    {
        if (slab)
            release(std::exchange(slab, nullptr));
    }
};

thread_local CurrentSlab current;

} // namespace

void *SlabAllocate(std::size_t size, std::uint32_t &offset)
{
    size = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (size > kMostInSlab) {
        offset = 0;
        return ::operator new(size);
    }
    if (!current.slab || current.used + size > kSlabBytes) {
        void *memory =
            mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        if (current.slab)
            release(current.slab);
        current.slab = new (memory) Slab;
        current.used = kFirstOffset;
    }
    current.slab->holders.fetch_add(1, std::memory_order_relaxed);
    offset = std::uint32_t(current.used);
    current.used += size;
    return reinterpret_cast<char *>(current.slab) + offset;
}

void SlabFree(void *memory, std::uint32_t offset)
{
    if (offset == 0) {
        ::operator delete(memory);
        return;
    }
    release(reinterpret_cast<Slab *>(static_cast<char *>(memory) - offset));
}
