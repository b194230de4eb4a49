#include "support/TestFiles.h"

#include "icons/Collection.h"
#include "support/IconFixtures.h"

#include <QFile>

namespace fixtures {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Trailer()
{
    return QByteArray(CollectionTrailer.data(), qsizetype(CollectionTrailer.size()));
}

QByteArray CollectionFile(const QList<QByteArray> &records)
{
    QByteArray bytes;
    for (const QByteArray &record : records)
        bytes += record;
    return bytes + Trailer();
}

QByteArray SolidRecord(QRgb colour, bool transparentCorner)
{
    const QByteArray dib = MakeDib(
        DibLayout{}, {qRgb(0, 0, 0), colour}, [](int, int) { return 1u; },
        [transparentCorner](int x, int y) { return transparentCorner && x < 4 && y < 4; });
    return MakeIconFile(dib);
}

} // namespace fixtures
