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
    // The transparent corner is black under its mask: any other colour there
    // would invert the screen rather than leave it be.
    const auto corner = [transparentCorner](int x, int y) { return transparentCorner && x < 4 && y < 4; };
    const QByteArray dib = MakeDib(
        DibLayout{}, {qRgb(0, 0, 0), colour}, [corner](int x, int y) { return corner(x, y) ? 0u : 1u; }, corner);
    return MakeIconFile(dib);
}

} // namespace fixtures
