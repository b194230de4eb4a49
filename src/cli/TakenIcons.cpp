/*
 * Turns a path into the icons the commands work on, in two stages: the file is classified, opened
 * and, unless it is a collection, parsed once; its places are then walked as often as needed. The
 * opened input carries the shared file and parse result, so another extractor can take over with
 * Adopt and handle only a range of places. Collections bypass the extractor and are read record by
 * record; for the other files Adopt comes before Icons and Extract.
 */
#include "cli/TakenIcons.h"

#include "cli/Cli.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "icons/IconRecord.h"
#include "platform/RegularFile.h"


#include <algorithm>

namespace cli {

// An id that reads as a number matches only the "#<number>" form: "100", "#100" and "0100" all
// become 100 and match "#100", but not an icon named "100". Other ids are compared only with names
// that do not start with "#".
bool IconSelection::takes(const QString &name) const
{
    if (m_ids.isEmpty())
        return true;
    for (const QString &id : m_ids) {
        bool number = false;
        const uint value = (id.startsWith(QLatin1Char('#')) ? id.mid(1) : id).toUInt(&number);
        if (number ? name == QStringLiteral("#%1").arg(value)
                   : !name.startsWith(QLatin1Char('#')) && name.compare(id, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ClassifiedFile ClassifyInput(const QString &path)
{
    ClassifiedFile file = ClassifyFile(path);
    if (!file.openError.isEmpty())
        throw CannotOpen(path, file.openError);
    file.throwFailure();
    return file;
}

OpenedInput OpenInput(IconExtractor &extractor, const QString &path)
{
    return OpenInput(extractor, path, ClassifyInput(path));
}

OpenedInput OpenInput(IconExtractor &extractor, const QString &path, const ClassifiedFile &file)
{
    OpenedInput input;
    input.path = path;
    input.kind = file.kind;
    input.file = file.file;
    // A collection leaves `parsed` null, so the functions below branch on the kind before they
    // adopt it.
    if (file.kind != FileKind::Collection)
        input.parsed = extractor.Open(path, file.file);
    return input;
}

int IconPlaces(IconExtractor &extractor, const OpenedInput &input)
{
    // Only whole records count: with 766-byte records, 1600 bytes give 2 places and the remaining
    // 68 bytes none. The clamp keeps a huge file's count within int.
    if (input.kind == FileKind::Collection)
        return int(std::min<std::uint64_t>(input.file->size() / IconRecordSize, std::numeric_limits<int>::max()));
    extractor.Adopt(input.parsed);
    const auto icons = extractor.Icons(input.path);
    return icons ? int(icons->icons.size()) : 0;
}

void ForEachTakenIcon(IconExtractor &extractor, const OpenedInput &input, const IconSelection &selection,
                      const std::function<void(const TakenIcon &icon)> &take, int first, int end,
                      const PassedOver &passedOver)
{
    const QString &path = input.path;
    if (input.kind == FileKind::Collection) {
        if (!selection.everything())
            return;
        // A device of its own: parts of the file on other threads read the
        // same descriptor at their own places.
        RegularFileDevice records(input.file);
        ReadCollectionRecords(records, first, end, [&](int index, const QByteArray &record) {
            IconGraphic icon;
            try {
                icon.LoadRecord(record);
            } catch (const Exception &) {
                return; // not an icon record: the program drops it too
            }
            if (icon.Empty())
                return;
            TakenIcon given;
            // The index counts records that were skipped too, so it stays the record's place in
            // the file.
            given.index = index;
            given.icon = icon;
            given.record = record;
            take(given);
        });
        return;
    }
    extractor.Adopt(input.parsed);
    const auto icons = extractor.Icons(path);
    if (!icons)
        return; // not a file the engine reads: no icons
    if (icons->format == IconFileFormat::Ico && !selection.everything())
        return; // an icon file's one icon has no resource id or name
    const int count = int(icons->icons.size());
    // Both bounds are clamped to the listing, so the default `end` simply means up to the last
    // icon.
    for (int i = std::max(first, 0); i < std::min(end, count); ++i) {
        const FileIcon &group = icons->icons[std::size_t(i)];
        if (!selection.takes(group.name))
            continue;
        const ExtractResult drawn = extractor.Extract(path, i);
        if (!drawn.hasIcon()) {
            if (passedOver)
                passedOver(i, drawn.reason);
            continue;
        }
        TakenIcon taken;
        taken.index = i;
        taken.icon.SetImage(drawn.icon);
        if (taken.icon.Empty())
            continue;
        // Points into the listing behind `icons`; it is not a copy.
        taken.group = &group;
        taken.drawnFrom = drawn.drawnFrom;
        take(taken);
    }
}

bool DecodeBudgetReached(IconExtractor &extractor, const OpenedInput &input)
{
    // The kind is tested first, so the extractor is never asked about a collection.
    return input.kind != FileKind::Collection && extractor.DecodeBudgetReached(input.path);
}

QString FormatName(IconFileFormat format)
{
    switch (format) {
    case IconFileFormat::Pe32: return QStringLiteral("PE32");
    case IconFileFormat::Pe32Plus: return QStringLiteral("PE32+");
    case IconFileFormat::Ne: return QStringLiteral("NE");
    case IconFileFormat::Ico: return QStringLiteral("icon file");
    }
    return {};
}

} // namespace cli
