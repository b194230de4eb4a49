#pragma once
// The icon record: one 32 x 32 icon as a complete icon file of one image, a
// 4-bit bitmap with a 16-entry colour table followed by its 1-bit mask,
// 766 bytes in all. Collection files are runs of these records; an icon saved
// as an .ico file is one. Layout (little-endian, field names of the published
// ICO and bitmap layouts):
//
//     0    6  header: reserved 0, type 1 (icon), image count 1
//     6   16  entry: width 32, height 32, then the colour header's planes x
//             bits per pixel (4) as one 16-bit number at offset 8 followed
//             by two 16-bit zeros, bytes in image 744, image offset 22
//    22   40  bitmap header: size 40, width 32, height 64 (colour rows and
//             mask rows), planes 1, 4 bits per pixel, uncompressed, image
//             size 512 (colour pixels only), all else 0
//    62   64  colour table: 16 entries of blue, green, red, 0
//   126  512  colour pixels: 32 rows of 16 bytes, bottom row first, the left
//             pixel of each byte in its high 4 bits
//   638  128  mask: 32 rows of 4 bytes, bottom row first, most significant
//             bit leftmost, 1 = transparent
//
// The entry's bytes 8 to 13 are not the usual colour count, planes and bits
// per pixel: they are what collection files have always held, and keeping
// them keeps every saved record byte-identical. Readers take the image's
// format from the bitmap header alone.

#include "icons/ByteReader.h"
#include "icons/IconImage.h"
#include "icons/Result.h"

#include <QByteArray>

inline constexpr int IconRecordSize = 766;

// The size every icon of the program has (the desktop's standard icon size).
inline constexpr int StandardIconSize = 32;

// Builds the 766-byte record of `image`, which is first scaled to 32 x 32 if
// it has another size. Its colours are reduced to 16 (see Quantize.h); its
// mask is kept. A null image gives an empty array. The record of a picture
// built before in the process comes from a memo (see ContentMemo.h).
QByteArray BuildIconRecord(const IconImage &image);
// The same built anew, without the memo: the work itself, as benchmarks
// measure it.
QByteArray BuildIconRecordAfresh(const IconImage &image);

// The bytes of the image a record's first directory entry points at, checked
// to lie inside the record (type 1 records only).
Result<Bytes> IconRecordImage(Bytes record);

// Makes the drawable icon of a stored record: type 0 is the default
// application picture; type 1 is decoded from its first entry's bitmap (or PNG
// image) and stretched to 32 x 32. Any other type, or damage anywhere, gives
// the reason.
Result<IconImage> DecodeIconRecord(Bytes record);

// The program's own 32 x 32 picture for an application without an icon of its
// own: a small window with a title bar.
IconImage DefaultApplicationIcon();
