#pragma once
// Pictures written as PNG files with libpng itself, at settings chosen for
// icons: they are small, most of their pixels repeat their neighbours, and
// the tool writes them by the hundred thousand, so they are deflated without
// the row filters that libpng tries on every row by default: the files stay
// within a few percent of its default settings for about half its time
// (bench/png_writer.cpp measures both). For the pictures the program writes
// the file holds what the class library's PNG writer put in it, chunk for
// chunk: only the compressed image data differs, and it decodes to the same
// pixels. No gamma, colour space or text chunk is
// written; the engine's pictures carry none.

#include "icons/Picture.h"

#include <QByteArray>

// How the image data is compressed: a deflate level (0 to 9) and the set of
// row filters libpng may choose from (PNG_FILTER_... flags).
struct PngCompression {
    int level;
    int filters;
};

// The settings the program writes with.
PngCompression IconPngCompression();

// The PNG file of `picture`: 8-bit RGBA, or 8-bit RGB with `alpha` false,
// at the program's resolution; empty for a null picture or when it cannot
// be encoded.
QByteArray PngOfPicture(const Picture &picture, PngCompression compression = IconPngCompression(), bool alpha = true);
