#include "icons/Collection.h"

#include "icons/RecordPool.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <limits>

QString LowerCaseExtension(const QString &fileName)
{
    return ExtractFileExt(fileName).toLower();
}

bool HasCollectionTrailer(QIODevice &file, const QString &ext)
{
    const qint64 size = file.size();
    const qint64 length = qint64(CollectionTrailer.size());
    if (size < length)
        throw EReadError(Fault::FileTooShort, QStringLiteral("collection trailer: %1 bytes needed, the file holds %2")
                                                  .arg(length)
                                                  .arg(size));
    if (!file.seek(size - length))
        throw EReadError(Fault::None, file.errorString());
    const QByteArray tail = file.read(length);
    if (tail.size() < length)
        throw EReadError(Fault::None, file.errorString());
    const qsizetype zero = tail.indexOf('\0');
    const QByteArray text = zero < 0 ? tail : tail.left(zero);
    return text.startsWith("Icons" + ext.toUtf8());
}

int ReadCollectionRecords(QIODevice &file, const std::function<void(const QByteArray &record)> &record)
{
    return ReadCollectionRecords(file, 0, std::numeric_limits<int>::max(),
                                 [&](int, const QByteArray &bytes) { record(bytes); });
}

int ReadCollectionRecords(QIODevice &file, int first, int end,
                          const std::function<void(int index, const QByteArray &record)> &record)
{
    if (!file.seek(qint64(first) * IconRecordSize)) {
        if (first == 0)
            throw EReadError(Fault::None, file.errorString());
        return 0; // past the end: no records there
    }
    int count = 0;
    for (int index = first; index < end; ++index) {
        // A buffer of its own for each record, so that a record handed on
        // (to another thread, say) is never written while it is read.
        QByteArray buffer(IconRecordSize, Qt::Uninitialized);
        qint64 got = 0;
        while (got < IconRecordSize) {
            const qint64 n = file.read(buffer.data() + got, IconRecordSize - got);
            if (n < 0)
                throw EReadError(Fault::None, file.errorString());
            if (n == 0)
                break;
            got += n;
        }
        if (got < IconRecordSize)
            return count; // what is left is the trailer
        ++count;
        record(index, buffer);
    }
    return count;
}

int CollectionRecordCount(const QIODevice &file)
{
    return int(std::min<qint64>(file.size() / IconRecordSize, std::numeric_limits<int>::max()));
}

int ForEachCollectionIcon(QIODevice &file, const std::function<void(const IconGraphic &icon)> &icon)
{
    return ForEachCollectionIconAt(file, [&](const IconGraphic &loaded, int) { icon(loaded); });
}

int ForEachCollectionIconAt(QIODevice &file, const std::function<void(const IconGraphic &icon, int record)> &icon,
                            RecordPool *pool)
{
    int given = 0;
    ReadCollectionRecords(file, 0, std::numeric_limits<int>::max(), [&](int record, const QByteArray &bytes) {
        IconGraphic loaded;
        try {
            if (pool)
                loaded = pool->Load(bytes);
            else
                loaded.LoadRecord(bytes);
        } catch (const Exception &) {
            return; // a damaged record is dropped; the next one may be sound
        }
        if (loaded.Empty())
            return;
        ++given;
        icon(loaded, record);
    });
    return given;
}

QByteArray CollectionRecordOf(const IconGraphic &icon)
{
    QByteArray record;
    try {
        record = icon.RecordBytes();
    } catch (const EInvalidGraphic &) {
        return {}; // an icon without a record is left out
    }
    // Every record of a collection is exactly 766 bytes; anything else
    // would shift every record after it. A graphic loaded from a larger
    // icon file is written as the record of its picture instead.
    if (record.size() != IconRecordSize)
        record = BuildIconRecord(icon.Image());
    return record.size() == IconRecordSize ? record : QByteArray();
}

int WriteCollection(QIODevice &device, std::span<const IconGraphic> icons)
{
    int written = 0;
    for (const IconGraphic &icon : icons) {
        const QByteArray record = CollectionRecordOf(icon);
        if (record.isEmpty())
            continue;
        if (device.write(record) != record.size())
            throw EWriteError();
        ++written;
    }
    if (device.write(CollectionTrailer.data(), qint64(CollectionTrailer.size())) != qint64(CollectionTrailer.size()))
        throw EWriteError();
    return written;
}

int SaveCollectionFile(const QString &fileName, std::span<const IconGraphic> icons)
{
    int written = 0;
    SaveFileAtomically(fileName, [&](QIODevice &device) { written = WriteCollection(device, icons); });
    return written;
}
