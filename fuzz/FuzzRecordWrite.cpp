// Icon records written from any picture: the input decoded as an icon image
// (PNG or bitmap) and, separately, loaded as a stored record or icon file.
// Every picture that decodes must make a 766-byte record that loads again,
// draws at 32 x 32 without a decode error and keeps the picture's mask.
#include "FuzzHarness.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "record: %s\n", what);
        std::abort();
    }
}

void CheckRecordOf(const IconImage &picture)
{
    if (picture.isNull())
        return;
    IconGraphic extracted;
    extracted.SetImage(picture);
    const QByteArray record = extracted.RecordBytes();
    Require(record.size() == IconRecordSize, "the record is not 766 bytes");
    Require(BuildIconRecord(extracted.Image()) == record, "building the record twice gives other bytes");

    IconGraphic loaded;
    try {
        loaded.LoadRecord(record);
    } catch (const Exception &) {
        Require(false, "the record does not load");
    }
    Require(!loaded.DecodeError(), "the record does not decode");
    const IconImage &drawn = loaded.Image();
    Require(drawn.size() == QSize(StandardIconSize, StandardIconSize), "the record does not draw at 32 x 32");
    Require(drawn.mask() == extracted.Image().mask(), "the record lost the picture's mask");
    Require(loaded.RecordBytes() == record, "the loaded record saves other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Bytes bytes(data, size);
    if (const auto image = DecodeIconImage(bytes))
        CheckRecordOf(*image);

    IconGraphic stored;
    try {
        stored.LoadRecord(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Exception &) {
        return 0;
    }
    CheckRecordOf(stored.Image());
    return 0;
}
