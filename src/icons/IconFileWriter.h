#pragma once
// Icon files (.ico) made from the images of one icon, each image's bytes
// exactly as its file stores them: a PNG image stays PNG, a bitmap stays the
// bitmap with its mask. Layout (the published ICO layout, little-endian):
//
//     0    6  header: reserved 0, type 1 (icon), image count
//     6   16  one entry per image: width and height (a byte each, 0 for 256
//             and more), colour count (1 << bits per pixel below 8 bits,
//             else 0), reserved 0, planes 1, bits per pixel, bytes in the
//             image, offset of the image from the start of the file
//    ...      the images, in the order of their entries
//
// The entries are made from the images' own headers, not copied from the
// directory that listed them, so a directory that lied gives a file that
// tells the truth.

#include "icons/IconGroup.h"
#include "icons/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class IconExtractor;

// A real icon's images together take a few megabytes at most; a crafted
// group (256 images of up to 8 MB each, all naming overlapping bytes) could
// otherwise make one file of 2 GB in memory.
inline constexpr std::uint64_t kMaxIconFileBytes = 64u << 20;

struct IconFileImage {
    ImageInfo info;   // what the image's own header says
    QByteArray bytes; // the image as stored
};

// The icon file holding `images` in order. Fails when there is no image,
// more than kMaxImagesPerGroup, or more than kMaxIconFileBytes in all.
Result<QByteArray> BuildIconFile(const std::vector<IconFileImage> &images);

// The icon file of `icon`, one of the icons of `path` that `extractor`
// listed (IconExtractor::Icons): every image it offers, read as stored.
// Fails with the first image that cannot be read, naming it.
Result<QByteArray> IconFileOfIcon(IconExtractor &extractor, const QString &path, const FileIcon &icon);
