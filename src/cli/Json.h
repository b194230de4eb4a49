#pragma once
// The few pieces of JSON the commands print with --json. Objects are
// written field by field as the facts come, so that a long listing is never
// held whole.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace cli {

// `text` as a JSON string, in UTF-8. A file name's bytes that are not UTF-8
// (kept as FileNames.h describes) come out as the escapes \udc80 to \udcff,
// one per byte, so that a reader that knows the convention gets the bytes
// back; nothing is lost or silently replaced.
QByteArray JsonString(const QString &text);

// The list of files of a --json answer, printed as it grows:
//     {"files": [
//       {"file": "a.exe", ...},
//       {"file": "b.dll", ...}
//     ], FACTS}
// Does nothing when the answer is not JSON.
class JsonFileList {
public:
    explicit JsonFileList(bool on);
    bool on() const { return m_on; }
    // Before a file's object made elsewhere ("\n  {\"file\": ..."): the comma
    // that parts it from the one before.
    void next();
    // A whole object: {"file": PATH` `FACTS}, FACTS being ", \"key\": value".
    void entry(const QString &path, const QByteArray &facts);
    // Ends the list and the answer, with FACTS after the list.
    void close(const QByteArray &facts);

private:
    bool m_on;
    std::size_t m_entries = 0;
};

} // namespace cli
