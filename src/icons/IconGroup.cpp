/*
 * Turns icon groups and their images into drawable icons. Group directories resolve to a FileIcon
 * each, a name with the candidate images whose headers could be read; no pixels are decoded at
 * that stage. Drawing ranks the candidates against a target side and tries them in that order
 * until one decodes. A DecodeMemo runs through the decoding calls, carrying finished drawings,
 * decoded images, failures and pixel counts, and it is consulted before the file is opened or
 * read. Errors found inside an image or directory are moved to file offsets by adding where its
 * bytes start.
 */
#include "icons/IconGroup.h"

#include "icons/Dib.h"
#include "icons/IconDirectory.h"
#include "icons/Png.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A PNG image's size and depth, from the fields of its header chunk.
Result<ImageInfo> ReadPngInfo(Bytes image)
{
    const auto header = ReadPngHeader(image);
    if (!header)
        return header.error();
    // The sides are checked before they are narrowed to int below, and zero is refused so that no
    // candidate has an empty area.
    if (header->width == 0 || header->height == 0 || header->width > kMaxIconSide || header->height > kMaxIconSide)
        return Fail(QStringLiteral("PNG image of %1 x %2 pixels").arg(header->width).arg(header->height),
                    kPngWidthOffset);
    // Channels are samples per pixel. A palette image stores one index per pixel, so it counts as
    // one channel although its colours are RGB.
    int channels = 1;
    switch (header->colourType) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey and alpha
    case 6: channels = 4; break; // RGBA
    default:
        return Fail(QStringLiteral("PNG image of unknown colour type %1").arg(header->colourType),
                    kPngColourTypeOffset);
    }
    ImageInfo info;
    info.width = int(header->width);
    info.height = int(header->height);
    // Bits per pixel, comparable with a bitmap's bitCount when ranking: RGBA with 8 bits a sample
    // gives 4 * 8 = 32, a palette image with 8-bit indexes gives 8.
    info.depth = channels * header->bitDepth;
    info.png = true;
    return info;
}

// How far a size is from the target, for ranking: images at least as large
// come first (smallest first), then smaller ones (largest first).
std::pair<int, int> SizeRank(const ImageInfo &info, int target)
{
    // The longer side stands for the image. For target 32, a side of 48 gives {0, 16}, 64 gives
    // {0, 32}, 24 gives {1, 8} and 16 gives {1, 16}; pairs compare by their first member first, so
    // the order is 48, 64, 24, 16.
    const int side = std::max(info.width, info.height);
    if (side >= target)
        return {0, side - target};
    return {1, target - side};
}

} // namespace

// Fails only when the header is cut short or of another type. A directory with no entries, or with
// fewer than its count says, is a valid result.
Result<std::vector<GroupEntry>> ReadGroupDirectory(Bytes group)
{
    ByteReader reader(group);
    const auto header = reader.read<IconDirectoryHeader>();
    if (!header)
        return Fail(QStringLiteral("icon group header is truncated"), 0);
    if (!header->isIcon())
        return Fail(QStringLiteral("icon group header has type %1, not an icon group").arg(header->type), 2);
    const std::size_t wanted = std::min<std::size_t>(header->count, kMaxImagesPerGroup);
    std::vector<GroupEntry> entries;
    // Reserves for no more entries than the remaining bytes can hold, so a large count in a short
    // resource costs no memory.
    entries.reserve(std::min(wanted, reader.recordsLeft<GroupEntry>()));
    while (entries.size() < wanted) {
        const auto entry = reader.read<GroupEntry>();
        if (!entry)
            break; // a count larger than the bytes hold gives the entries there are
        entries.push_back(*entry);
    }
    return entries;
}

// Reads the header only, so success does not mean that the pixels decode. Both formats give sides
// from 1 to kMaxIconSide, which PixelsOf and the ranking rely on.
Result<ImageInfo> ReadImageInfo(Bytes image)
{
    if (HasPngSignature(image))
        return ReadPngInfo(image);
    const auto header = ReadDibHeader(image);
    if (!header)
        return header.error();
    if (header->width <= 0 || header->height <= 0 || header->width > kMaxIconSide
        || header->height > kMaxIconSide)
        return Fail(QStringLiteral("bitmap of %1 x %2 pixels").arg(header->width).arg(header->height), 4);
    ImageInfo info;
    info.width = header->width;
    info.height = header->height;
    info.depth = header->bitCount;
    return info;
}

// Returns indexes into candidates, best first, and leaves the candidates in place. For target 32,
// the images 16x16 at 32 bits, 48x48 at 8, 32x32 at 4 and 32x32 at 32 give 3, 2, 1, 0. Both sorts
// are stable, so equal images keep the order of the file.
std::vector<std::size_t> RankCandidates(const std::vector<IconCandidate> &candidates, int target)
{
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto exact = [target](const ImageInfo &info) {
        return info.width == target && info.height == target;
    };
    // Without a target side the larger area wins and depth only breaks ties: 256x256 (65536
    // pixels) at 8 bits comes before 48x48 (2304 pixels) at 32.
    if (target == kLargestImage) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const ImageInfo &left = candidates[a].info;
            const ImageInfo &right = candidates[b].info;
            const auto leftPixels = std::int64_t(left.width) * left.height;
            const auto rightPixels = std::int64_t(right.width) * right.height;
            if (leftPixels != rightPixels)
                return leftPixels > rightPixels;
            return left.depth > right.depth;
        });
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ImageInfo &left = candidates[a].info;
        const ImageInfo &right = candidates[b].info;
        // Exactness needs its own test because SizeRank sees only the longer side: for target 32 a
        // 32x16 image ranks {0, 0}, as good as a true 32x32 one.
        if (exact(left) != exact(right))
            return exact(left);
        if (!exact(left)) {
            const auto leftRank = SizeRank(left, target);
            const auto rightRank = SizeRank(right, target);
            if (leftRank != rightRank)
                return leftRank < rightRank;
        }
        return left.depth > right.depth;
    });
    return order;
}

Result<IconImage> DecodeIconImage(Bytes image)
{
    const auto info = ReadImageInfo(image);
    if (!info)
        return info.error();
    if (!info->png)
        return DecodeIconDib(image);
    if (image.size() > std::size_t(std::numeric_limits<int>::max()))
        return Fail(QStringLiteral("PNG image too large"), 0);
    auto decoded = DecodePng(image);
    if (!decoded)
        return decoded.error();
    // Ranking and the pixel budget went by the header's size, so a drawing of another size is
    // refused rather than passed on.
    if (decoded->width() != info->width || decoded->height() != info->height)
        return Fail(QStringLiteral("PNG image decodes to another size than its header says"), kPngWidthOffset);
    return IconImage(std::move(*decoded));
}

// Reads a short probe first, so listing a file's icons does not load whole images. Error offsets
// count from the start of the image; callers add extent.offset.
Result<ImageInfo> ReadImageInfoAt(const ByteSource &source, Extent extent)
{
    const auto probe = source.read(extent.offset, std::min<std::uint64_t>(extent.size, kImageHeaderProbeBytes));
    if (!probe)
        return probe.error();
    auto info = ReadImageInfo(*probe);
    // A PNG's verdict is final here; only a bitmap may get a second, longer read.
    if (info || HasPngSignature(*probe))
        return info;
    // A bitmap header larger than the probe (rare, but allowed) is read whole.
    const auto start = ReadRecord<DibHeaderStart>(*probe, 0);
    // The first error stands when the header size cannot be read, when the probe already held the
    // whole header, or when the header claims more bytes than the image has. The last test also
    // bounds the second read.
    if (!start || start->headerSize <= probe->size() || start->headerSize > extent.size)
        return info;
    const auto whole = source.read(extent.offset, start->headerSize);
    if (!whole)
        return whole.error();
    return ReadImageInfo(*whole);
}

void DecodeMemo::noteFailure(const Extent &extent, const ImageInfo &info, ParseError why)
{
    // The pixels are added only when the extent is new, so noting the same failure twice counts it
    // once.
    if (m_failed.emplace(extent, std::move(why)).second)
        m_failedPixels += std::uint64_t(info.width) * std::uint64_t(info.height);
}

const ParseError *DecodeMemo::failure(const Extent &extent) const
{
    const auto found = m_failed.find(extent);
    return found == m_failed.end() ? nullptr : &found->second;
}

// The target is part of the key because one image scaled to 16 and to 32 makes two drawings. The
// pointer leads into m_drawings, so copy the image before the next keepDrawing.
const IconImage *DecodeMemo::drawing(const Extent &extent, int target) const
{
    for (const Drawing &kept : m_drawings)
        if (kept.extent == extent && kept.target == target)
            return &kept.image;
    return nullptr;
}

void DecodeMemo::keepDrawing(const Extent &extent, int target, const IconImage &image)
{
    // Drops the drawing kept longest, however recently it was used, since lookups do not reorder
    // the list.
    if (m_drawings.size() >= kDrawingsKept)
        m_drawings.erase(m_drawings.begin());
    m_drawings.push_back({extent, target, image});
}

const IconImage *DecodeMemo::decoded(const Extent &extent) const
{
    for (const Decoded &kept : m_decoded)
        if (kept.extent == extent)
            return &kept.image;
    return nullptr;
}

const IconImage *DecodeMemo::decodedContent(std::size_t content) const
{
    for (const Decoded &kept : m_decoded)
        if (kept.content == content)
            return &kept.image;
    return nullptr;
}

void DecodeMemo::keepDecoded(const Extent &extent, std::size_t content, const IconImage &image)
{
    const auto bytesOf = [](const IconImage &kept) { return std::uint64_t(kept.color().byteCount()); };
    // An image larger than the whole allowance would push out everything, itself included, so it
    // is not kept at all.
    if (bytesOf(image) > kDecodedBytesKept)
        return;
    m_decoded.push_back({extent, content, image});
    m_decodedBytes += bytesOf(image);
    // Drops the oldest until the total fits. With an allowance of 100 and images of 40 and 50
    // kept, adding 30 makes 120; dropping the 40 leaves 80. The newest image fits by itself, so it
    // is never the one dropped.
    while (m_decodedBytes > kDecodedBytesKept) {
        m_decodedBytes -= bytesOf(m_decoded.front().image);
        m_decoded.erase(m_decoded.begin());
    }
}

namespace {

std::uint64_t PixelsOf(const ImageInfo &info)
{
    return std::uint64_t(info.width) * std::uint64_t(info.height);
}

// Why an image is not decoded again, or not tried at all; nothing when it
// is to be decoded. Notes in `memo` when the file's pixel budget refuses it.
std::optional<ParseError> RefusedByMemo(const IconCandidate &image, DecodeMemo &memo)
{
    // A known failure comes back with its first reason. Images already decoded are not looked for
    // here, so callers ask memo.decoded first; otherwise a spent budget could refuse an image that
    // costs nothing.
    if (const ParseError *why = memo.failure(image.extent))
        return *why;
    const std::uint64_t pixels = PixelsOf(image.info);
    // Images of up to kCheapImagePixels pass both budgets, so small icons of a file can still be
    // tried after large ones have used them up.
    if (memo.budgetSpent() && pixels > kCheapImagePixels)
        return Fail(QStringLiteral("too many images of this file failed to decode to try one of %1 x %2")
                        .arg(image.info.width)
                        .arg(image.info.height),
                    image.extent.offset);
    if (!memo.pixelBudgetLeft(pixels) && pixels > kCheapImagePixels) {
        memo.notePixelBudgetReached();
        return Fail(QStringLiteral("not decoded: the images of this file used up its budget of %1 decoded pixels")
                        .arg(kDecodedPixelsPerFile),
                    image.extent.offset);
    }
    return std::nullopt;
}

// Asks the memo first and calls open only when the image must really be read, so a kept or refused
// image needs no file. The result is the image at its own size; scaling is left to DecodeFileIcon.
Result<IconImage> DecodeFileImage(const std::function<const ByteSource *()> &open, const IconCandidate &image,
                                  DecodeMemo &memo)
{
    if (const IconImage *kept = memo.decoded(image.extent))
        return *kept;
    if (auto refused = RefusedByMemo(image, memo))
        return *refused;
    const ByteSource *source = open();
    if (!source)
        return Fail(QStringLiteral("the file cannot be opened again"));
    const auto bytes = source->read(image.extent.offset, image.extent.size);
    const std::size_t content = bytes ? qHash(bytes->data()) : 0;
    if (bytes)
        if (const IconImage *kept = memo.decodedContent(content))
            return *kept;
    memo.noteDecoding();
    // Counted before the outcome is known, so an attempt that fails is charged as well.
    memo.noteDecodedPixels(PixelsOf(image.info));
    auto decoded = bytes ? DecodeIconImage(*bytes) : Result<IconImage>(bytes.error());
    if (!decoded) {
        ParseError error = decoded.error();
        // The decoder counts from the start of the image: an error at 16 in an image stored at
        // 1000 is reported at 1016.
        error.offset += image.extent.offset;
        memo.noteFailure(image.extent, image.info, error);
        return error;
    }
    memo.keepDecoded(image.extent, content, *decoded);
    return decoded;
}

} // namespace

Result<IconImage> DecodeFileImage(const ByteSource &source, const IconCandidate &image, DecodeMemo &memo)
{
    return DecodeFileImage([&source] { return &source; }, image, memo);
}

// Gives the stored bytes of an image, but only once it is known to decode. A PNG that passes
// PngDecodesSurely is returned without being decoded or charged to the pixel budget; the rest go
// through DecodeFileImage.
Result<QByteArray> ReadDecodableImage(const ByteSource &source, const IconCandidate &image, DecodeMemo &memo)
{
    if (image.info.png && !memo.decoded(image.extent)) {
        if (auto refused = RefusedByMemo(image, memo))
            return *refused;
        const auto bytes = source.read(image.extent.offset, image.extent.size);
        if (bytes && PngDecodesSurely(*bytes))
            return bytes->data();
    }
    const auto decoded = DecodeFileImage(source, image, memo);
    if (!decoded)
        return decoded.error();
    // Read separately because DecodeFileImage hands back pixels, and may have answered from the
    // memo without reading anything.
    auto bytes = source.read(image.extent.offset, image.extent.size);
    if (!bytes)
        return bytes.error();
    return bytes->data();
}

Result<IconImage> DecodeFileIcon(const ByteSource &source, const FileIcon &icon, int target, DecodeMemo *memo,
                                 std::size_t *chosen)
{
    return DecodeFileIcon([&source] { return &source; }, icon, target, memo, chosen);
}

// Returns the first candidate in rank order that decodes, or else the last error met. `chosen` is
// set before each attempt: after success it names the image drawn, after failure the last one
// tried, and without candidates it is left alone.
Result<IconImage> DecodeFileIcon(const std::function<const ByteSource *()> &open, const FileIcon &icon, int target,
                                 DecodeMemo *memo, std::size_t *chosen)
{
    const ByteSource *source = nullptr;
    bool opened = false;
    // Opens the file at most once for all candidates. The separate flag tells "not opened yet"
    // from "opening gave null", so a failed open is not repeated.
    const auto openOnce = [&]() -> const ByteSource * {
        if (!opened) {
            source = open();
            opened = true;
        }
        return source;
    };
    DecodeMemo local;
    DecodeMemo &known = memo ? *memo : local;
    ParseError last = Fail(QStringLiteral("icon %1 has no image").arg(icon.name));
    for (const std::size_t index : RankCandidates(icon.candidates, target)) {
        const IconCandidate &candidate = icon.candidates[index];
        if (chosen)
            *chosen = index;
        if (const IconImage *kept = known.drawing(candidate.extent, target))
            return *kept;
        // Checked before DecodeFileImage, which would refuse the image too, so that the reason
        // carries the icon's name. An image still kept decoded skips the check, as it costs no
        // budget.
        if (!known.decoded(candidate.extent)) {
            if (auto refused = RefusedByMemo(candidate, known)) {
                last = *refused;
                last.what = QStringLiteral("icon %1: %2").arg(icon.name, last.what);
                continue;
            }
        }
        auto decoded = DecodeFileImage(openOnce, candidate, known);
        // Without a file the next candidates could not be read either, so this ends the search
        // instead of moving on.
        if (!decoded && opened && !source)
            return Fail(QStringLiteral("icon %1: %2").arg(icon.name, decoded.error().what));
        if (!decoded) {
            last = decoded.error();
            continue;
        }
        // For kLargestImage the image keeps its own size; any other target gives a scaled copy.
        // Either way the drawing is kept under that target, where the lookup above finds it next
        // time.
        IconImage drawing = target == kLargestImage ? std::move(*decoded) : decoded->scaled(QSize(target, target));
        known.keepDrawing(candidate.extent, target, drawing);
        return drawing;
    }
    return last;
}

// Builds an icon from a plain list of images, without a group directory. Repeated extents are
// dropped silently, unreadable images are noted in `skipped` while the others stay on offer, and
// nothing is returned when none is left.
std::optional<FileIcon> MakeFileIcon(const ByteSource &source, QString name, const std::vector<Extent> &images,
                                     std::vector<ParseError> &skipped)
{
    FileIcon icon;
    icon.name = std::move(name);
    std::set<Extent> seen;
    for (const Extent &image : images) {
        if (!seen.insert(image).second)
            continue;
        const auto info = ReadImageInfoAt(source, image);
        if (!info) {
            NoteSkipped(skipped, [&] {
                return Fail(QStringLiteral("icon %1: %2").arg(icon.name, info.error().what),
                            image.offset + info.error().offset);
            });
            continue;
        }
        icon.candidates.push_back({image, *info});
    }
    if (icon.candidates.empty()) {
        NoteSkipped(skipped, [&] { return Fail(QStringLiteral("icon %1 has no readable image").arg(icon.name)); });
        return std::nullopt;
    }
    return icon;
}

GroupResolver::GroupResolver(const ByteSource &source, ImageLookup images, std::vector<ParseError> &skipped)
    : m_source(source), m_images(std::move(images)), m_skipped(skipped)
{
}

bool GroupResolver::fits(const FileIcon &icon, const QString &name)
{
    // Adds to a running total for the whole file, which is not taken back on refusal. With a limit
    // of 1000 and 990 counted, an icon with 20 images brings it to 1010 and is refused, and so is
    // every later one.
    m_candidates += icon.candidates.size();
    if (m_candidates <= kMaxCandidatesPerFile)
        return true;
    NoteSkipped(m_skipped, [&] {
        // One substitution: a "%2" in the name stays as it is.
        return Fail(QStringLiteral("the icons from %1 on are left out: the file offers more than %2 images")
                        .arg(name, QString::number(kMaxCandidatesPerFile)));
    });
    return false;
}

// False means that a limit of the file is reached and the caller should stop. A group that yields
// no icon still returns true, since the groups after it may be good.
bool GroupResolver::add(const GroupResource &group)
{
    if (m_icons.size() >= std::size_t(kMaxIconsPerFile))
        return false;
    // Groups that share the same directory bytes share its result: the candidates are copied under
    // the new name without reading again. They still count towards the limit, as each copy takes
    // memory.
    if (const auto same = m_resolved.find(group.data); same != m_resolved.end()) {
        if (!fits(m_icons[same->second], group.name))
            return false;
        m_icons.push_back({group.name, m_icons[same->second].candidates});
        return true;
    }
    auto known = m_directories.find(group.data);
    // Failed reads are remembered too, so a bad directory named by several groups is read once but
    // noted under each group's name.
    if (known == m_directories.end()) {
        // Cutting a long resource here is harmless to the entries before the cut, because
        // ReadGroupDirectory returns those that are complete.
        const auto bytes = m_source.read(group.data.offset, std::min(group.data.size, kMaxGroupResourceBytes));
        known = m_directories
                    .emplace(group.data,
                             bytes ? ReadGroupDirectory(*bytes) : Result<std::vector<GroupEntry>>(bytes.error()))
                    .first;
    }
    const auto &entries = known->second;
    if (!entries) {
        NoteSkipped(m_skipped, [&] {
            return Fail(QStringLiteral("icon %1: %2").arg(group.name, entries.error().what),
                        group.data.offset + entries.error().offset);
        });
        return true;
    }
    FileIcon icon;
    icon.name = group.name;
    std::set<std::uint16_t> named;
    std::set<Extent> offered;
    for (const GroupEntry &entry : *entries) {
        if (!named.insert(entry.imageId).second)
            continue; // the same image twice adds nothing to choose from
        const std::optional<Extent> image = m_images(entry.imageId);
        if (!image) {
            NoteSkipped(m_skipped, [&] {
                return Fail(QStringLiteral("icon %1 names image %2, which is missing")
                                .arg(group.name, QString::number(entry.imageId)));
            });
            continue;
        }
        // Header results, errors included, are shared by all groups of the file, so an image named
        // by many groups is probed once.
        auto info = m_infos.find(*image);
        if (info == m_infos.end())
            info = m_infos.emplace(*image, ReadImageInfoAt(m_source, *image)).first;
        if (!info->second) {
            NoteSkipped(m_skipped, [&] {
                return Fail(QStringLiteral("icon %1: %2").arg(group.name, info->second.error().what),
                            image->offset + info->second.error().offset);
            });
            continue;
        }
        if (offered.insert(*image).second) // nor do two ids naming the same bytes
            icon.candidates.push_back({*image, *info->second});
    }
    if (icon.candidates.empty()) {
        NoteSkipped(m_skipped, [&] { return Fail(QStringLiteral("icon %1 has no readable image").arg(group.name)); });
        return true;
    }
    if (!fits(icon, group.name))
        return false;
    // The size before push_back is the index the icon is about to get. Only stored icons are
    // entered, so the lookup at the top always finds a valid index.
    m_resolved.emplace(group.data, m_icons.size());
    m_icons.push_back(std::move(icon));
    return true;
}

std::vector<FileIcon> ResolveGroups(const ByteSource &source, const std::vector<GroupResource> &groups,
                                    const std::map<std::uint16_t, Extent> &imagesById,
                                    std::vector<ParseError> &skipped)
{
    GroupResolver resolver(source, [&](std::uint16_t id) -> std::optional<Extent> {
        const auto found = imagesById.find(id);
        return found == imagesById.end() ? std::nullopt : std::optional<Extent>(found->second);
    }, skipped);
    // Stopping at a limit is not an error: the icons resolved so far are still returned, and the
    // reasons for what was left out by then are in `skipped`.
    for (const GroupResource &group : groups)
        if (!resolver.add(group))
            break;
    return resolver.take();
}
