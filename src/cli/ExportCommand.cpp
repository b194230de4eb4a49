// pictaro-cli export: one record of a collection as .ico, .bmp or .png.

#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/InputGuard.h"
#include "cli/Records.h"
#include "icons/BmpWriter.h"
#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/IconRecord.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <QIODevice>

#include <optional>

namespace cli {

namespace {

const char *const kExportHelp = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli export FILE.ics INDEX OUT\n"
    "Write record INDEX (from 0) of a collection file as OUT, by OUT's\n"
    "extension: .ico its 766 bytes (the default application icon's record for\n"
    "a record without an image of its own), .bmp the 32 x 32 drawing over\n"
    "white, .png the 32 x 32 image with alpha. Pixels that invert the screen\n"
    "under them stay as they are in the .ico, are the inverse of their colour\n"
    "in the .bmp, and are transparent in the .png, since a PNG cannot hold\n"
    "them. A record that is not an icon or cannot be drawn is refused. OUT is\n"
    "replaced atomically: a failed write leaves it as it was.\n"
    "\n"
    "Exit status: 0, or 2 on a usage or file error.\n");

// Reads record `index` of the collection `path` into `record`, and into
// `icon` as the program shows it. Returns why it cannot, said of the
// collection: only what the program shows as an icon is written, since a
// record that does not load or does not decode would make a broken file.
std::optional<QString> ReadRecord(const QString &path, int index, QByteArray &record, IconGraphic &icon)
{
    try {
        const std::unique_ptr<QIODevice> file = OpenCollection(path);
        int at = 0;
        const int records = ReadCollectionRecords(*file, [&](const QByteArray &bytes) {
            if (at++ == index)
                record = bytes;
        });
        if (index >= records)
            return Texts::tr("has %1 records; there is no record %2").arg(records).arg(index);
        icon.LoadRecord(record);
    } catch (const std::exception &error) {
        const QString message = Describe(error);
        return record.isEmpty() ? message : Texts::tr("record %1: %2").arg(index).arg(message);
    }
    if (const auto why = icon.TakeDecodeError())
        return Texts::tr("record %1: %2").arg(index).arg(Describe(*why));
    return std::nullopt;
}

} // namespace

int Export(const QStringList &arguments)
{
    if (!arguments.isEmpty() && IsHelp(arguments.first())) {
        Print(stdout, Texts::tr(kExportHelp));
        return kSuccess;
    }
    if (arguments.size() != 3)
        return UsageError(Texts::tr("export: give a collection file, an index and an output file"));
    const QString &path = arguments[0];
    bool numeric = false;
    const int index = arguments[1].toInt(&numeric);
    const QString &out = arguments[2];
    // Compared without regard to case, as input extensions are.
    const QString extension = LowerCaseExtension(out);
    if (!numeric || index < 0)
        return UsageError(Texts::tr("export: %1 is not an index").arg(arguments[1]));
    if (extension != QLatin1String(".ico") && extension != QLatin1String(".bmp") && extension != QLatin1String(".png"))
        return UsageError(Texts::tr("export: %1 does not end in .ico, .bmp or .png").arg(DisplayFileName(out)));
    InputGuard input;
    input.add(path);
    if (input.inputAt(out)) {
        FileError(out, InputGuard::Refusal(path));
        return kFailure;
    }

    IconGraphic icon;
    QByteArray record;
    if (const auto why = ReadRecord(path, index, record, icon)) {
        FileError(path, *why);
        return kFailure;
    }

    try {
        if (extension == QLatin1String(".ico")) {
            // A record with an image of its own is an icon file as it is; one
            // without (type 0) is written as the picture it shows.
            SaveBytesAtomically(out, IconRecordImage(AsBytes(record)) ? record : BuildIconRecord(icon.Image()));
        } else if (extension == QLatin1String(".bmp")) {
            SaveBytesAtomically(out, BmpOfPicture(DrawingOverWhite(icon)));
        } else {
            SaveBytesAtomically(out, EncodePng(ImageWithAlpha(icon)));
        }
    } catch (const std::exception &error) {
        FileError(out, Describe(error));
        return kFailure;
    }
    return kSuccess;
}

} // namespace cli
