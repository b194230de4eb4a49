#pragma once
// The picture a file manager shows for a file before it is opened:
//  - a program, library, icon library or icon file: its first icon that
//    draws, from the image that suits `size` best: `size` x `size` when it
//    has an image at least that large, else its largest image at its own
//    size, but never below the standard 32 x 32;
//  - a collection: a sheet of its first icons, up to 3 x 3 at 32 x 32 each,
//    scaled down to fit `size` when it is smaller.
// File managers run this over every file of a folder, hostile ones included:
// everything it reads goes through the engine and its budgets.

#include "icons/FileKind.h"
#include "icons/Picture.h"
#include "icons/Result.h"

#include <QByteArray>

#include <QString>

inline constexpr int kDefaultThumbnailSize = 128;
// Icons on a collection's sheet, across and down.
inline constexpr int kThumbnailSheetColumns = 3;

// A thumbnail: its picture, or the PNG file that holds exactly that
// picture, stored in the file at the size wanted (then the picture is null:
// it was never decoded). A PNG is given only when it surely decodes and any
// reader sees its pixels as they are (PngShowsAsDecoded), and with its
// image's own chunks only (PngImageChunksOnly): copying its compressed data
// spares decoding and encoding the largest image of the icon.
struct ThumbnailPicture {
    Picture picture;
    QByteArray png;
};

// The thumbnail of `path` at most `size` pixels a side, with alpha, or why
// there is none (not a file with icons, no icon that draws).
Result<ThumbnailPicture> MakeThumbnail(const QString &path, int size = kDefaultThumbnailSize);
// The same for `file`, classified already (ClassifyFile): read through the
// file it opened.
Result<ThumbnailPicture> MakeThumbnail(const QString &path, const ClassifiedFile &file, int size);
