// PE32 and PE32+ resource directories, groups and their images.
#include "FuzzHarness.h"
#include "icons/PeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const MemorySource source(Bytes(data, size));
    if (const auto set = ReadPeIcons(source))
        DecodeAll(source, *set);
    // The first icon alone, as a thumbnail reads it: groups resolved one by
    // one, images looked up as they are named.
    if (const auto first = ReadPeIcons(source, 1))
        DecodeAll(source, *first);
    return 0;
}
