// PE32 and PE32+ resource directories, groups and their images.
#include "FuzzHarness.h"
#include "icons/PeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const MemorySource source(Bytes(data, size));
    if (const auto set = ReadPeIcons(source))
        DecodeAll(source, *set);
    return 0;
}
