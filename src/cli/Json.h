#pragma once
// The few pieces of JSON the commands print with --json. Objects are
// written field by field as the facts come, so that a long listing is never
// held whole.

#include <QByteArray>
#include <QString>

namespace cli {

// `text` as a JSON string, in UTF-8. A file name's bytes that are not UTF-8
// (kept as FileNames.h describes) come out as the escapes \udc80 to \udcff,
// one per byte, so that a reader that knows the convention gets the bytes
// back; nothing is lost or silently replaced.
QByteArray JsonString(const QString &text);

} // namespace cli
