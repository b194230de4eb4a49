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
#include "icons/ByteSource.h"
#include "icons/IconDirectory.h"
#include "icons/IconImage.h"
#include "icons/Limits.h"
#include "icons/Result.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The platform's standard icon size, at which the engine hands icons out.
inline constexpr int kExtractedIconSize = 32;
// Asked for as a size: an icon's largest image, at its own size.
inline constexpr int kLargestImage = 0;

// What an image says about itself, read from its own header (bitmap header or
// PNG header), not from the directory entry that lists it.
struct ImageInfo {
    int width = 0;
    int height = 0;
    int depth = 0; // bits per pixel
    bool png = false;
};

// Where a piece of a file lies: its bytes are read when needed, so the parse
// keeps no copy of the images and a file that changes later cannot move them.
struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    auto operator<=>(const Extent &) const = default;
};

// One image of an icon: where its bytes lie (a DIB as icons store it, or a
// PNG file) and what its header says.
struct IconCandidate {
    Extent extent;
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
// at least one readable image, and why anything else was skipped. The images'
// extents are offsets into the source the reader was given.
struct IconSet {
    IconFileFormat format = IconFileFormat::Ico;
    std::vector<FileIcon> icons;
    std::vector<ParseError> skipped;
};

// Asked for as a number of icons: every icon of a file.
inline constexpr std::size_t kEveryIcon = std::size_t(-1);

// An entry of a group resource.
struct GroupEntry {
    static constexpr std::size_t kSize = 14;
    std::uint16_t imageId = 0;
    std::uint32_t bytesInResource = 0;
    static GroupEntry Decode(Bytes r) { return {.imageId = Le16(r, 12), .bytesInResource = Le32(r, 8)}; }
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

// The bytes of a group resource that can matter: its header and at most
// kMaxImagesPerGroup entries.
inline constexpr std::uint64_t kMaxGroupResourceBytes =
    IconDirectoryHeader::kSize + GroupEntry::kSize * std::uint64_t(kMaxImagesPerGroup);

// Reads a group resource. A count larger than the bytes hold gives the entries
// that are there; more than kMaxImagesPerGroup are cut.
Result<std::vector<GroupEntry>> ReadGroupDirectory(Bytes group);

// Reads the header of an image (PNG signature and IHDR, or a bitmap header)
// and checks its size against kMaxIconSide. The first kImageHeaderProbeBytes
// of an image are enough.
Result<ImageInfo> ReadImageInfo(Bytes image);

// The header of the image at `extent` of `source`, read with one small read.
Result<ImageInfo> ReadImageInfoAt(const ByteSource &source, Extent extent);

// The candidates in the order in which they are tried for `target`: exactly
// the target size with the greatest depth first; otherwise the smallest image
// larger than the target, however much nearer a smaller one is (scaling down
// looks better than scaling up), then the largest smaller one; an image's
// size is its longer side; equal sizes by greater depth, then directory order.
// For kLargestImage: the largest first, equal sizes by greater depth.
std::vector<std::size_t> RankCandidates(const std::vector<IconCandidate> &candidates,
                                        int target = kExtractedIconSize);

// Decodes one image (PNG or DIB) at its own size. A PNG whose chunks do not
// run whole to their end chunk is refused before it is inflated, and its data
// is never inflated past what its rows need (see Png.h).
Result<IconImage> DecodeIconImage(Bytes image);

// What decoding has learnt about one file's images, kept across its icons:
// images that failed are never decoded again, failures may cost only
// kFailedDecodePixelsPerFile, and recent images are kept decoded (at their
// own size, up to kDecodedBytesKept) and drawn (at the sizes asked), since
// many groups may share one image and a tool may ask for an icon at several
// sizes: a PNG is inflated once.
class DecodeMemo {
public:
    bool failedBefore(const Extent &extent) const { return m_failed.count(extent) != 0; }
    // Why the image at `extent` failed, or null.
    const ParseError *failure(const Extent &extent) const;
    bool budgetSpent() const { return m_failedPixels >= kFailedDecodePixelsPerFile; }
    void noteFailure(const Extent &extent, const ImageInfo &info, ParseError why);
    const IconImage *drawing(const Extent &extent, int target) const;
    void keepDrawing(const Extent &extent, int target, const IconImage &image);
    const IconImage *decoded(const Extent &extent) const;
    // A kept decoding of the same bytes found elsewhere in the file (one
    // image that several resources hold as copies): decoded once.
    const IconImage *decodedContent(std::size_t content) const;
    void keepDecoded(const Extent &extent, std::size_t content, const IconImage &image);
    // The pixels of the images tried so far, against kDecodedPixelsPerFile.
    void noteDecodedPixels(std::uint64_t pixels) { m_decodedPixels += pixels; }
    bool pixelBudgetLeft(std::uint64_t pixels) const { return m_decodedPixels + pixels <= kDecodedPixelsPerFile; }
    // Whether an image was refused because the file spent that budget.
    bool pixelBudgetReached() const { return m_pixelBudgetReached; }
    void notePixelBudgetReached() { m_pixelBudgetReached = true; }
    // Images decoded through this memo so far, each decoding counted.
    std::uint64_t decodings() const { return m_decodings; }
    void noteDecoding() { ++m_decodings; }

private:
    struct Drawing {
        Extent extent;
        int target = 0;
        IconImage image;
    };
    static constexpr std::size_t kDrawingsKept = 8;
    static constexpr std::uint64_t kDecodedBytesKept = 16u << 20;

    std::map<Extent, ParseError> m_failed;
    std::uint64_t m_failedPixels = 0;
    std::vector<Drawing> m_drawings; // most recent last
    struct Decoded {
        Extent extent;
        std::size_t content = 0; // a hash of its bytes
        IconImage image;
    };
    std::vector<Decoded> m_decoded; // most recent last
    std::uint64_t m_decodedBytes = 0;
    std::uint64_t m_decodedPixels = 0;
    bool m_pixelBudgetReached = false;
    std::uint64_t m_decodings = 0;
};

// Decodes one image of a file through `memo`: a kept decoding, or the bytes
// read with one positioned read and decoded (a failure noted). Refuses an
// image that failed before, and one too large to try once the file's
// failures spent their budget.
Result<IconImage> DecodeFileImage(const ByteSource &source, const IconCandidate &image, DecodeMemo &memo);

// The stored bytes of one image of a file that is known to decode, for
// writing it out as it is: a PNG that PngDecodesSurely passes is only read;
// any other image (and a PNG that check cannot tell of) is decoded through
// `memo` first, as DecodeFileImage does, and fails as it does.
Result<QByteArray> ReadDecodableImage(const ByteSource &source, const IconCandidate &image, DecodeMemo &memo);

// Decodes the best image of an icon that decodes, scaled smoothly to
// target x target (for kLargestImage: at its own size): the images in
// RankCandidates order, each read with one positioned read, the next only
// when one fails. `chosen`, when given, receives the index in
// icon.candidates of the image drawn.
Result<IconImage> DecodeFileIcon(const ByteSource &source, const FileIcon &icon,
                                 int target = kExtractedIconSize, DecodeMemo *memo = nullptr,
                                 std::size_t *chosen = nullptr);
// The same, with the source opened only when an image must be read (a
// drawing the memo keeps needs no file); `open` may give null.
Result<IconImage> DecodeFileIcon(const std::function<const ByteSource *()> &open, const FileIcon &icon,
                                 int target = kExtractedIconSize, DecodeMemo *memo = nullptr,
                                 std::size_t *chosen = nullptr);

// Joins an executable's groups to its images. `groups` are the group resources
// in resource-directory order; `imagesById` the image resources. Groups whose
// images are all missing or unreadable give no icon; each loss is noted in
// `skipped`. Each image's header is read once however many groups name it,
// an image named twice in one group counts once, and all icons together
// offer at most kMaxCandidatesPerFile images.
struct GroupResource {
    QString name;
    Extent data;
};
std::vector<FileIcon> ResolveGroups(const ByteSource &source, const std::vector<GroupResource> &groups,
                                    const std::map<std::uint16_t, Extent> &imagesById,
                                    std::vector<ParseError> &skipped);

// ResolveGroups one group at a time, for a reader that stops once it has
// the icons it wants: the icons it has made are those ResolveGroups makes
// of the same groups so far, and the images are looked up by id only as
// groups name them.
class GroupResolver {
public:
    // Where the image resource of an id lies; none when it is missing.
    using ImageLookup = std::function<std::optional<Extent>(std::uint16_t id)>;

    GroupResolver(const ByteSource &source, ImageLookup images, std::vector<ParseError> &skipped);

    // Resolves the next group. False when no later group can give an icon
    // any more (the file's budgets are spent): the caller stops there.
    bool add(const GroupResource &group);
    std::size_t iconCount() const { return m_icons.size(); }
    std::vector<FileIcon> take() { return std::move(m_icons); }

private:
    // Whether the images of the next icon still fit the file's budget.
    bool fits(const FileIcon &icon, const QString &name);

    const ByteSource &m_source;
    ImageLookup m_images;
    std::vector<ParseError> &m_skipped;
    std::vector<FileIcon> m_icons;
    // Many groups may share one group resource and name the same images:
    // each is read once, and a group resource resolved once gives its
    // images to every group that shares it.
    std::map<Extent, Result<std::vector<GroupEntry>>> m_directories;
    std::map<Extent, Result<ImageInfo>> m_infos;
    std::map<Extent, std::size_t> m_resolved; // group resource -> an icon made of it
    std::size_t m_candidates = 0;
};

// Builds an icon from images, keeping those whose header reads (an image
// listed twice counts once).
std::optional<FileIcon> MakeFileIcon(const ByteSource &source, QString name, const std::vector<Extent> &images,
                                     std::vector<ParseError> &skipped);
