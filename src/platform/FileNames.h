#pragma once
// File names on Linux are bytes, and not every name is valid UTF-8 (a copy
// from an old disk, an archive made elsewhere). The program keeps names in
// QString so that the rest of the code stays simple, and maps each byte that
// is not part of valid UTF-8 to the lone surrogate U+DC80 + (byte - 0x80), a
// code point valid UTF-8 can never produce. EncodeFileName turns such a
// string back into the exact bytes on disk.
//
// Qt's own file classes would replace those bytes with U+FFFD and open the
// wrong file, so every path that may hold such a name is opened, listed or
// renamed through the calls here (or with the bytes from EncodeFileName), and
// shown through DisplayFileName.

#include <QByteArray>
#include <QString>

#include <optional>

class QUrl;

// The bytes of `name` as they are on disk.
QByteArray EncodeFileName(const QString &name);
// `bytes` from the disk as the program keeps them; lossless for any bytes.
QString DecodeFileName(const QByteArray &bytes);
// `name` for people: each byte that was not UTF-8 shows as U+FFFD.
QString DisplayFileName(const QString &name);
// Whether `name` holds a byte that is not UTF-8 (and so needs the calls here
// rather than Qt's file classes).
bool HasUndecodableBytes(const QString &name);
// The local file a "file:" URL names (as file managers hand them over in a
// drop, with the name's bytes percent-encoded), or nothing for any other URL.
std::optional<QString> FileNameOfUrl(const QUrl &url);
