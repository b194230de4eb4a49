#include "icons/FileIcons.h"

#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QPainter>

namespace {

void takeRecords(QFile &file, const std::function<void(const TIcon &icon, const IconPlace &place)> &take)
{
    const int records = CollectionRecordCount(file);
    file.seek(0);
    ForEachCollectionIconAt(file, [&](const TIcon &icon, int record) { take(icon, IconPlace{-1, record, records}); });
}

} // namespace

bool IsSpecialFile(const QString &path)
{
    const FileStatus status = StatFile(path);
    return status.exists && !status.regular;
}

void ForEachIconOfFile(IconExtractor &extractor, const QString &path,
                       const std::function<void(const TIcon &icon)> &take)
{
    ForEachIconOfFileAt(extractor, path, [&](const TIcon &icon, const IconPlace &) { take(icon); });
}

void ForEachIconOfFileAt(IconExtractor &extractor, const QString &path,
                         const std::function<void(const TIcon &icon, const IconPlace &place)> &take,
                         const std::function<void(int index, Fault fault, const QString &reason)> &passedOver)
{
    // A missing file goes on to be opened, so that a collection that vanished
    // is still reported as one that cannot be opened.
    if (IsSpecialFile(path))
        return;
    const QString ext = LowerCaseExtension(path);
    if (ext == QLatin1String(CollectionExtension.data(), qsizetype(CollectionExtension.size()))) {
        const auto file = OpenCollectionFile(path);
        if (HasCollectionTrailer(*file, ext)) {
            takeRecords(*file, take);
            return;
        }
    }
    // A file the engine does not read answers -1; the program counts that as
    // no icons, like a file without any. An icon that does not draw (a
    // damaged group) is passed over: the icons after it are still taken.
    extractor.DrawEach(path, kExtractedIconSize, [&](int index, const ExtractResult &result) {
        if (!result.hasIcon()) {
            if (passedOver && result.status == ExtractStatus::NoSuchIcon)
                passedOver(index, result.fault, result.reason);
            return;
        }
        TIcon icon;
        icon.SetHandle(result.icon);
        if (!icon.Empty())
            take(icon, IconPlace{index, -1, 0});
    });
}

bool ForEachIconOfCollectionFile(const QString &fileName,
                                 const std::function<void(const TIcon &icon, const IconPlace &place)> &take)
{
    // A FIFO or a device named like a collection is not opened (it could
    // wait for a writer for good) and gives nothing, like a file without
    // the trailer.
    if (IsSpecialFile(fileName))
        return false;
    const auto file = OpenCollectionFile(fileName);
    if (!HasCollectionTrailer(*file, LowerCaseExtension(fileName)))
        return false;
    takeRecords(*file, take);
    return true;
}

QImage DrawingOverWhite(const TIcon &icon)
{
    QImage canvas(icon.Width(), icon.Height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    icon.Draw(painter, QPoint(0, 0));
    return canvas;
}
