#pragma once
// Icons of PE32 and PE32+ images (executables, libraries, controls, control
// panel files, screen savers, resource-only files), following the PE/COFF
// description: the DOS header's pointer (offset 0x3C) to "PE\0\0", the file
// header, the optional header (magic 0x10B or 0x20B) whose third data
// directory is the resource directory, and the section table that turns
// relative virtual addresses into file offsets.
//
// The resource directory is a tree of three levels: type, name, language.
// Each directory is a 16-byte header (counts of named and numbered entries at
// offsets 12 and 14) followed by 8-byte entries: a name (high bit: offset of
// a counted UTF-16 string; otherwise a number) and a target (high bit: offset
// of a subdirectory; otherwise of a 16-byte data entry: address, size).
// Offsets are from the start of the resource directory.
//
// Icons are the group resources (type 14) in the order in which the directory
// stores them, named before numbered; each names its images, image resources
// (type 3), by number.

#include "icons/ByteReader.h"
#include "icons/IconGroup.h"
#include "icons/Result.h"

// True when `file` has a DOS header pointing at a PE signature.
bool LooksLikePeImage(const ByteSource &file);

// The icons of a PE image. Fails only when the headers that say it is a PE32
// or PE32+ image cannot be read; a damaged resource directory gives the icons
// that can be read, and the reasons for the rest in `skipped`.
// With `wanted` icons, only the first that many are read (fewer when the
// file has fewer): the same icons as the whole file's first ones, found by
// reading only the directory entries and images they need, so that a caller
// that wants the first icon of a library of hundreds reads a few. The reasons
// for what was skipped may then differ from the whole file's.
Result<IconSet> ReadPeIcons(const ByteSource &file, std::size_t wanted = kEveryIcon);
