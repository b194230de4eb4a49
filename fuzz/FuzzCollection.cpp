// Collection files (.ics): the trailer check, the walk over the records and
// every icon they give, drawn. The icons read are written back as a
// collection, which must give the same icons again.
#include "FuzzHarness.h"
#include "icons/Collection.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Aborts rather than throws, so a broken rule inside the try blocks below cannot be swallowed by
// their handlers and ends the run as a crash.
void Require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "collection: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // Arbitrary input may or may not carry a trailer, so the answer is dropped; an Exception is an
    // accepted outcome here.
    try {
        (void)HasCollectionTrailer(file, QStringLiteral(".ics"));
    } catch (const Exception &) {
    }
    std::vector<IconGraphic> icons;
    try {
        const int records = ReadCollectionRecords(file, [](const QByteArray &) {});
        // Integer division leaves a partial last record out: 1540 bytes make 2 records, with 8
        // bytes over.
        Require(records == int(size / IconRecordSize), "records are not every whole 766 bytes");
        const int given = ForEachCollectionIcon(file, [&](const IconGraphic &icon) {
            (void)icon.Image();
            (void)icon.DecodeError();
            icons.push_back(icon);
        });
        // Fewer icons than records is allowed; more is not.
        Require(given == int(icons.size()) && given <= records, "icons given and counted differ");
    } catch (const Exception &) {
        // Rejected input ends here, and icons gathered before the throw are not written back.
        return 0;
    }

    // From here on no handler catches an Exception: failing on output written from accepted icons
    // counts as a crash.
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    const int saved = WriteCollection(out, icons);
    Require(saved == int(icons.size()), "an icon read from a record was not written");
    out.close();
    // Reopening puts the read position back at the start.
    out.open(QIODevice::ReadOnly);
    Require(HasCollectionTrailer(out, QStringLiteral(".ics")), "a written collection lacks its trailer");
    Require(written.size() == qsizetype(saved) * IconRecordSize + qsizetype(CollectionTrailer.size()),
            "a written collection is not its records and the trailer");
    Require(ForEachCollectionIcon(out, [](const IconGraphic &) {}) == saved, "a written collection gives other icons");
    return 0;
}
