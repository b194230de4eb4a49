#include "icons/Thumbnail.h"

#include "icons/Collection.h"
#include "icons/FileKind.h"
#include "icons/IconExtractor.h"
#include "platform/Exceptions.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSheetIcons = kThumbnailSheetColumns * kThumbnailSheetColumns;

// Ends the walk over a collection's records once the sheet is full.
struct SheetFull {};

Result<QImage> CollectionSheet(QIODevice &file, int size)
{
    std::vector<QImage> pictures;
    try {
        // Records are read only until the sheet is full.
        ReadCollectionRecords(file, [&](const QByteArray &record) {
            if (pictures.size() >= std::size_t(kSheetIcons))
                throw SheetFull();
            TIcon icon;
            try {
                icon.LoadFromBytes(record);
            } catch (const Exception &) {
                return;
            }
            if (!icon.Empty() && !icon.Handle().isNull())
                pictures.push_back(icon.Handle().color());
        });
    } catch (const SheetFull &) {
    } catch (const Exception &error) {
        return Fail(error.Message());
    }
    if (pictures.empty())
        return Fail(QStringLiteral("the collection holds no icon that draws"));
    const int columns = std::min<int>(int(pictures.size()), kThumbnailSheetColumns);
    const int rows = (int(pictures.size()) + kThumbnailSheetColumns - 1) / kThumbnailSheetColumns;
    QImage sheet(columns * StandardIconSize, rows * StandardIconSize, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    {
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < pictures.size(); ++i)
            painter.drawImage(int(i % kThumbnailSheetColumns) * StandardIconSize,
                              int(i / kThumbnailSheetColumns) * StandardIconSize, pictures[i]);
    }
    if (sheet.width() > size || sheet.height() > size)
        sheet = sheet.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return sheet;
}

Result<QImage> FirstIcon(const QString &path, const std::shared_ptr<const RegularFile> &file, int size)
{
    IconExtractor extractor;
    extractor.Open(path, file);
    const auto icons = extractor.Icons(path);
    if (!icons)
        return Fail(extractor.Inspect(path).reason);
    QString why = QStringLiteral("the file holds no icon");
    for (std::size_t index = 0; index < icons->icons.size(); ++index) {
        int largest = 0;
        for (const IconCandidate &candidate : icons->icons[index].candidates)
            largest = std::max({largest, candidate.info.width, candidate.info.height});
        const int target = largest >= size ? size : std::min(size, std::max(largest, StandardIconSize));
        const ExtractResult drawn = extractor.Draw(path, int(index), target);
        if (drawn.hasIcon())
            return drawn.icon.color();
        why = drawn.reason;
    }
    return Fail(why);
}

} // namespace

Result<QImage> MakeThumbnail(const QString &path, int size)
{
    return MakeThumbnail(path, ClassifyFile(path), size);
}

Result<QImage> MakeThumbnail(const QString &path, const ClassifiedFile &file, int size)
{
    if (size < 1)
        return Fail(QStringLiteral("a thumbnail of %1 pixels").arg(size));
    return file.kind == FileKind::Collection ? CollectionSheet(*file.collection, size) : FirstIcon(path, file.file, size);
}
