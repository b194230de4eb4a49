// Icon files: the directory and every image it lists.
#include "FuzzHarness.h"
#include "icons/IcoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<ParseError> skipped;
    const MemorySource source(Bytes(data, size));
    if (const auto icon = ReadIcoFile(source, skipped))
        (void)DecodeFileIcon(source, *icon);
    return 0;
}
