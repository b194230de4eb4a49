#pragma once
// The engine's pictures and the class library's images, converted at the
// edge where the window draws (and where tests compare with what the class
// library makes). The command-line tool never links this.

#include "icons/IconImage.h"
#include "icons/PngWriter.h"

#include <QColor>
#include <QImage>
#include <QPoint>

class QPainter;

// An image over the picture's own pixels, without a copy: valid while the
// picture lives and is not changed; drawing on it copies it first. Opaque
// pictures may be shown as Format_RGB32.
QImage ImageOf(const Picture &picture, QImage::Format format = QImage::Format_ARGB32);

// A copy of `image` in any format, not premultiplied.
Picture PictureOf(const QImage &image);
// A 1-bit image whose lighter colour is transparent.
PictureMask MaskOf(const QImage &mask);
IconImage IconImageOf(const QImage &color, const QImage &mask = QImage(), const QImage &inversion = QImage());

// The PNG file of `image` as the engine writes pictures (RGB for an image
// without alpha).
QByteArray PngOfImage(const QImage &image, PngCompression compression = IconPngCompression());

// Composites the icon over what the painter's device holds, then XORs its
// inverting pixels into it; the inversion needs a painter on an image and
// is meaningful only over opaque pixels.
void DrawIcon(QPainter &painter, QPoint at, const IconImage &icon);
// The icon over a plain `background`, as an image of its own.
QImage DrawnOver(const IconImage &icon, QColor background);
