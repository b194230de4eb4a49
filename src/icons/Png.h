#pragma once
// PNG images inside icons, decoded with libpng's simplified reader: it keeps
// its errors to itself (a damaged image in a folder of thousands must not
// print a library's complaints on standard error), and the engine checks the
// size an image claims before anything is allocated for it. The image data is
// inflated by the engine itself, within the bytes the declared rows need.

#include "icons/ByteReader.h"
#include "icons/Result.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

// The image at its own size as ARGB32 (not premultiplied), or why it does not
// decode. Images larger than kMaxIconSide a side are refused unread; image
// data that inflates past its rows (more than kPngInflateSlackBytes beyond
// them) or falls short of them is refused as damaged, after inflating at
// most that much.
Result<QImage> DecodePng(Bytes png);

// The step of DecodePng that reads what the file holds: the same image with
// its data inflated (within the budget above) and stored uncompressed, and
// only the chunks that shape its pixels. `inflated`, when given, receives the
// bytes the data was inflated to (for tests of the budget).
Result<QByteArray> InflatePngData(Bytes png, std::uint64_t *inflated = nullptr);
