#include "icons/IconGroup.h"

#include "icons/Dib.h"
#include "icons/Png.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;

bool IsPng(Bytes image)
{
    return image.size() >= sizeof kPngSignature
        && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0;
}

std::optional<std::uint32_t> U32BigAt(Bytes data, std::uint64_t offset)
{
    const auto bytes = SliceOf(data, offset, 4);
    if (!bytes)
        return std::nullopt;
    return std::uint32_t((*bytes)[0]) << 24 | std::uint32_t((*bytes)[1]) << 16
        | std::uint32_t((*bytes)[2]) << 8 | std::uint32_t((*bytes)[3]);
}

// PNG: the signature, then the IHDR chunk: u32 length (13), "IHDR", u32 width,
// u32 height, u8 bit depth, u8 colour type (big-endian, as the PNG format describes).
Result<ImageInfo> ReadPngInfo(Bytes image)
{
    const auto length = U32BigAt(image, 8);
    const auto type = SliceOf(image, 12, 4);
    const auto width = U32BigAt(image, 16);
    const auto height = U32BigAt(image, 20);
    const auto bitDepth = U8At(image, 24);
    const auto colourType = U8At(image, 25);
    if (!length || !type || !width || !height || !bitDepth || !colourType)
        return Fail(QStringLiteral("PNG image header is truncated"), image.size());
    if (*length != 13 || std::memcmp(type->data(), "IHDR", 4) != 0)
        return Fail(QStringLiteral("PNG image does not start with its header chunk"), 8);
    if (*width == 0 || *height == 0 || *width > kMaxIconSide || *height > kMaxIconSide)
        return Fail(QStringLiteral("PNG image of %1 x %2 pixels").arg(*width).arg(*height), 16);
    int channels = 1;
    switch (*colourType) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey and alpha
    case 6: channels = 4; break; // RGBA
    default:
        return Fail(QStringLiteral("PNG image of unknown colour type %1").arg(*colourType), 25);
    }
    ImageInfo info;
    info.width = int(*width);
    info.height = int(*height);
    info.depth = channels * *bitDepth;
    info.png = true;
    return info;
}

// Whether the chunks of a PNG run whole from its header chunk to its end
// chunk, with image data between. A damaged or cut PNG is refused here, for
// the cost of a walk over a few chunk headers, instead of being inflated.
bool PngChunksComplete(Bytes image)
{
    std::uint64_t at = sizeof kPngSignature;
    bool data = false;
    for (bool first = true;; first = false) {
        const auto length = U32BigAt(image, at);
        const auto type = SliceOf(image, at + 4, 4);
        if (!length || !type || !SliceOf(image, at + 8, std::uint64_t(*length) + 4))
            return false;
        const auto is = [&](const char *name) { return std::memcmp(type->data(), name, 4) == 0; };
        if (first != is("IHDR"))
            return false;
        if (is("IDAT"))
            data = data || *length > 0;
        if (is("IEND"))
            return data;
        at += 12 + std::uint64_t(*length);
    }
}

// How far a size is from the target, for ranking: images at least as large
// come first (smallest first), then smaller ones (largest first).
std::pair<int, int> SizeRank(const ImageInfo &info, int target)
{
    const int side = std::max(info.width, info.height);
    if (side >= target)
        return {0, side - target};
    return {1, target - side};
}

} // namespace

Result<std::vector<GroupEntry>> ReadGroupDirectory(Bytes group)
{
    const auto reserved = U16At(group, 0);
    const auto type = U16At(group, 2);
    const auto count = U16At(group, 4);
    if (!reserved || !type || !count)
        return Fail(QStringLiteral("icon group header is truncated"), 0);
    if (*reserved != 0 || *type != 1)
        return Fail(QStringLiteral("icon group header has type %1, not an icon group").arg(*type), 2);
    const std::size_t present = (group.size() - kGroupHeaderSize) / kGroupEntrySize;
    const std::size_t used = std::min<std::size_t>({*count, present, std::size_t(kMaxImagesPerGroup)});
    std::vector<GroupEntry> entries;
    entries.reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
        const std::uint64_t at = kGroupHeaderSize + i * kGroupEntrySize;
        GroupEntry entry;
        entry.bytesInResource = *U32At(group, at + 8);
        entry.imageId = *U16At(group, at + 12);
        entries.push_back(entry);
    }
    return entries;
}

Result<ImageInfo> ReadImageInfo(Bytes image)
{
    if (IsPng(image))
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

std::vector<std::size_t> RankCandidates(const std::vector<IconCandidate> &candidates, int target)
{
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto exact = [target](const ImageInfo &info) {
        return info.width == target && info.height == target;
    };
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
    if (!PngChunksComplete(image))
        return Fail(QStringLiteral("PNG image is cut or damaged: its chunks do not reach their end chunk"), 8);
    auto decoded = DecodePng(image);
    if (!decoded)
        return decoded.error();
    if (decoded->width() != info->width || decoded->height() != info->height)
        return Fail(QStringLiteral("PNG image decodes to another size than its header says"), 16);
    return IconImage(*decoded);
}

Result<ImageInfo> ReadImageInfoAt(const ByteSource &source, Extent extent)
{
    const auto probe = source.read(extent.offset, std::min<std::uint64_t>(extent.size, kImageHeaderProbeBytes));
    if (!probe)
        return probe.error();
    auto info = ReadImageInfo(*probe);
    if (info || IsPng(*probe))
        return info;
    // A bitmap header larger than the probe (rare, but allowed) is read whole.
    const auto headerSize = U32At(*probe, 0);
    if (!headerSize || *headerSize <= probe->size() || *headerSize > extent.size)
        return info;
    const auto whole = source.read(extent.offset, *headerSize);
    if (!whole)
        return whole.error();
    return ReadImageInfo(*whole);
}

void DecodeMemo::noteFailure(const Extent &extent, const ImageInfo &info)
{
    m_failed.insert(extent);
    m_failedPixels += std::uint64_t(info.width) * std::uint64_t(info.height);
}

const IconImage *DecodeMemo::drawing(const Extent &extent, int target) const
{
    for (const Drawing &kept : m_drawings)
        if (kept.extent == extent && kept.target == target)
            return &kept.image;
    return nullptr;
}

void DecodeMemo::keepDrawing(const Extent &extent, int target, const IconImage &image)
{
    if (m_drawings.size() >= kDrawingsKept)
        m_drawings.erase(m_drawings.begin());
    m_drawings.push_back({extent, target, image});
}

Result<IconImage> DecodeFileIcon(const ByteSource &source, const FileIcon &icon, int target, DecodeMemo *memo)
{
    return DecodeFileIcon([&source] { return &source; }, icon, target, memo);
}

Result<IconImage> DecodeFileIcon(const std::function<const ByteSource *()> &open, const FileIcon &icon, int target,
                                 DecodeMemo *memo)
{
    const ByteSource *source = nullptr;
    DecodeMemo local;
    DecodeMemo &known = memo ? *memo : local;
    ParseError last = Fail(QStringLiteral("icon %1 has no image").arg(icon.name));
    for (const std::size_t index : RankCandidates(icon.candidates, target)) {
        const IconCandidate &candidate = icon.candidates[index];
        if (const IconImage *kept = known.drawing(candidate.extent, target))
            return *kept;
        if (known.failedBefore(candidate.extent)) {
            last = Fail(QStringLiteral("icon %1: its image at %2 did not decode").arg(icon.name).arg(candidate.extent.offset),
                        candidate.extent.offset);
            continue;
        }
        const std::uint64_t pixels = std::uint64_t(candidate.info.width) * std::uint64_t(candidate.info.height);
        if (known.budgetSpent() && pixels > kCheapImagePixels) {
            last = Fail(QStringLiteral("icon %1: too many images of this file failed to decode to try one of "
                                       "%2 x %3")
                            .arg(icon.name)
                            .arg(candidate.info.width)
                            .arg(candidate.info.height),
                        candidate.extent.offset);
            continue;
        }
        if (!source && !(source = open()))
            return Fail(QStringLiteral("icon %1: the file cannot be opened again").arg(icon.name));
        const auto bytes = source->read(candidate.extent.offset, candidate.extent.size);
        auto decoded = bytes ? DecodeIconImage(*bytes) : Result<IconImage>(bytes.error());
        if (!decoded) {
            known.noteFailure(candidate.extent, candidate.info);
            last = decoded.error();
            last.offset += candidate.extent.offset;
            continue;
        }
        IconImage drawing = target == kLargestImage ? std::move(*decoded) : decoded->scaled(QSize(target, target));
        known.keepDrawing(candidate.extent, target, drawing);
        return drawing;
    }
    return last;
}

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

std::vector<FileIcon> ResolveGroups(const ByteSource &source, const std::vector<GroupResource> &groups,
                                    const std::map<std::uint16_t, Extent> &imagesById,
                                    std::vector<ParseError> &skipped)
{
    std::vector<FileIcon> icons;
    // Many groups may share one group resource and name the same images:
    // each is read once, and a group resource resolved once gives its
    // images to every group that shares it.
    std::map<Extent, Result<std::vector<GroupEntry>>> directories;
    std::map<Extent, Result<ImageInfo>> infos;
    std::map<Extent, std::size_t> resolved; // group resource -> an icon made of it
    std::size_t candidates = 0;
    // Whether the images of the next icon still fit the file's budget.
    const auto fits = [&](const FileIcon &icon, const QString &name) {
        candidates += icon.candidates.size();
        if (candidates <= kMaxCandidatesPerFile)
            return true;
        NoteSkipped(skipped, [&] {
            return Fail(QStringLiteral("the icons from %1 on are left out: the file offers more than %2 images")
                            .arg(name)
                            .arg(kMaxCandidatesPerFile));
        });
        return false;
    };
    for (const GroupResource &group : groups) {
        if (icons.size() >= std::size_t(kMaxIconsPerFile))
            break;
        if (const auto same = resolved.find(group.data); same != resolved.end()) {
            if (!fits(icons[same->second], group.name))
                break;
            icons.push_back({group.name, icons[same->second].candidates});
            continue;
        }
        auto known = directories.find(group.data);
        if (known == directories.end()) {
            const auto bytes = source.read(group.data.offset, std::min(group.data.size, kMaxGroupResourceBytes));
            known = directories
                        .emplace(group.data, bytes ? ReadGroupDirectory(*bytes)
                                                   : Result<std::vector<GroupEntry>>(bytes.error()))
                        .first;
        }
        const auto &entries = known->second;
        if (!entries) {
            NoteSkipped(skipped, [&] {
                return Fail(QStringLiteral("icon %1: %2").arg(group.name, entries.error().what),
                            group.data.offset + entries.error().offset);
            });
            continue;
        }
        FileIcon icon;
        icon.name = group.name;
        std::set<std::uint16_t> named;
        std::set<Extent> offered;
        for (const GroupEntry &entry : *entries) {
            if (!named.insert(entry.imageId).second)
                continue; // the same image twice adds nothing to choose from
            const auto found = imagesById.find(entry.imageId);
            if (found == imagesById.end()) {
                NoteSkipped(skipped, [&] {
                    return Fail(QStringLiteral("icon %1 names image %2, which is missing")
                                    .arg(group.name)
                                    .arg(entry.imageId));
                });
                continue;
            }
            auto info = infos.find(found->second);
            if (info == infos.end())
                info = infos.emplace(found->second, ReadImageInfoAt(source, found->second)).first;
            if (!info->second) {
                NoteSkipped(skipped, [&] {
                    return Fail(QStringLiteral("icon %1: %2").arg(group.name, info->second.error().what),
                                found->second.offset + info->second.error().offset);
                });
                continue;
            }
            if (offered.insert(found->second).second) // nor do two ids naming the same bytes
                icon.candidates.push_back({found->second, *info->second});
        }
        if (icon.candidates.empty()) {
            NoteSkipped(skipped, [&] { return Fail(QStringLiteral("icon %1 has no readable image").arg(group.name)); });
            continue;
        }
        if (!fits(icon, group.name))
            break;
        resolved.emplace(group.data, icons.size());
        icons.push_back(std::move(icon));
    }
    return icons;
}
