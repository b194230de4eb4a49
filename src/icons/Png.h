#pragma once
// PNG images inside icons, decoded with libpng's simplified reader: it keeps
// its errors to itself (a damaged image in a folder of thousands must not
// print a library's complaints on standard error), and the engine checks the
// size an image claims before anything is allocated for it.

#include "icons/ByteReader.h"
#include "icons/Result.h"

#include <QImage>

// The image at its own size as ARGB32 (not premultiplied), or why it does not
// decode. Images larger than kMaxIconSide a side are refused unread.
Result<QImage> DecodePng(Bytes png);
