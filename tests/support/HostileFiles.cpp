#include "HostileFiles.h"

#include "IconFixtures.h"
#include "ResourceWriters.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace fixtures {

namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr int kDirectoryHeaderSize = 16;
constexpr int kDirectoryEntrySize = 8;
// Where MakePe puts things that PeLayout does not name: it writes PE32 images
// whose one section is the resource section at this address, aligned so.
constexpr int kFileAlignment = 0x200;
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kGroupType = 14;
// Group resources and icon files: a 6-byte header, then 14- and 16-byte entries.
constexpr int kGroupHeaderSize = 6;
constexpr int kGroupEntrySize = 14;
constexpr int kIcoHeaderSize = 6;
constexpr int kIcoEntrySize = 16;

int AlignUp(int value, int to)
{
    return (value + to - 1) / to * to;
}

// The offset of `fileOffset` from the start of the resource directory, as
// directory entries store it.
std::uint32_t InResources(const PeLayout &layout, int fileOffset)
{
    return std::uint32_t(fileOffset - layout.resourceSection);
}

// The file offset of the target field of entry `index` of the directory at
// file offset `directory`.
int EntryTarget(int directory, int index)
{
    return directory + kDirectoryHeaderSize + kDirectoryEntrySize * index + 4;
}

// Appends `bytes` to the resource section of a PE32 image that MakePe wrote
// (the section is the last thing in the file) and grows the section, the
// image size and the resource data directory to cover them. Gives their
// offset from the start of the resource directory.
std::uint32_t AppendToResources(QByteArray &pe, const PeLayout &layout, const QByteArray &bytes)
{
    const std::uint32_t at = InResources(layout, int(pe.size()));
    pe += bytes;
    const int used = int(pe.size()) - layout.resourceSection;
    pe.resize(layout.resourceSection + AlignUp(used, kFileAlignment), '\0');
    const int header = layout.sectionTable;
    Put32(pe, header + 8, std::uint32_t(used));                                           // virtual size
    Put32(pe, header + 16, std::uint32_t(AlignUp(used, kFileAlignment)));                 // raw size
    Put32(pe, layout.optionalHeader + 56, kSectionRva + std::uint32_t(AlignUp(used, 0x1000))); // image size
    Put32(pe, layout.optionalHeader + 96 + 8 * 2 + 4, std::uint32_t(used)); // resource directory size
    return at;
}

// Points the root's group-type entry at the directory at `directory` (an
// offset from the start of the resource directory).
void RedirectGroupType(QByteArray &pe, const PeLayout &layout, std::uint32_t directory)
{
    const int root = layout.resourceSection;
    const int entries = int(Get16(pe, root + 12)) + Get16(pe, root + 14);
    for (int i = 0; i < entries; ++i) {
        const int entry = root + kDirectoryHeaderSize + kDirectoryEntrySize * i;
        if (Get32(pe, entry) == kGroupType)
            Put32(pe, entry + 4, kHighBit | directory);
    }
}

// A PE whose only group lists `imageIds` of `images`, rewired so that a
// group-type directory of `groups` entries points each straight at that
// group's one data entry. `layout` says where MakePe put the rest.
QByteArray SharedGroupPe(int groups, const std::vector<std::uint16_t> &imageIds,
                         const std::vector<ResourceImage> &images, PeLayout &layout)
{
    IconResources resources;
    resources.groups = {{std::nullopt, 1, imageIds}};
    resources.images = images;
    QByteArray pe = MakePe(resources, PeKind::Pe32, &layout);

    const std::uint32_t dataEntry = InResources(layout, layout.groupDataEntries.front());
    QByteArray directory(kDirectoryHeaderSize + kDirectoryEntrySize * groups, '\0');
    Put16(directory, 14, std::uint16_t(groups)); // numbered entries
    for (int i = 0; i < groups; ++i) {
        const int entry = kDirectoryHeaderSize + kDirectoryEntrySize * i;
        Put32(directory, entry, std::uint32_t(i + 1));
        Put32(directory, entry + 4, dataEntry); // no high bit: a data entry
    }
    RedirectGroupType(pe, layout, AppendToResources(pe, layout, directory));
    return pe;
}

// The CRC-32 that PNG chunks end with (the polynomial of the PNG format).
std::uint32_t Crc32(const QByteArray &bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBig32(QByteArray &bytes, std::uint32_t value)
{
    for (const int shift : {24, 16, 8, 0})
        bytes += char((value >> shift) & 0xFF);
}

QByteArray PngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    PutBig32(chunk, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    chunk += typed;
    PutBig32(chunk, Crc32(typed));
    return chunk;
}

// A PNG of 1024 x 1024 transparent pixels (about 4 KB: the rows compress
// well) whose pixel data is split into small IDAT chunks and cut inside the
// last one. A decoder allocates the whole image and inflates most of its rows
// before it finds the cut: the most a truncated file can make it spend.
QByteArray TruncatedLargePng()
{
    constexpr int kSide = 1024;
    constexpr int kChunk = 256;
    QByteArray header;
    PutBig32(header, kSide);
    PutBig32(header, kSide);
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, not interlaced
    // Each row: filter type 0, then 4 bytes a pixel.
    const QByteArray rows(kSide * (1 + 4 * kSide), '\0');
    const QByteArray deflated = qCompress(rows, 9).mid(4); // a zlib stream without Qt's length prefix
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", header);
    for (int at = 0; at < deflated.size(); at += kChunk)
        png += PngChunk("IDAT", deflated.mid(at, kChunk));
    // Keep the last chunk's length and type and half its data; no IEND.
    const int lastData = int(deflated.size() - 1) % kChunk + 1;
    png.chop(4 + lastData - lastData / 2);
    return png;
}

// Images 1..255 the same truncated large PNG, image 256 a good 16 x 16 one.
// Images 2..255 hold only the first 33 bytes (signature and header chunk, all
// that a directory entry is written from); the makers point them at image 1's
// bytes afterwards, so that the file stays small.
std::vector<ResourceImage> TruncatedPngImages()
{
    std::vector<ResourceImage> images;
    const QByteArray truncated = TruncatedLargePng();
    images.push_back({1, truncated});
    for (int id = 2; id < kHostileImagesPerGroup; ++id)
        images.push_back({std::uint16_t(id), truncated.left(33)});
    images.push_back({std::uint16_t(kHostileImagesPerGroup), TestDib(16, 32, true)});
    return images;
}

std::vector<std::uint16_t> AllIds(const std::vector<ResourceImage> &images)
{
    std::vector<std::uint16_t> ids;
    for (const ResourceImage &image : images)
        ids.push_back(image.id);
    return ids;
}

} // namespace

QByteArray SharedGroupDataPe(int groups)
{
    const std::vector<std::uint16_t> sameImage(kHostileImagesPerGroup, 1);
    PeLayout layout;
    return SharedGroupPe(groups, sameImage, {{1, TestDib(32, 32, true)}}, layout);
}

QByteArray TruncatedPngGroupsPe(int groups)
{
    const std::vector<ResourceImage> images = TruncatedPngImages();
    PeLayout layout;
    QByteArray pe = SharedGroupPe(groups, AllIds(images), images, layout);
    // Images 2..255 take image 1's data, and the group says their full size.
    const int first = layout.imageDataEntries.front();
    const std::uint32_t size = Get32(pe, first + 4);
    for (int i = 0; i + 1 < int(images.size()); ++i) {
        Put32(pe, layout.imageDataEntries[std::size_t(i)], Get32(pe, first));
        Put32(pe, layout.imageDataEntries[std::size_t(i)] + 4, size);
        Put32(pe, layout.groupData.front() + kGroupHeaderSize + kGroupEntrySize * i + 8, size);
    }
    return pe;
}

QByteArray TruncatedPngIco()
{
    const std::vector<ResourceImage> images = TruncatedPngImages();
    const int count = int(images.size());
    const int directoryEnd = kIcoHeaderSize + kIcoEntrySize * count;
    // MakeIcoFile's header and entries, then image 1's bytes once for every
    // truncated entry, then the good image.
    QByteArray file = MakeIcoFile(images).left(directoryEnd);
    const QByteArray &truncated = images.front().bytes;
    const QByteArray &good = images.back().bytes;
    for (int i = 0; i < count; ++i) {
        const int entry = kIcoHeaderSize + kIcoEntrySize * i;
        const bool last = i + 1 == count;
        Put32(file, entry + 8, std::uint32_t(last ? good.size() : truncated.size()));
        Put32(file, entry + 12, std::uint32_t(last ? directoryEnd + truncated.size() : directoryEnd));
    }
    file += truncated;
    file += good;
    return file;
}

QByteArray SharedLanguageDirectoryPe()
{
    IconResources resources;
    for (int i = 1; i <= kSharedDirectoryGroups; ++i) {
        resources.groups.push_back({std::nullopt, std::uint16_t(i), {std::uint16_t(i)}});
        resources.images.push_back({std::uint16_t(i), TestDib(32, 8)});
    }
    PeLayout layout;
    QByteArray pe = MakePe(resources, PeKind::Pe32, &layout);
    const int groupType = layout.groupTypeDirectory;
    const std::uint32_t shared = Get32(pe, EntryTarget(groupType, 0));
    for (int i = 1; i < kSharedDirectoryGroups; ++i)
        Put32(pe, EntryTarget(groupType, i), shared);
    return pe;
}

QByteArray GroupEntryAtIconTypePe()
{
    IconResources resources;
    for (int i = 1; i <= 3; ++i) {
        resources.groups.push_back({std::nullopt, std::uint16_t(i), {std::uint16_t(i)}});
        resources.images.push_back({std::uint16_t(i), TestDib(32, 8)});
    }
    PeLayout layout;
    QByteArray pe = MakePe(resources, PeKind::Pe32, &layout);
    // MakePe writes the root, then the icon-type directory, then the group-type one.
    const int iconType = layout.directories.at(1);
    Put32(pe, EntryTarget(layout.groupTypeDirectory, 0), kHighBit | InResources(layout, iconType));
    return pe;
}

QByteArray UndecodableMiddleGroupPe()
{
    constexpr int kInfoHeaderSize = 40;
    IconResources resources;
    resources.groups = {{std::nullopt, 1, {1}}, {std::nullopt, 2, {2, 3}}, {std::nullopt, 3, {4}}};
    resources.images = {{1, TestDib(32, 8)},
                        {2, TestDib(32, 8).left(kInfoHeaderSize)},
                        {3, TestDib(32, 32, true).left(kInfoHeaderSize)},
                        {4, TestDib(32, 4)}};
    return MakePe(resources);
}

namespace {

// Raw deflate blocks for `data` from a fresh stream, ended by a full flush:
// such runs follow each other in one stream, as neither refers back.
QByteArray DeflatedRun(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size())) + 64), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A zlib stream of `rows` followed by `zeros` zero bytes, made of one
// deflated megabyte repeated, so that gigabytes cost no time to make.
QByteArray ZlibWithZeros(const QByteArray &rows, std::uint64_t zeros)
{
    constexpr std::uint64_t kRun = 1 << 20;
    const QByteArray zeroRun = DeflatedRun(QByteArray(int(kRun), '\0'));
    uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(rows.constData()), uInt(rows.size()));
    const uLong zeroAdler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(QByteArray(int(kRun), '\0').constData()), uInt(kRun));
    QByteArray stream("\x78\xDA", 2);
    stream += DeflatedRun(rows);
    stream.reserve(stream.size() + qsizetype(zeros / kRun) * zeroRun.size() + 16);
    for (std::uint64_t done = 0; done < zeros; done += kRun) {
        stream += zeroRun;
        adler = adler32_combine(adler, zeroAdler, z_off_t(kRun));
    }
    stream += QByteArray("\x03\x00", 2); // a last, empty block
    PutBig32(stream, std::uint32_t(adler));
    return stream;
}

// A PNG of 1 x 1 RGBA pixels (interlaced or not) whose data is `data`,
// in IDAT chunks of `chunkBytes`, after the chunks `before`.
QByteArray OnePixelPng(const QByteArray &data, bool interlaced, int chunkBytes, const QByteArray &before = {})
{
    QByteArray header;
    PutBig32(header, 1);
    PutBig32(header, 1);
    header += QByteArray("\x08\x06\x00\x00", 4) + char(interlaced ? 1 : 0);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", header) + before;
    for (qsizetype at = 0; at < data.size(); at += chunkBytes)
        png += PngChunk("IDAT", data.mid(at, chunkBytes));
    return png + PngChunk("IEND", {});
}

QByteArray IcoOf(const QByteArray &png)
{
    return MakeIcoFile({{1, png}});
}

// The one row of a 1 x 1 PNG: its filter byte and one opaque red pixel.
const QByteArray OnePixelRow("\x00\xFF\x00\x00\xFF", 5);

} // namespace

std::vector<InflateShape> InflateShapes(std::uint64_t zeros)
{
    const QByteArray &row = OnePixelRow;
    const QByteArray bomb = ZlibWithZeros(row, zeros);
    const QByteArray good = ZlibWithZeros(row, 0);
    // Text chunks hold compressed streams of their own: a keyword, a zero,
    // the method, then the zeros.
    QByteArray texts;
    const QByteArray text = QByteArray("Comment\0\0", 9) + ZlibWithZeros({}, zeros / 8);
    for (int i = 0; i < 8; ++i)
        texts += PngChunk("zTXt", text);
    const QByteArray profile = QByteArray("icc\0\0", 5) + ZlibWithZeros({}, zeros / 8);
    const char *const past = "inflates past";
    return {
        {"zeros-after-the-rows.ico", InflateBombIco(zeros), false, past},
        {"zeros-in-small-chunks.ico", IcoOf(OnePixelPng(bomb, false, 4096)), false, past},
        {"interlaced-zeros-after-the-rows.ico", IcoOf(OnePixelPng(bomb, true, 1 << 30)), false, past},
        {"rows-cut-short.ico", IcoOf(OnePixelPng(ZlibWithZeros(row.left(3), 0), false, 1 << 30)), false, "ends after"},
        {"zeros-in-text-chunks.ico", IcoOf(OnePixelPng(good, false, 1 << 30, texts)), true},
        {"zeros-in-the-colour-profile.ico", IcoOf(OnePixelPng(good, false, 1 << 30, PngChunk("iCCP", profile))), true},
    };
}

QByteArray InflateBombIco(std::uint64_t zeros)
{
    return IcoOf(OnePixelPng(ZlibWithZeros(OnePixelRow, zeros), false, 1 << 30));
}

} // namespace fixtures
