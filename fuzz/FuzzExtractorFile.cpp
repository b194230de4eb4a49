// The extractor's file layer: a file that changes between the parse and the
// reading of its images (cut short, or overwritten from some offset on), as
// when another program writes to it while the program shows its icons.
// Input: one byte of reads before the change, two bytes of where the file is
// cut, one byte to overwrite with, then the file.
#include "ChangingSource.h"
#include "FuzzHarness.h"
#include "icons/IconExtractor.h"

using fixtures::ChangingSource;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const Bytes file(data + 4, size - 4);
    const std::uint64_t cut = file.size() * ((std::uint64_t(data[1]) << 8) | data[2]) / 0xFFFF;
    const ChangingSource source(file, data[0], cut, data[3]);
    if (const auto set = ReadIconSet(source))
        DecodeAll(source, *set);
    return 0;
}
