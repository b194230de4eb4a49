#pragma once
// Small crafted files that cost a careless reader much more than their size,
// or that a reader too quick to call damage would refuse: made in memory from
// the writers of ResourceWriters.h, for the engine's tests and for the
// benchmarks that time and weigh the engine on them.
//
// Every PE is a PE32 image made by MakePe and then rewired; the comment on
// each maker says what a sound reader gives for it.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace fixtures {

// The largest number of icons one file may hold, which the amplifying shapes
// use by default: 65,535 group entries take 524 KB of directory.
inline constexpr int kHostileGroupCount = 65535;
// Image entries in each group of the amplifying shapes: the most a group may
// list.
inline constexpr int kHostileImagesPerGroup = 256;

// (a) One group named `groups` times (~535 KB at the default): the group-type
// directory holds `groups` entries that each point straight at one shared
// data entry (a data entry at the name level, which readers accept), and that
// group directory names image 1 256 times over. Image 1 is a good 32 x 32
// image. Every group is a drawable icon; the work per group must not be 256
// candidates each.
QByteArray SharedGroupDataPe(int groups = kHostileGroupCount);

// The truncated PNG of (b) and (c): the PNG signature, an IHDR chunk
// claiming 1024 x 1024 RGBA pixels, and about 4 KB of pixel data in small
// IDAT chunks, cut inside the last one. A decoder allocates the whole image
// and inflates most rows before it meets the cut, so each failed attempt
// costs milliseconds.

// (b) `groups` groups (~545 KB at the default), shared as in (a), each
// listing images 1..255, all the one truncated PNG (their data entries point
// at the same bytes), ahead of image 256, a good 16 x 16 image. Images are
// ranked by their own headers, so every truncated PNG comes before the good
// image: an engine that tries each in turn fails 255 decodes per icon. Every
// group is a drawable icon (its 16 x 16 image, scaled).
QByteArray TruncatedPngGroupsPe(int groups = kHostileGroupCount);

// (c) An icon file (~9 KB) of 256 entries: 255 naming the one truncated PNG
// of (b) (same offset), and last a good 16 x 16 image. One icon, drawn from
// the 16 x 16 image.
QByteArray TruncatedPngIco();

// (d) A directory reached in two roles, with nothing cyclic about it:
// six groups whose group-type entries all point at the same name directory
// (the first group's), which lists one language whose data is a group of one
// good image. A sound reader gives 6 icons, all the same picture.
inline constexpr int kSharedDirectoryGroups = 6;
QByteArray SharedLanguageDirectoryPe();

// (d) Three groups of one good image each, the first group's entry pointing
// at the icon-type directory (type 3) instead of its own name directory: that
// entry gives no group (with a reason), yet the icon-type directory must
// still be read for the images of groups 2 and 3. A sound reader gives 2
// icons.
QByteArray GroupEntryAtIconTypePe();

// (e) Three groups: group 1 of one good 32 x 32 image, group 2 of two images
// cut to their 40-byte bitmap headers (their headers read, their pixels are
// missing, so they never decode), group 3 of one good 32 x 32 image. A sound
// reader gives the 2 drawable icons, groups 1 and 3, and says why group 2
// was left out.
QByteArray UndecodableMiddleGroupPe();

// The inflate shapes: icon files of one PNG image whose compressed data
// inflates to `zeros` bytes more than the image can hold (about 1 KB of file
// for each MB of zeros: the default makes 8 MB files of 8 GB). A decoder that
// inflates to the end of what it is given spends half a minute on each; a
// sound one refuses the image (or passes over what it need not inflate)
// after a few kilobytes.
struct InflateShape {
    const char *name;      // also the file's name in the benchmark
    QByteArray ico;
    bool draws = false;    // whether the image is a sound one (the zeros lie where no pixel comes from)
    const char *why = "";  // part of the reason for an image that does not draw
};
inline constexpr std::uint64_t kInflateBombZeros = 8ull << 30;
std::vector<InflateShape> InflateShapes(std::uint64_t zeros = kInflateBombZeros);

// (f) An icon file of one image: a 1 x 1 PNG whose pixel data is a zlib
// stream of the one pixel's row followed by `zeros` zero bytes, deflated
// about a thousand to one (8 GB of zeros: a file of some 8 MB). All but the
// row is data past the image, which a decoder that checks the stream to its
// end inflates in full. The stream itself is sound. The first of the
// InflateShapes.
QByteArray InflateBombIco(std::uint64_t zeros = kInflateBombZeros);

} // namespace fixtures
