#include "icons/FileIcons.h"

#include "icons/Collection.h"
#include "icons/FileKind.h"
#include "icons/IconExtractor.h"

#include <QFile>
#include <QIODevice>

namespace {

void takeRecords(QIODevice &file, const std::function<void(const IconGraphic &icon, const IconPlace &place)> &take,
                 RecordPool *pool)
{
    const int records = CollectionRecordCount(file);
    file.seek(0);
    ForEachCollectionIconAt(
        file, [&](const IconGraphic &icon, int record) { take(icon, IconPlace{-1, record, records}); }, pool);
}

} // namespace

void ForEachIconOfFile(IconExtractor &extractor, const QString &path,
                       const std::function<void(const IconGraphic &icon)> &take)
{
    ForEachIconOfFileAt(extractor, path, [&](const IconGraphic &icon, const IconPlace &) { take(icon); });
}

void ForEachIconOfFileAt(IconExtractor &extractor, const QString &path,
                         const std::function<void(const IconGraphic &icon, const IconPlace &place)> &take,
                         const std::function<void(int index, Fault fault, const QString &reason)> &passedOver,
                         const std::function<void(std::exception_ptr why)> &unreadable, RecordPool *pool)
{
    const ClassifiedFile file = ClassifyFile(path);
    switch (file.kind) {
    case FileKind::Special:
        return;
    case FileKind::Unopenable:
        // A collection that vanished or cannot be read says so; any other
        // file that cannot be read has no icons, and the caller may say why.
        if (HasCollectionName(path))
            file.throwFailure();
        if (unreadable)
            unreadable(file.failure);
        return;
    case FileKind::Collection:
        takeRecords(*file.collection, take, pool);
        return;
    case FileKind::EngineFile:
        break;
    }
    // The engine reads the file just classified, without opening it again.
    extractor.Open(path, file.file);
    // A file the engine does not read answers -1; the program counts that as
    // no icons, like a file without any. An icon that does not draw (a
    // damaged group) is passed over: the icons after it are still taken.
    extractor.DrawEach(path, kExtractedIconSize, [&](int index, const ExtractResult &result) {
        if (!result.hasIcon()) {
            if (passedOver && result.status == ExtractStatus::NoSuchIcon)
                passedOver(index, result.fault, result.reason);
            return;
        }
        IconGraphic icon;
        icon.SetImage(result.icon);
        if (!icon.Empty())
            take(icon, IconPlace{index, -1, 0});
    });
}

FileKind ForEachIconOfCollectionFile(const QString &fileName,
                                     const std::function<void(const IconGraphic &icon, const IconPlace &place)> &take,
                                     RecordPool *pool)
{
    const ClassifiedFile file = ClassifyFile(fileName);
    // A FIFO or a device named like a collection is not opened (it could
    // wait for a writer for good) and gives nothing, like a file without
    // the trailer.
    if (file.kind == FileKind::Special)
        return file.kind;
    file.throwFailure();
    if (file.kind == FileKind::Collection)
        takeRecords(*file.collection, take, pool);
    return file.kind;
}

Picture DrawingOverWhite(const IconGraphic &icon)
{
    Picture canvas(icon.Width(), icon.Height(), 0xFFFFFFFFu);
    icon.Draw(canvas, 0, 0);
    return canvas;
}
