#pragma once
// The icons of one file as every command takes them, each with its place in
// the file: the rules of ForEachIconOfFile (FileIcons.h), by which the
// program itself extracts, with what the tool also needs to know of each
// icon. A collection file (lower-cased extension .ics and the collection
// trailer) gives its records that load; any other file gives the icons the
// engine lists that draw; an icon that does not draw is passed over, and
// the icons after it keep their places.

#include "icons/FileKind.h"
#include "icons/IconExtractor.h"
#include "icons/IconGraphic.h"
#include "icons/IconGroup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace cli {

// The icons --id asks for: resource ids ("100" or "#100") and names
// (compared without regard to case). Icon files and collection records
// have neither, so a selection takes nothing from them.
class IconSelection {
public:
    IconSelection() = default;
    explicit IconSelection(QStringList ids) : m_ids(std::move(ids)) {}
    bool everything() const { return m_ids.isEmpty(); }
    // Whether the icon the engine calls `name` ("#<id>" or a name) is asked for.
    bool takes(const QString &name) const;

private:
    QStringList m_ids;
};

struct TakenIcon {
    // Its place in the file as `list` shows it: the engine's index of the
    // icon, or the collection record's index.
    int index = 0;
    // The icon as the program has it: drawn at 32 x 32, or a collection
    // record (which may be damaged: see IconGraphic::DecodeError).
    IconGraphic icon;
    // The icon's group in the engine's listing; null for a collection record.
    const FileIcon *group = nullptr;
    // The group's image the 32 x 32 icon was drawn from.
    std::optional<IconCandidate> drawnFrom;
    // A collection record's 766 bytes.
    QByteArray record;
};

// What `path` is, for a command that reads its icons. Throws "Cannot open
// file X: reason" for a file that cannot be opened (a folder, a pipe or a
// device among them, which are not opened: they would block), and
// EReadError for a .ics file shorter than the trailer, as the program's
// extraction does.
ClassifiedFile ClassifyInput(const QString &path);

// An input looked up and opened once: what every part of its work reads,
// on any thread, without opening it again or parsing it again.
struct OpenedInput {
    QString path;
    FileKind kind = FileKind::EngineFile; // or Collection
    std::shared_ptr<const RegularFile> file;
    // An engine file's icons, as its first reader parsed them.
    std::shared_ptr<const IconExtractor::ParsedFile> parsed;
};

// Opens `path` (ClassifyInput) and has `extractor` parse it unless it is a
// collection. Throws as ClassifyInput does.
OpenedInput OpenInput(IconExtractor &extractor, const QString &path);
// The same for a file classified already as readable.
OpenedInput OpenInput(IconExtractor &extractor, const QString &path, const ClassifiedFile &file);

// How many places for icons `input` has: the icons the engine lists, or a
// collection's records; 0 for a file the engine does not read.
int IconPlaces(IconExtractor &extractor, const OpenedInput &input);

// Hands each icon of `input` that `selection` takes to `take`, in the
// file's order; with `first` and `end`, only those whose index lies in
// [first, end). A file the engine does not read simply has no icons. An
// icon the engine lists but that does not draw goes to `passedOver` with
// why, if given. `extractor` may be another than the one that opened it.
using PassedOver = std::function<void(int index, const QString &reason)>;
void ForEachTakenIcon(IconExtractor &extractor, const OpenedInput &input, const IconSelection &selection,
                      const std::function<void(const TakenIcon &icon)> &take, int first = 0,
                      int end = std::numeric_limits<int>::max(), const PassedOver &passedOver = {});

// Whether decoding the icons of `input` stopped at its budget of decoded
// pixels (a collection's records have none).
bool DecodeBudgetReached(IconExtractor &extractor, const OpenedInput &input);

// The formats by name, as list shows them.
QString FormatName(IconFileFormat format);

} // namespace cli
