// Icon files: the directory and every image it lists.
#include "FuzzHarness.h"
#include "icons/IcoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<ParseError> skipped;
    if (const auto icon = ReadIcoFile(Bytes(data, size), skipped))
        (void)DecodeFileIcon(*icon);
    return 0;
}
