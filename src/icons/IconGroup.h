#pragma once
// Icon groups: the directory that lists the images of one icon (an executable's
// group resource, or an icon file's header), the images it names, and the
// choice of the one image that is drawn at 32 x 32.
//
// Group resource layout (PE/COFF and NE resources, "GRPICONDIR"):
//   u16 reserved (0), u16 type (1 = icon), u16 count,
//   count x 14-byte entries: u8 width, u8 height, u8 colours, u8 reserved,
//   u16 planes, u16 bit count, u32 bytes in resource, u16 image id.

#include "icons/ByteReader.h"
#include "icons/IconImage.h"
#include "icons/Result.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Limits on what a file may claim. Real icons stay far below each of them; a
// claim above one is damage or an attack, and is cut there instead of being
// allocated or walked.

// Icons with more than 256 pixels a side do not exist in practice; 1024 leaves
// room and keeps one decoded image at 4 MB.
inline constexpr int kMaxIconSide = 1024;
// One image resource: a 256 x 256 image at 32 bits is about 270 KB.
inline constexpr std::uint64_t kMaxIconImageBytes = 8u << 20;
// Images of one group: real groups list a dozen at most; the cap bounds the
// work when many groups name one huge directory.
inline constexpr int kMaxImagesPerGroup = 256;
// Icons of one file: the largest icon libraries hold a few thousand.
inline constexpr int kMaxIconsPerFile = 65535;
// Reasons kept for the pieces of one file that were skipped: enough to tell
// what is wrong, without a damaged file turning into a long list.
inline constexpr std::size_t kMaxSkippedNotes = 64;

// The platform's standard icon size, at which the engine hands icons out.
inline constexpr int kExtractedIconSize = 32;

// What an image says about itself, read from its own header (bitmap header or
// PNG header), not from the directory entry that lists it.
struct ImageInfo {
    int width = 0;
    int height = 0;
    int depth = 0; // bits per pixel
    bool png = false;
};

// One image of an icon: its bytes (a DIB as icons store it, or a PNG file) and
// what its header says.
struct IconCandidate {
    Bytes data;
    ImageInfo info;
};

// One icon of a file: the images it offers, in directory order, each with a
// readable header. An icon with no such image is never built.
struct FileIcon {
    QString name; // "#<id>", a resource name, or the file's image number
    std::vector<IconCandidate> candidates;
};

// The formats the engine reads.
enum class IconFileFormat { Pe32, Pe32Plus, Ne, Ico };

// The icons of a file, as a reader found them: in the file's order, each with
// at least one readable image, and why anything else was skipped. The images
// point into the bytes the reader was given.
struct IconSet {
    IconFileFormat format = IconFileFormat::Ico;
    std::vector<FileIcon> icons;
    std::vector<ParseError> skipped;
};

// An entry of a group resource.
struct GroupEntry {
    std::uint16_t imageId = 0;
    std::uint32_t bytesInResource = 0;
};

// Notes why a part of a file was skipped (up to kMaxSkippedNotes). `why` is
// called only when the note is kept, so that a file damaged a million times
// over formats no million messages.
template <typename MakeError>
void NoteSkipped(std::vector<ParseError> &skipped, MakeError why)
{
    if (skipped.size() < kMaxSkippedNotes)
        skipped.push_back(why());
}

// Reads a group resource. A count larger than the bytes hold gives the entries
// that are there; more than kMaxImagesPerGroup are cut.
Result<std::vector<GroupEntry>> ReadGroupDirectory(Bytes group);

// Reads the header of an image (PNG signature and IHDR, or a bitmap header)
// and checks its size against kMaxIconSide.
Result<ImageInfo> ReadImageInfo(Bytes image);

// The candidates in the order in which they are tried for `target`: exactly
// the target size with the greatest depth first; otherwise the smallest image
// larger than the target (scaling down looks better than scaling up), then the
// largest smaller one; equal sizes by greater depth, then directory order.
std::vector<std::size_t> RankCandidates(const std::vector<IconCandidate> &candidates,
                                        int target = kExtractedIconSize);

// Decodes one image (PNG or DIB) at its own size.
Result<IconImage> DecodeIconImage(Bytes image);

// Decodes the best image of an icon that decodes, scaled smoothly to
// target x target.
Result<IconImage> DecodeFileIcon(const FileIcon &icon, int target = kExtractedIconSize);

// Joins an executable's groups to its images. `groups` are the group resources
// in resource-directory order; `imagesById` the image resources. Groups whose
// images are all missing or unreadable give no icon; each loss is noted in
// `skipped`.
struct GroupResource {
    QString name;
    Bytes data;
};
std::vector<FileIcon> ResolveGroups(const std::vector<GroupResource> &groups,
                                    const std::map<std::uint16_t, Bytes> &imagesById,
                                    std::vector<ParseError> &skipped);

// Builds an icon from images, keeping those whose header reads.
std::optional<FileIcon> MakeFileIcon(QString name, const std::vector<Bytes> &images,
                                     std::vector<ParseError> &skipped);
