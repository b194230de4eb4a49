#pragma once
// Opaque pictures as Windows bitmap files (.bmp), as the program has always
// written an icon's drawing: 24 bits a pixel, bottom row first, each row
// padded to four bytes, a 40-byte information header, no colour table, at the
// program's resolution.

#include "icons/Picture.h"

#include <QByteArray>

// The file of `opaque` (alpha ignored); empty for a null picture.
QByteArray BmpOfPicture(const Picture &opaque);
