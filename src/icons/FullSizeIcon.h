#pragma once
// One icon of a file handed out at full size, instead of the 32 x 32 drawing
// a panel or a collection record holds: every image of its group as the file
// stores them, or its largest image as a PNG. The window's save and copy
// commands use these for icons whose file is known.

#include "icons/Result.h"

#include <QByteArray>
#include <QString>

class IconExtractor;

// The icon file holding every image of icon `index` of `path` (counted as
// IconExtractor::Count counts), each exactly as the file stores it.
Result<QByteArray> EveryImageIconFile(IconExtractor &extractor, const QString &path, int index);

// The largest image of icon `index` of `path` as a PNG with its transparency:
// an image the file stores as PNG is handed out byte for byte, any other is
// encoded from its decoded pixels.
Result<QByteArray> LargestImagePng(IconExtractor &extractor, const QString &path, int index);
