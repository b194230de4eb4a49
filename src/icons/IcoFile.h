#pragma once
// Icon files (.ico). Layout (ICO format):
//   u16 reserved (0), u16 type (1 = icon, 2 = cursor), u16 count,
//   count x 16-byte entries: u8 width, u8 height, u8 colours, u8 reserved,
//   u16 planes, u16 bit count, u32 bytes in resource, u32 offset in the file.
// Each image is a DIB as icons store it or a PNG file. An icon file is one
// icon, whatever the number of images it offers.

#include "icons/ByteReader.h"
#include "icons/IconGroup.h"
#include "icons/Result.h"

// True when `file` starts like an icon file (reserved 0, type 1).
bool LooksLikeIcoFile(const ByteSource &file);

// The icon of an icon file: the images whose entries lie inside the file and
// whose headers read. An entry reaching past the end of the file is cut at the
// end (a truncated file still gives its complete images); one starting past
// it is skipped. Fails when no image is readable.
Result<FileIcon> ReadIcoFile(const ByteSource &file, std::vector<ParseError> &skipped);
