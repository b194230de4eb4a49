#include "cli/Records.h"

#include "cli/Cli.h"
#include "icons/Collection.h"
#include "icons/ContentMemo.h"
#include "icons/IconRecord.h"
#include "icons/PngWriter.h"
#include "cli/TakenIcons.h"

#include <QIODevice>

#include <array>
#include <optional>

namespace cli {

Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

std::unique_ptr<QIODevice> OpenCollection(const QString &path)
{
    ClassifiedFile file = ClassifyInput(path);
    if (file.kind != FileKind::Collection)
        throw Exception(Texts::tr("not a collection file (.ics ending with the collection trailer)"));
    return std::move(file.collection);
}

Picture ImageWithAlpha(const IconGraphic &icon)
{
    if (auto why = icon.TakeDecodeError())
        throw *why;
    return icon.Image().color();
}

QString RecordDescription::text() const
{
    switch (kind) {
    case RecordKind::Image:
        return QStringLiteral("%1 x %2\t%3 bpp").arg(image.width).arg(image.height).arg(image.depth);
    case RecordKind::Default:
        return QStringLiteral("default application icon");
    case RecordKind::Damaged:
        return QStringLiteral("damaged: %1").arg(reason);
    case RecordKind::Unreadable:
        break;
    }
    return QStringLiteral("unreadable");
}

RecordDescription DescribeRecord(const QByteArray &record)
{
    RecordDescription description;
    IconGraphic icon;
    try {
        icon.LoadRecord(record);
    } catch (const Exception &) {
        return description;
    }
    if (const auto why = icon.DecodeError()) {
        description.kind = RecordKind::Damaged;
        description.reason = *why;
        return description;
    }
    // A record that draws but has no image of its own is one of type 0 (an
    // all-zero record among them): it shows the default picture.
    const auto image = IconRecordImage(AsBytes(record));
    if (!image) {
        description.kind = RecordKind::Default;
        return description;
    }
    const auto info = ReadImageInfo(*image);
    if (!info) {
        description.kind = RecordKind::Damaged;
        description.reason = info.error().describe();
        return description;
    }
    description.kind = RecordKind::Image;
    description.image = *info;
    return description;
}

Result<IconFileImage> RecordImage(const QByteArray &record, const IconGraphic &icon)
{
    if (const auto why = icon.DecodeError())
        return Fail(*why);
    // Type 0 has no image of its own: its picture's record gives one.
    const QByteArray holder = IconRecordImage(AsBytes(record)) ? record : BuildIconRecord(icon.Image());
    const auto image = IconRecordImage(AsBytes(holder));
    if (!image)
        return image.error();
    const auto info = ReadImageInfo(*image);
    if (!info)
        return info.error();
    return IconFileImage{*info, QByteArray(reinterpret_cast<const char *>(image->data()), qsizetype(image->size()))};
}

QByteArray EncodePng(const Picture &image)
{
    // The PNG files written lately, by their picture's size and pixels:
    // deflating is nearly all the cost of one, and a run over a folder of
    // programs meets the same pictures many times.
    static ContentMemo<QByteArray> written(4096, 16 << 20);
    const std::array<std::int32_t, 2> size = {image.width(), image.height()};
    QByteArray key;
    key.reserve(qsizetype(sizeof size + image.byteCount()));
    key.append(reinterpret_cast<const char *>(size.data()), qsizetype(sizeof size));
    key.append(reinterpret_cast<const char *>(image.pixels()), qsizetype(image.byteCount()));
    if (std::optional<QByteArray> known = written.find(key))
        return *std::move(known);
    QByteArray bytes = PngOfPicture(image);
    if (bytes.isEmpty())
        throw EWriteError();
    bytes.squeeze();
    written.add(key, bytes, bytes.size());
    return bytes;
}

} // namespace cli
