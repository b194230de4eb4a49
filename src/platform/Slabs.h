#pragma once
// Memory for many small objects that are made on one thread and may be let
// go on any: taken in slabs of 256 KB straight from the system, handed out
// one after another, and each slab given back once the last object in it
// goes. A window that reads a hundred thousand records keeps each record's
// state in a slab without a heap header and without the holes that the
// reading thread's passing work (decoding each record once) leaves in a heap.
//
//   std::uint32_t offset = 0;
//   void *memory = SlabAllocate(size, offset);  // offset 0: came from the heap
//   ...
//   SlabFree(memory, offset);                   // on any thread
//
// Larger objects come from the heap (::operator new), as an offset of 0
// says; SlabFree with 0 lets go of any memory from ::operator new.

#include <cstddef>
#include <cstdint>

// Room for `size` bytes, aligned to 8 bytes; `offset` receives where it
// lies in its slab (0: taken from the heap). Throws std::bad_alloc.
void *SlabAllocate(std::size_t size, std::uint32_t &offset);
// Lets go of what SlabAllocate gave with that offset.
void SlabFree(void *memory, std::uint32_t offset);
