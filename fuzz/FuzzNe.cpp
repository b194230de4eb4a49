// NE resource tables, groups and their images.
#include "FuzzHarness.h"
#include "icons/NeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const MemorySource source(Bytes(data, size));
    if (const auto set = ReadNeIcons(source))
        DecodeAll(source, *set);
    return 0;
}
