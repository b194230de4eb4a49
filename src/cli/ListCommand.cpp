// pictaro-cli list: what each file holds, icon by icon and image by image.

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/FilesCommand.h"
#include "cli/InputFiles.h"
#include "cli/Json.h"
#include "cli/OrderedRun.h"
#include "cli/Records.h"
#include "cli/TakenIcons.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "platform/FileNames.h"

#include <QIODevice>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

const char *const kListHelpHead = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli list [OPTION]... FILE...\n"
    "Describe what each file holds. For a program, a library or an icon file:\n"
    "one line per icon, its index from 0, a tab and its resource id (#100) or\n"
    "name (\"-\" for an icon file), then one line per image of the icon: a tab,\n"
    "width x height, a tab, bits per pixel, a tab, BMP or PNG, a tab and its\n"
    "size in bytes; then a line \"skipped: REASON\" for each part of the file\n"
    "that gives no icon, an icon that does not draw among them (count, extract\n"
    "and the program leave out exactly those icons, and the icons after one\n"
    "keep their indexes). For a collection file: one line per record, its index from\n"
    "0, a tab, then width x height, a tab and bits per pixel as its bitmap\n"
    "header says; \"default application icon\" for a record without an image\n"
    "of its own; \"damaged: REASON\" for an icon record whose image cannot be\n"
    "drawn; or \"unreadable\" for a record that is not an icon (count, extract\n"
    "and the program skip exactly these). With several files, or -r, each\n"
    "file's lines follow a line with its name and a colon.\n"
    "\n");
const char *const kListHelpTail = QT_TRANSLATE_NOOP(
    "cli",
    "\n"
    "Exit status: 0, or 2 when a file cannot be read or holds nothing the tool\n"
    "reads (it is named on standard error with the reason; the other files are\n"
    "still listed). Files found by -r that hold nothing the tool reads are\n"
    "passed over.\n");

// Pieces are sent once they hold this much, so that the listing of a large
// collection is never held whole.
constexpr qsizetype kPieceBytes = 64 * 1024;

// One step of a file's answer, passed from the worker that lists the file to the thread that
// prints. Only the first piece with output has startsFile set. endsFile comes on a last piece of
// its own, with neither output nor error, so a file that lists nothing still reports its end.
struct ListPiece {
    QByteArray output; // for standard output, as it is
    QString error;     // for standard error, about the file
    bool startsFile = false;
    bool endsFile = false;
};

// An icon's name for a text line: control characters (a name is whatever
// the file says) are shown as file names are, so that none breaks the line
// or acts on the terminal.
QByteArray NameForLine(const QString &name)
{
    return VisibleText(name).toUtf8();
}

QByteArray ImageJson(const ImageInfo &info, std::uint64_t bytes)
{
    return "{\"width\": " + QByteArray::number(info.width) + ", \"height\": " + QByteArray::number(info.height)
        + ", \"bits\": " + QByteArray::number(info.depth) + ", \"format\": \"" + (info.png ? "PNG" : "BMP")
        + "\", \"bytes\": " + QByteArray::number(qulonglong(bytes)) + '}';
}

// Each case closes the object opened here, as in {"index": 3, "record": "default application
// icon"}. Unreadable leaves the switch for the last return, which also serves a kind no case
// names.
QByteArray RecordJson(int index, const RecordDescription &record)
{
    QByteArray json = "{\"index\": " + QByteArray::number(index) + ", \"record\": ";
    switch (record.kind) {
    case RecordKind::Image:
        return json + "\"icon\", \"width\": " + QByteArray::number(record.image.width) + ", \"height\": "
            + QByteArray::number(record.image.height) + ", \"bits\": " + QByteArray::number(record.image.depth) + '}';
    case RecordKind::Default:
        return json + "\"default application icon\"}";
    case RecordKind::Damaged:
        return json + "\"damaged\", \"reason\": " + JsonString(record.reason) + '}';
    case RecordKind::Unreadable:
        break;
    }
    return json + "\"unreadable\"}";
}

// Writes one file's listing to a sink, in pieces.
class FileListing {
public:
    // Keeps references to the sink and the input, so both must outlive the listing. The flags are
    // never reset: one object serves one run() of one file.
    FileListing(Sink<ListPiece> &sink, const InputFile &input, JsonForm json, bool withName)
        : m_sink(sink), m_input(input), m_json(json != JsonForm::None), m_lines(json == JsonForm::Lines),
          m_withName(withName)
    {
    }

    // Classifies the file, lists it by its kind, then sends what is left in the buffer and the end
    // piece. A file that failed and a file passed over come to that end piece as well.
    void run(IconExtractor &extractor, const IconSelection &selection)
    {
        const ClassifiedFile file = ClassifyFile(m_input.path);
        if (!file.openError.isEmpty()) {
            fail(CannotOpen(m_input.path, file.openError).RawMessage());
        } else {
            // WorkAbandoned from the sink is not a std::exception, so it passes this handler and
            // ends the worker's part instead of being reported as a fault of the file.
            try {
                file.throwFailure(); // a .ics too short to end with the trailer
                if (file.kind == FileKind::Collection)
                    listCollection(*file.collection, selection);
                else
                    listIcons(extractor, OpenInput(extractor, m_input.path, file), selection);
            } catch (const std::exception &error) {
                fail(Describe(error));
            }
        }
        flush();
        m_sink.put({{}, {}, false, true});
    }

private:
    // `format` must already be JSON text: a quoted string, or null from fail(). The comma before
    // the object is not written here, because a worker cannot know whether an earlier file printed
    // anything; the printing side adds it with next().
    void start(const QByteArray &format)
    {
        m_started = true;
        if (m_json)
            m_buffer += (m_lines ? "{\"file\": " : "\n  {\"file\": ") + JsonString(m_input.path)
                + ", \"format\": " + format;
        else if (m_withName)
            m_buffer += EncodeFileName(VisibleText(m_input.path)) + ":\n";
    }

    // Opens the JSON array `name`; entries then go through entry().
    void openArray(const char *name)
    {
        if (m_json)
            m_buffer += QByteArray(", \"") + name + "\": [";
        m_inArray = true;
        m_entries = 0;
    }

    // Takes both forms of an entry and keeps the one asked for. The size is checked only after a
    // whole entry, so a piece is not cut inside one, and may pass kPieceBytes by part of its last
    // entry.
    void entry(const QByteArray &json, const QByteArray &text)
    {
        if (m_lines)
            m_buffer += (m_entries++ == 0 ? "" : ", ") + json;
        else if (m_json)
            m_buffer += (m_entries++ == 0 ? "\n    " : ",\n    ") + json;
        else
            m_buffer += text;
        if (m_buffer.size() >= kPieceBytes)
            flush();
    }

    void closeArray()
    {
        if (m_json)
            m_buffer += m_entries == 0 || m_lines ? "]" : "\n  ]";
        m_inArray = false;
    }

    // Only JSON Lines ends the object with a newline; in a document the next file's comma or the
    // closing bracket follows it.
    void finish(const QByteArray &moreJson = {})
    {
        if (m_json)
            m_buffer += moreJson + (m_lines ? "}\n" : "}");
    }

    // The file could not be read (to its end): the message goes to standard
    // error, and the JSON object says so too.
    void fail(const QString &reason)
    {
        // The object is completed from whatever state it is in: a file that failed before start()
        // gets "format": null, and an array broken off is closed, so that the error becomes one
        // more key after it.
        if (m_json) {
            if (!m_started)
                start("null");
            if (m_inArray)
                closeArray();
            finish(", \"error\": " + JsonString(reason));
        }
        flush();
        m_sink.put({{}, reason, false});
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        // The size is read before the buffer is moved away; clear() then gives the moved-from
        // buffer a known, empty state for the next piece.
        const auto bytes = std::size_t(m_buffer.size());
        m_sink.put({std::move(m_buffer), {}, !m_sent}, bytes);
        m_buffer.clear();
        m_sent = true;
    }

    void listCollection(QIODevice &file, const IconSelection &selection)
    {
        start("\"collection\"");
        openArray("records");
        // Collection records have no resource ids: a selection takes none.
        if (selection.everything()) {
            // The index rises for every record handed over, damaged and unreadable ones too, so
            // that it stays the record's place in the collection.
            int index = 0;
            ReadCollectionRecords(file, [&](const QByteArray &record) {
                const RecordDescription description = DescribeRecord(record);
                entry(RecordJson(index, description),
                      QByteArray::number(index) + '\t' + description.text().toUtf8() + '\n');
                ++index;
            });
        }
        closeArray();
        finish();
    }

    void listIcons(IconExtractor &extractor, const OpenedInput &input, const IconSelection &selection)
    {
        const auto icons = extractor.Icons(m_input.path);
        // A file met in a folder walk leaves no trace: start() has not run, so the JSON answer
        // counts no entry for it. A file named as an argument fails instead, with a reason chosen
        // by its name.
        if (!icons) {
            if (m_input.found)
                return; // a file of a walked folder that holds no icons
            if (HasCollectionName(m_input.path))
                fail(Texts::tr("not a collection file (.ics ending with the collection trailer)"));
            else
                fail(Texts::tr("not an executable, library, icon file or collection"));
            return;
        }
        const FileIconsReport report = extractor.Inspect(m_input.path);
        const bool iconFile = icons->format == IconFileFormat::Ico;
        start(JsonString(FormatName(report.format)));
        if (m_json && report.iconSource != m_input.path && !report.iconSource.isEmpty()
            && icons->format != report.format)
            m_buffer += ", \"source\": " + JsonString(report.iconSource);
        // Holds the report's reasons first, then those of icons that do not draw. The latter are
        // known only once the icons have been gone through, so the list is written after them.
        std::vector<QString> skipped;
        for (const ParseError &error : report.skipped)
            skipped.push_back(error.describe());
        openArray("icons");
        // The icons count and extract take, by their rule: an icon that does
        // not draw is not listed, and why is said with the parts skipped.
        ForEachTakenIcon(
            extractor, input, selection,
            [&](const TakenIcon &taken) { iconEntry(taken.index, *taken.group, iconFile); }, 0,
            std::numeric_limits<int>::max(), [&](int index, const QString &reason) {
                skipped.push_back(QStringLiteral("icon %1 does not draw: %2").arg(index).arg(reason));
            });
        closeArray();
        QByteArray json = ", \"skipped\": [";
        for (std::size_t i = 0; i < skipped.size(); ++i) {
            json += (i == 0 ? "" : ", ") + JsonString(skipped[i]);
            if (!m_json)
                m_buffer += "skipped: " + NameForLine(skipped[i]) + '\n';
        }
        finish(json + ']');
    }

    // Builds both forms side by side and hands them on in one entry(), so an icon and its images
    // stay in one piece. In text, icon 0 named #100 gives "0", a tab and "#100", then a line per
    // image that starts with a tab, such as "32 x 32", "32 bpp", "PNG" and "1150 bytes" parted by
    // tabs.
    void iconEntry(int index, const FileIcon &icon, bool iconFile)
    {
        QByteArray json = "{\"index\": " + QByteArray::number(index);
        if (!iconFile) {
            if (icon.name.startsWith(QLatin1Char('#')))
                json += ", \"id\": " + icon.name.mid(1).toUtf8();
            else
                json += ", \"name\": " + JsonString(icon.name);
        }
        json += ", \"images\": [";
        QByteArray text = QByteArray::number(index) + '\t' + (iconFile ? "-" : NameForLine(icon.name)) + '\n';
        bool first = true;
        for (const IconCandidate &image : icon.candidates) {
            json += (first ? "" : ", ") + ImageJson(image.info, image.extent.size);
            first = false;
            text += '\t' + QByteArray::number(image.info.width) + " x " + QByteArray::number(image.info.height)
                + '\t' + QByteArray::number(image.info.depth) + " bpp\t" + (image.info.png ? "PNG" : "BMP")
                + '\t' + QByteArray::number(qulonglong(image.extent.size)) + " bytes\n";
        }
        entry(json + "]}", text);
    }

    Sink<ListPiece> &m_sink;
    const InputFile &m_input;
    const bool m_json;
    const bool m_lines; // JSON Lines: the file's object on one line
    const bool m_withName;
    QByteArray m_buffer;
    // True once start() has run, though its text may still wait in the buffer; m_sent turns true
    // only when a piece with output is handed on.
    bool m_started = false;
    bool m_sent = false;
    bool m_inArray = false;
    int m_entries = 0;
};

} // namespace

int List(const QStringList &arguments)
{
    FilesCommand command(QStringLiteral("list"), kListHelpHead, kListHelpTail);
    if (const auto status = command.start(arguments))
        return *status;
    // A folder may yield many files, so -r asks for names even with one argument. The JSON forms
    // ignore this, as their objects carry the path anyway.
    const bool withName = command.names().size() > 1 || command.options().recursive;

    // The first function runs on the worker threads, each with its own extractor; the second runs
    // on the calling thread in the order of the files, so it can print and count without a lock.
    // The work never splits a file, so unit.file is enough to find the input.
    RunInOrder<ListPiece, IconExtractor>(
        command.fileCount(), command.jobs(),
        [&](IconExtractor &extractor, const WorkUnit &unit, Sink<ListPiece> &sink) {
            FileListing(sink, command.inputs().files[unit.file], command.options().json, withName)
                .run(extractor, command.selection());
        },
        [&](const WorkUnit &unit, ListPiece &&piece) {
            if (piece.endsFile) {
                command.fileDone(-1);
                command.json().done();
            }
            if (!piece.output.isEmpty()) {
                // Only the piece that starts a file counts it: a listing sent in three pieces is
                // one entry, with at most one comma before it.
                if (piece.startsFile)
                    command.json().next();
                PrintBytes(stdout, piece.output);
            }
            if (!piece.error.isEmpty()) {
                // In JSON, fail() has sent the file's object ahead of this piece, so next() has
                // counted the file before failed() does, and close() can subtract one count from
                // the other.
                FileError(command.path(unit.file), piece.error);
                command.json().failed();
                command.failed();
            }
        });

    // Passed as a total, not as `more`: in JSON Lines it lands inside "totals", whose numbers add
    // up over runs.
    command.json().close(", \"skipped\": " + QByteArray::number(qulonglong(command.inputs().skipped)));
    return command.status();
}

} // namespace cli
