#pragma once
// Icons of 16-bit NE images (programs, libraries and .icl icon libraries),
// following the NE format description: the DOS header's pointer (offset 0x3C)
// to "NE", whose header gives at offset 0x24 the resource table and at 0x26
// the resident name table that follows it (both from the NE header).
//
// Resource table: u16 alignment shift, then type records until a type of 0:
//   u16 type (high bit: a number), u16 count, u32 reserved,
//   count x 12-byte resources: u16 offset and u16 length (in units of
//   1 << shift from the start of the file), u16 flags, u16 id (high bit: a
//   number; otherwise the offset of a length-prefixed name from the start of
//   the table), u32 reserved.
//
// Icons are the group resources (type 14) in table order; each names its
// images, image resources (type 3), by number.

#include "icons/ByteReader.h"
#include "icons/IconGroup.h"
#include "icons/Result.h"

// True when `file` has a DOS header pointing at an NE signature.
bool LooksLikeNeImage(const ByteSource &file);

// The icons of an NE image. Fails only when its headers cannot be read; a
// damaged resource table gives the icons that can be read.
Result<IconSet> ReadNeIcons(const ByteSource &file);
