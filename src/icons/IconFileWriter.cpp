/*
 * Turns the images of one icon into the bytes of an icon file, held in memory. IconFileOfIcon
 * reads each candidate's stored bytes through the extractor, pairs them with the candidate's image
 * info and passes the list to BuildIconFile, which writes the header, the entries and then the
 * image data. Both return a failure with a reason instead of a partial file.
 */
#include "icons/IconFileWriter.h"

#include "icons/IconExtractor.h"

#include <QtEndian>

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

void Put8(QByteArray &file, std::size_t at, int value)
{
    file[qsizetype(at)] = char(value & 0xFF);
}

void Put16(QByteArray &file, std::size_t at, std::uint16_t value)
{
    qToLittleEndian(value, file.data() + at);
}

void Put32(QByteArray &file, std::size_t at, std::uint32_t value)
{
    qToLittleEndian(value, file.data() + at);
}

// The entry's one-byte side: 0 stands for 256, and larger images (which
// the byte cannot hold either) say 0 too; readers take the size from the
// image itself.
int SideByte(int side)
{
    return side >= 256 ? 0 : side;
}

} // namespace

Result<QByteArray> BuildIconFile(const std::vector<IconFileImage> &images)
{
    if (images.empty())
        return Fail(QStringLiteral("an icon file needs at least one image"));
    if (images.size() > std::size_t(kMaxImagesPerGroup))
        return Fail(QStringLiteral("%1 images; an icon file holds at most %2 here")
                        .arg(images.size())
                        .arg(kMaxImagesPerGroup));
    // Summed in 64 bits and checked before anything is allocated; the limit also keeps every size
    // and offset below within its 32-bit field.
    std::uint64_t total = kHeaderSize + kEntrySize * images.size();
    for (const IconFileImage &image : images)
        total += std::uint64_t(image.bytes.size());
    if (total > kMaxIconFileBytes)
        return Fail(QStringLiteral("the icon would take %1 bytes, more than any real icon").arg(total));

    // Header and entry table come first, zero-filled, so that images can be appended while their
    // entries are filled in.
    QByteArray file(qsizetype(kHeaderSize + kEntrySize * images.size()), '\0');
    file.reserve(qsizetype(total));
    Put16(file, 0, 0);
    Put16(file, 2, 1);
    Put16(file, 4, std::uint16_t(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconFileImage &image = images[i];
        const std::size_t entry = kHeaderSize + i * kEntrySize;
        Put8(file, entry + 0, SideByte(image.info.width));
        Put8(file, entry + 1, SideByte(image.info.height));
        // A depth of 4 gives 16 colours; from 8 bits up the count no longer fits the byte, so 0 is
        // written.
        Put8(file, entry + 2, image.info.depth < 8 ? 1 << image.info.depth : 0);
        Put8(file, entry + 3, 0);
        Put16(file, entry + 4, 1);
        Put16(file, entry + 6, std::uint16_t(image.info.depth));
        Put32(file, entry + 8, std::uint32_t(image.bytes.size()));
        // Must be taken before the append, while the file's size is still this image's offset.
        // With two images the first lies at 6 + 2 * 16 = 38; if it has 100 bytes, the second lies
        // at 138.
        Put32(file, entry + 12, std::uint32_t(file.size()));
        file.append(image.bytes);
    }
    return file;
}

Result<QByteArray> IconFileOfIcon(IconExtractor &extractor, const QString &path, const FileIcon &icon)
{
    // Adds up the listed sizes before any read, so an oversized group is refused without loading
    // its images; overlapping images count in full each time.
    std::uint64_t total = 0;
    for (const IconCandidate &candidate : icon.candidates)
        total += candidate.extent.size;
    if (total > kMaxIconFileBytes)
        return Fail(QStringLiteral("the icon's images take %1 bytes, more than any real icon").arg(total));
    std::vector<IconFileImage> images;
    images.reserve(icon.candidates.size());
    for (const IconCandidate &candidate : icon.candidates) {
        auto bytes = extractor.ReadImage(path, candidate);
        if (!bytes)
            return Fail(QStringLiteral("image of %1 x %2 at offset %3: %4")
                            .arg(candidate.info.width)
                            .arg(candidate.info.height)
                            .arg(candidate.extent.offset)
                            .arg(bytes.error().what),
                        candidate.extent.offset);
        images.push_back({candidate.info, std::move(*bytes)});
    }
    return BuildIconFile(images);
}
