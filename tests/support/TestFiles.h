#pragma once
// Small file helpers for tests: whole files in and out, and collection files
// made of records.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

namespace fixtures {

// The whole file, or nothing when it cannot be read.
QByteArray ReadFile(const QString &path);
// Writes `bytes` as the whole file; false when it cannot.
bool WriteFile(const QString &path, const QByteArray &bytes);

// The 13-byte collection trailer.
QByteArray Trailer();
// A collection file of `records` and the trailer.
QByteArray CollectionFile(const QList<QByteArray> &records);
// A 766-byte record of a 32 x 32 icon in `colour`; with `transparentCorner`
// the top-left 4 x 4 pixels are transparent.
QByteArray SolidRecord(QRgb colour, bool transparentCorner = false);

} // namespace fixtures
