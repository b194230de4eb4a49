#pragma once
// Every limit the engine puts on what a file may claim or cost, in one place.
// Real icons stay far below each of them; a claim above one is damage or an
// attack, and is cut there instead of being allocated, walked or decoded.
// The caps on single factors (icons, images per group) do not bound their
// product, so the work of a whole file has budgets of its own.

#include <cstddef>
#include <cstdint>

// Icons with more than 256 pixels a side do not exist in practice; 1024 leaves
// room and keeps one decoded image at 4 MB.
inline constexpr int kMaxIconSide = 1024;
// Bitmaps somewhat larger than icons are still decoded, but a header claiming
// more than this is refused before anything is allocated.
inline constexpr std::int32_t kMaxDibDimension = kMaxIconSide;
// One image resource: a 256 x 256 image at 32 bits is about 270 KB.
inline constexpr std::uint64_t kMaxIconImageBytes = 8u << 20;
// Images of one group: real groups list a dozen at most.
inline constexpr int kMaxImagesPerGroup = 256;
// Icons of one file: the largest icon libraries hold a few thousand.
inline constexpr int kMaxIconsPerFile = 65535;
// Images offered by all the icons of one file together. The largest real
// libraries offer a few tens of thousands; without this, 65,535 groups of
// 256 entries each would make 16 million candidates out of a small file.
inline constexpr std::size_t kMaxCandidatesPerFile = 1u << 18;
// Resource directory entries looked at while walking one file's tree,
// revisits of shared directories included: many groups sharing one huge
// language directory must not multiply into billions of steps.
inline constexpr std::size_t kMaxDirectoryEntriesWalked = 1u << 20;
// The resource tree has three levels (type, name, language); deeper is damage.
inline constexpr int kMaxResourceDepth = 3;
// Sections of a PE image: the system's loader refuses more than this, and
// reading more would only multiply the work of every address lookup.
inline constexpr std::uint16_t kMaxSections = 96;
// Resource names longer than this are shown cut; they only label an icon.
inline constexpr std::uint16_t kMaxNameLength = 256;
// NE resource alignment shift: real files use 4 to 9; a larger shift only
// serves to point far past the end of any file this format can describe.
inline constexpr std::uint16_t kMaxAlignShift = 24;
// Pixels that images failing to decode may cost one file (PNG inflation of
// damaged data is the expensive part): sixteen of the largest images. Once
// spent, only images of at most kCheapImagePixels are still tried, so a good
// small image behind hundreds of damaged large ones is still found.
inline constexpr std::uint64_t kFailedDecodePixelsPerFile = 16ull * kMaxIconSide * kMaxIconSide;
inline constexpr std::uint64_t kCheapImagePixels = 64 * 64;
// Pixels that the images decoded for one file may cost together, successful
// ones included (counted by their headers as each is tried): 128 of the
// largest images, or 2,000 of 256 x 256, several times what the largest
// real libraries give at every size, while a file whose thousands of icons
// each name a large image of their own no longer costs minutes. Once spent,
// only images of at most kCheapImagePixels are still tried, as above.
inline constexpr std::uint64_t kDecodedPixelsPerFile = 128ull * kMaxIconSide * kMaxIconSide;
// Bytes a PNG's image data may inflate to beyond what its declared rows need:
// room for an encoder that ends its stream late, while data meant to make a
// decoder inflate gigabytes is refused after these few kilobytes.
inline constexpr std::size_t kPngInflateSlackBytes = 16 * 1024;
// Reasons kept for the pieces of one file that were skipped: enough to tell
// what is wrong, without a damaged file turning into a long list.
inline constexpr std::size_t kMaxSkippedNotes = 64;
// Bytes of an image read to learn its size and depth: a PNG's header chunk
// or a bitmap header up to its largest common form (124 bytes).
inline constexpr std::size_t kImageHeaderProbeBytes = 256;
// An NE resource table: its offsets are 16-bit, so a real one spans less
// than 64 KB; the cap leaves a damaged table room to give what it holds.
inline constexpr std::uint64_t kMaxNeResourceTableBytes = 1u << 20;
