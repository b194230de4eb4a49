#pragma once
// Shared by the fuzz harnesses: the libFuzzer entry point's signature and a
// view of its input as the bytes the readers take.

#include "icons/ByteReader.h"
#include "icons/IconGroup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// Decodes every icon of a set as the extractor would, so that the image
// decoders run on whatever the container reader let through.
inline void DecodeAll(const ByteSource &source, const IconSet &set)
{
    DecodeMemo memo;
    for (const FileIcon &icon : set.icons)
        (void)DecodeFileIcon(source, icon, kExtractedIconSize, &memo);
}
