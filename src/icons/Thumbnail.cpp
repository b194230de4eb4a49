#include "icons/Thumbnail.h"

#include "icons/Collection.h"
#include "icons/FileKind.h"
#include "icons/IconExtractor.h"
#include "icons/Png.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <optional>

namespace {

constexpr int kSheetIcons = kThumbnailSheetColumns * kThumbnailSheetColumns;

// Ends the walk over a collection's records once the sheet is full.
struct SheetFull {};

Result<ThumbnailPicture> CollectionSheet(QIODevice &file, int size)
{
    std::vector<IconImage> pictures;
    try {
        // Records are read only until the sheet is full.
        ReadCollectionRecords(file, [&](const QByteArray &record) {
            if (pictures.size() >= std::size_t(kSheetIcons))
                throw SheetFull();
            IconGraphic icon;
            try {
                icon.LoadRecord(record);
            } catch (const Exception &) {
                return;
            }
            if (!icon.Empty() && !icon.Image().isNull())
                pictures.push_back(icon.Image());
        });
    } catch (const SheetFull &) {
    } catch (const Exception &error) {
        return Fail(error.Message());
    }
    if (pictures.empty())
        return Fail(QStringLiteral("the collection holds no icon that draws"));
    const int columns = std::min<int>(int(pictures.size()), kThumbnailSheetColumns);
    const int rows = (int(pictures.size()) + kThumbnailSheetColumns - 1) / kThumbnailSheetColumns;
    Picture sheet(columns * StandardIconSize, rows * StandardIconSize);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Placed as the window's painter placed them on a clear sheet: each
        // pixel premultiplied and back.
        const Picture &picture = pictures[i].color();
        const int left = int(i % kThumbnailSheetColumns) * StandardIconSize;
        const int top = int(i / kThumbnailSheetColumns) * StandardIconSize;
        for (int y = 0; y < std::min(picture.height(), StandardIconSize); ++y)
            for (int x = 0; x < std::min(picture.width(), StandardIconSize); ++x)
                sheet.row(top + y)[left + x] = Unpremultiplied(Premultiplied(picture.row(y)[x]));
    }
    if (sheet.width() > size || sheet.height() > size) {
        const PictureSize fitted = FittedSize(sheet.width(), sheet.height(), size);
        return ThumbnailPicture{ScaledSmoothly(sheet, fitted.width, fitted.height), {}};
    }
    return ThumbnailPicture{std::move(sheet), {}};
}

// The PNG file of the image that drawing `icon` at `target` would give as it
// is: the image tried first for that size (RankCandidates) is a PNG of
// exactly that size, so the drawing would be its decoded pixels unscaled.
std::optional<QByteArray> StoredAsDrawn(IconExtractor &extractor, const QString &path, const FileIcon &icon,
                                        int target)
{
    const std::vector<std::size_t> ranked = RankCandidates(icon.candidates, target);
    if (ranked.empty())
        return std::nullopt;
    const IconCandidate &first = icon.candidates[ranked.front()];
    if (!first.info.png || first.info.width != target || first.info.height != target)
        return std::nullopt;
    Result<QByteArray> bytes = extractor.ReadDecodableImage(path, first);
    if (!bytes)
        return std::nullopt;
    const Bytes png(reinterpret_cast<const std::uint8_t *>(bytes->constData()), std::size_t(bytes->size()));
    if (!PngShowsAsDecoded(png))
        return std::nullopt;
    // A desktop caches the thumbnail and shows it for a file the user may
    // never have opened: only the picture goes there, not the text or the
    // private chunks that whoever made the file put beside it.
    QByteArray imageOnly = PngImageChunksOnly(std::move(*bytes));
    if (imageOnly.isEmpty())
        return std::nullopt;
    return imageOnly;
}

// The thumbnail of the icon at `index`, or why it does not draw.
Result<ThumbnailPicture> IconThumbnail(IconExtractor &extractor, const QString &path, const IconSet &icons,
                                       std::size_t index, int size)
{
    int largest = 0;
    for (const IconCandidate &candidate : icons.icons[index].candidates)
        largest = std::max({largest, candidate.info.width, candidate.info.height});
    const int target = largest >= size ? size : std::min(size, std::max(largest, StandardIconSize));
    if (std::optional<QByteArray> png = StoredAsDrawn(extractor, path, icons.icons[index], target))
        return ThumbnailPicture{{}, *std::move(png)};
    const ExtractResult drawn = extractor.Draw(path, int(index), target);
    if (drawn.hasIcon())
        return ThumbnailPicture{drawn.icon.color(), {}};
    return Fail(drawn.reason);
}

Result<ThumbnailPicture> FirstIcon(const QString &path, const std::shared_ptr<const RegularFile> &file, int size)
{
    // Nearly every file draws its first icon: only that one is read at
    // first, and the others only when it does not draw.
    IconExtractor first(1);
    first.Open(path, file);
    const auto icon = first.Icons(path);
    if (!icon)
        return Fail(first.Inspect(path).reason);
    if (icon->icons.empty())
        return Fail(QStringLiteral("the file holds no icon"));
    Result<ThumbnailPicture> thumbnail = IconThumbnail(first, path, *icon, 0, size);
    if (thumbnail)
        return thumbnail;
    IconExtractor every;
    every.Open(path, file);
    const auto icons = every.Icons(path);
    if (!icons)
        return Fail(every.Inspect(path).reason);
    for (std::size_t index = 1; index < icons->icons.size(); ++index) {
        thumbnail = IconThumbnail(every, path, *icons, index, size);
        if (thumbnail)
            return thumbnail;
    }
    return thumbnail;
}

} // namespace

Result<ThumbnailPicture> MakeThumbnail(const QString &path, int size)
{
    return MakeThumbnail(path, ClassifyFile(path), size);
}

Result<ThumbnailPicture> MakeThumbnail(const QString &path, const ClassifiedFile &file, int size)
{
    if (size < 1)
        return Fail(QStringLiteral("a thumbnail of %1 pixels").arg(size));
    return file.kind == FileKind::Collection ? CollectionSheet(*file.collection, size) : FirstIcon(path, file.file, size);
}
