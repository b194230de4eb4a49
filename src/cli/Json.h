#pragma once
// The few pieces of JSON the commands print with --json and --json-lines.
// Objects are written field by field as the facts come, so that a long
// listing is never held whole.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace cli {

// How count, list and extract answer on standard output: in lines of text,
// as one JSON document (--json), or as JSON Lines (--json-lines: one object
// per line, so that the answers of separate runs concatenate into one valid
// stream).
enum class JsonForm { None, Document, Lines };

// `text` as a JSON string, in UTF-8. A file name's bytes that are not UTF-8
// (kept as FileNames.h describes) come out as the escapes \udc80 to \udcff,
// one per byte, so that a reader that knows the convention gets the bytes
// back; nothing is lost or silently replaced.
QByteArray JsonString(const QString &text);

// The files of a JSON answer, printed as they come. As a document:
//     {"files": [
//       {"file": "a.exe", ...},
//       {"file": "b.dll", ...}
//     ], TOTALS}
// As JSON Lines, each file's object on a line of its own, sent on at once,
// then a closing line whose totals add up over concatenated runs:
//     {"file": "a.exe", ...}
//     {"file": "b.dll", ...}
//     {"totals": {"files": READ, "failed": NOT_READ, TOTALS}}
// Does nothing when the answer is not JSON.
class JsonFileList {
public:
    explicit JsonFileList(JsonForm form);
    JsonForm form() const { return m_form; }
    bool on() const { return m_form != JsonForm::None; }
    // Before a file's object made elsewhere ("\n  {\"file\": ..." in a
    // document, "{\"file\": ...}\n" in lines): what parts it from the one
    // before.
    void next();
    // The file of the object made elsewhere could not be read.
    void failed();
    // After a file's object made elsewhere: a line goes out at once.
    void done();
    // A whole object: {"file": PATH` `FACTS}, FACTS being ", \"key\": value".
    void entry(const QString &path, const QByteArray &facts, bool failed = false);
    // Ends the answer: TOTALS (", \"key\": value"...) are the run's totals,
    // and `more` are facts of the run that do not add up.
    void close(const QByteArray &totals, const QByteArray &more = {});

private:
    JsonForm m_form;
    std::size_t m_entries = 0;
    std::size_t m_failed = 0;
};

} // namespace cli
