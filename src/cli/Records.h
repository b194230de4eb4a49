#pragma once
// Collection records as the tool reads, describes and writes them.

#include "icons/ByteReader.h"
#include "icons/IconFileWriter.h"
#include "icons/IconGraphic.h"
#include "icons/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace cli {

Bytes AsBytes(const QByteArray &bytes);

// Opens a collection file for reading as the program reads one: by its
// lower-cased extension and the trailer. Throws why it cannot.
std::unique_ptr<QIODevice> OpenCollection(const QString &path);

// The 32 x 32 picture of `icon` with alpha. Throws the reason when the icon
// (a damaged collection record) cannot be drawn, rather than giving an
// empty picture.
Picture ImageWithAlpha(const IconGraphic &icon);

// What `list` says of a record: "32 x 32\t4 bpp", "default application
// icon", "damaged: REASON" or "unreadable". Whether it is an icon at all is
// decided as count and extract decide it, so that the three agree on every
// record.
enum class RecordKind { Image, Default, Damaged, Unreadable };
struct RecordDescription {
    RecordKind kind = RecordKind::Unreadable;
    ImageInfo image; // for Image
    QString reason;  // for Damaged
    QString text() const;
};
RecordDescription DescribeRecord(const QByteArray &record);

// The image of a record that draws, as stored: a record without an image of
// its own (the default application icon) gives the image of the record the
// program writes for its picture. Fails for a record that does not draw.
Result<IconFileImage> RecordImage(const QByteArray &record, const IconGraphic &icon);

// `image` as a PNG file. Throws EWriteError when it cannot be encoded.
QByteArray EncodePng(const Picture &image);

} // namespace cli
