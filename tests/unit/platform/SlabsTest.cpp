#include "platform/Slabs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Made {
    void *memory;
    std::uint32_t offset;
    std::size_t size;
    unsigned char fill;
};

} // namespace

// Objects made on a thread that then ends, over several slabs and of every
// size up to those the heap takes, keep their bytes apart from each other,
// and are let go on another thread.
TEST(Slabs, ObjectsOfAThreadThatEndedKeepTheirBytesAndGoElsewhere)
{
    std::vector<Made> made;
    std::thread([&] {
        for (std::size_t i = 0; i < 4000; ++i) {
            const std::size_t size = i % 7 == 0 ? 5000 : 1 + (i * 37) % 800;
            Made m{nullptr, 0, size, static_cast<unsigned char>(i)};
            m.memory = SlabAllocate(size, m.offset);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(m.memory) % 8, 0u);
            std::memset(m.memory, m.fill, size);
            made.push_back(m);
        }
    }).join();
    for (const Made &m : made) {
        EXPECT_EQ(m.offset == 0, m.size > 4096) << m.size;
        const auto *bytes = static_cast<const unsigned char *>(m.memory);
        for (std::size_t i = 0; i < m.size; ++i)
            ASSERT_EQ(bytes[i], m.fill);
    }
    for (const Made &m : made)
        SlabFree(m.memory, m.offset);
    // Room is still handed out once every slab before went.
    std::uint32_t offset = 0;
    void *again = SlabAllocate(64, offset);
    std::memset(again, 1, 64);
    SlabFree(again, offset);
}
