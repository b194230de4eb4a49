#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "icons/PackedRecord.h"
#include "icons/RecordPool.h"
#include "icons/qt/PictureImage.h"

#include "support/IconFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <random>
#include <string>
#include <vector>

using fixtures::DibLayout;
using fixtures::MakeDib;
using fixtures::Put16;
using fixtures::Put32;

namespace {

QByteArray noise(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

// An icon file of two images, a 256 x 256 one of 32 bits in smooth
// gradients and a 48 x 48 one of 8 bits: as an icon file dropped on the
// window is held whole.
QByteArray largeIconFile()
{
    const QByteArray big =
        MakeDib(DibLayout{.width = 256, .height = 256, .bitCount = 32}, {},
                [](int x, int y) { return 0xFF000000u | std::uint32_t(x << 16 | y << 8 | (x ^ y)); });
    std::vector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, 255 - i, i / 2));
    const QByteArray small = MakeDib(DibLayout{.width = 48, .height = 48, .bitCount = 8}, table,
                                     [](int x, int y) { return std::uint32_t((x * 5 + y * 3) & 0xFF); });
    QByteArray file(6 + 2 * 16, '\0');
    Put16(file, 2, 1);
    Put16(file, 4, 2);
    int offset = int(file.size());
    for (int i = 0; i < 2; ++i) {
        const QByteArray &image = i == 0 ? big : small;
        const int entry = 6 + 16 * i;
        file[entry] = char(i == 0 ? 0 : 48);
        file[entry + 1] = char(i == 0 ? 0 : 48);
        Put16(file, entry + 4, 1);
        Put16(file, entry + 6, i == 0 ? 32 : 8);
        Put32(file, entry + 8, std::uint32_t(image.size()));
        Put32(file, entry + 12, std::uint32_t(offset));
        offset += int(image.size());
    }
    return file + big + small;
}

QByteArray colourfulRecord(int seed)
{
    IconGraphic built;
    built.SetImage(IconImageOf(fixtures::ColourfulIcon(seed)));
    return built.RecordBytes();
}

struct Case {
    std::string name;
    QByteArray record;
};

std::vector<Case> records()
{
    QByteArray noisy = noise(IconRecordSize, 1);
    noisy.replace(0, 6, QByteArray("\0\0\1\0\1\0", 6));
    QByteArray runsPastAStep = fixtures::SolidRecord(qRgb(0, 0, 128));
    runsPastAStep[700] = 'x'; // a run of the mask broken by one byte
    return {
        {"standard record of a colourful picture", colourfulRecord(1)},
        {"standard record in the standard colours", fixtures::SolidRecord(qRgb(255, 0, 0), true)},
        {"standard record, one byte unlike its run", runsPastAStep},
        {"record of noise, which does not pack", noisy},
        {"icon file of large images", largeIconFile()},
        {"nothing but a header", QByteArray("\0\0\1\0\0\0", 6)},
        {"larger than is worth packing", QByteArray("\0\0\1\0\1\0", 6) + QByteArray(3 << 20, '\0')},
    };
}


// Saved byte for byte, and drawn as the record decodes.
void checkSavedAndDrawn(const IconGraphic &icon, const QByteArray &record)
{
    EXPECT_EQ(icon.RecordBytes(), record);
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    icon.WriteRecord(saved);
    EXPECT_EQ(saved.data(), record);

    const Bytes raw(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size()));
    const auto decoded = DecodeIconRecord(raw);
    EXPECT_EQ(bool(decoded), !icon.DrawingError());
    if (decoded) {
        EXPECT_EQ(icon.Drawing().color(), decoded->color());
    }
}

} // namespace

// However a record is held, it comes back byte for byte, and it equals only
// itself: a change of any one byte, or of its length, is seen.
TEST(PackedRecord, EveryRecordComesBackByteForByteAndEqualsOnlyItself)
{
    for (const Case &c : records()) {
        SCOPED_TRACE(c.name);
        const PackedRecordCopy copy = PackedRecordCopy::Of(c.record);
        const PackedRecord &packed = copy.Record();
        EXPECT_EQ(packed.Size(), std::size_t(c.record.size()));
        EXPECT_LE(packed.HeldBytes(), packed.Size());
        ASSERT_EQ(packed.Bytes(), c.record);
        EXPECT_TRUE(packed.Holds(c.record));
        for (qsizetype at : {qsizetype(0), qsizetype(5), c.record.size() / 2, c.record.size() - 1}) {
            QByteArray changed = c.record;
            changed[at] = char(changed[at] ^ 0x01);
            EXPECT_FALSE(packed.Holds(changed)) << "byte " << at;
        }
        EXPECT_FALSE(packed.Holds(c.record.left(c.record.size() - 1)));
        EXPECT_FALSE(packed.Holds(c.record + '\0'));
    }
}

// The window's records are what packing is for: a record of a real picture
// takes well under its 766 bytes, one in the standard colours far less.
TEST(PackedRecord, StandardRecordsTakeLessThanTheirSize)
{
    EXPECT_LT(PackedRecordCopy::Of(colourfulRecord(2)).Record().HeldBytes(), std::size_t(IconRecordSize) * 3 / 4);
    EXPECT_LT(PackedRecordCopy::Of(fixtures::SolidRecord(qRgb(0, 128, 0))).Record().HeldBytes(),
              std::size_t(IconRecordSize) / 8);
    EXPECT_EQ(PackedRecord().Bytes(), QByteArray());
}

// A graphic of the pool holds its record packed, one loaded on its own as
// it is: either saves, compares and draws as the bytes it was given.
TEST(PackedRecord, LoadedGraphicSavesAndDrawsItsRecordAsGiven)
{
    RecordPool pool;
    for (const Case &c : records()) {
        SCOPED_TRACE(c.name);
        IconGraphic alone;
        alone.LoadRecord(c.record);
        const IconGraphic pooled = pool.Load(c.record);
        EXPECT_EQ(pool.Load(c.record).RecordBytes(), c.record);
        for (const IconGraphic &icon : {alone, pooled})
            checkSavedAndDrawn(icon, c.record);
    }
}
