#pragma once
// The icons of one file as every command takes them, each with its place in
// the file: the rules of ForEachIconOfFile (FileIcons.h), by which the
// program itself extracts, with what the tool also needs to know of each
// icon. A collection file (lower-cased extension .ics and the collection
// trailer) gives its records that load; any other file gives the icons the
// engine lists that draw; an icon that does not draw is passed over, and
// the icons after it keep their places.

#include "icons/FileKind.h"
#include "icons/IconGraphic.h"
#include "icons/IconGroup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

class IconExtractor;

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
    // record (which may be damaged: see TIcon::DecodeError).
    TIcon icon;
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
ClassifiedFile OpenInput(const QString &path);

// How many places for icons `path` has: the icons the engine lists, or a
// collection's records; 0 for a file the engine does not read. Throws as
// OpenInput does.
int IconPlaces(IconExtractor &extractor, const QString &path);

// Hands each icon of `path` that `selection` takes to `take`, in the file's
// order; with `first` and `end`, only those whose index lies in
// [first, end). Throws as OpenInput does; a file the engine does not read
// simply has no icons. An icon the engine
// lists but that does not draw goes to `passedOver` with why, if given.
using PassedOver = std::function<void(int index, const QString &reason)>;
void ForEachTakenIcon(IconExtractor &extractor, const QString &path, const IconSelection &selection,
                      const std::function<void(const TakenIcon &icon)> &take, int first = 0,
                      int end = std::numeric_limits<int>::max(), const PassedOver &passedOver = {});

// The formats by name, as list shows them.
QString FormatName(IconFileFormat format);

} // namespace cli
