// NE resource tables, groups and their images.
#include "FuzzHarness.h"
#include "icons/NeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const auto set = ReadNeIcons(Bytes(data, size)))
        DecodeAll(*set);
    return 0;
}
