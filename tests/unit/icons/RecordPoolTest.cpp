#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/RecordPool.h"
#include "platform/Exceptions.h"

#include "support/IconFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <thread>

namespace {

QByteArray red() { return fixtures::SolidRecord(qRgb(200, 30, 30), true); }
QByteArray green() { return fixtures::SolidRecord(qRgb(30, 200, 30)); }

// A record whose image offset runs past its end: it loads, but does not draw.
QByteArray damaged()
{
    QByteArray record = red();
    fixtures::Put32(record, 18, 700);
    return record;
}

Picture drawing(const IconGraphic &icon)
{
    return icon.Drawing().color();
}

} // namespace

TEST(RecordPool, IdenticalRecordsAreHeldOnceAndDrawAndSaveAsLoadedOnTheirOwn)
{
    RecordPool pool;
    {
        const IconGraphic first = pool.Load(red());
        const IconGraphic second = pool.Load(red());
        const IconGraphic other = pool.Load(green());
        EXPECT_EQ(pool.Size(), 2u);

        IconGraphic alone;
        alone.LoadRecord(red());
        for (const IconGraphic *icon : {&first, &second}) {
            EXPECT_EQ(icon->RecordBytes(), red());
            EXPECT_FALSE(icon->DrawingError());
            EXPECT_EQ(drawing(*icon), drawing(alone));
        }
        EXPECT_EQ(other.RecordBytes(), green());
        EXPECT_NE(drawing(other), drawing(alone));
    }
    // Once no graphic holds them, neither are they held here.
    EXPECT_EQ(pool.Size(), 0u);
    EXPECT_EQ(pool.Load(red()).RecordBytes(), red());

    // A sweep lets go of what no graphic holds and keeps sharing the rest.
    const IconGraphic kept = pool.Load(green());
    pool.Load(red());
    pool.Sweep();
    EXPECT_EQ(pool.Size(), 1u);
    const IconGraphic again = pool.Load(green());
    EXPECT_EQ(pool.Size(), 1u) << "shared with the graphic kept";
    EXPECT_EQ(again.RecordBytes(), green());
    EXPECT_EQ(pool.Load(red()).RecordBytes(), red());
}

// Each icon of a record that cannot be drawn says why, as one loaded on its
// own does; records that do not load throw what LoadRecord throws.
TEST(RecordPool, RecordsThatDoNotDrawOrLoadAreNotShared)
{
    RecordPool pool;
    const IconGraphic first = pool.Load(damaged());
    const IconGraphic second = pool.Load(damaged());
    EXPECT_EQ(pool.Size(), 0u);
    EXPECT_TRUE(first.DrawingError());
    EXPECT_TRUE(first.TakeDecodeError());
    EXPECT_TRUE(second.TakeDecodeError());
    EXPECT_EQ(second.RecordBytes(), damaged());

    QByteArray notAnIcon = red();
    notAnIcon[2] = 5;
    EXPECT_THROW(pool.Load(notAnIcon), EInvalidGraphic);
    EXPECT_THROW(pool.Load(QByteArray("\0\0", 2)), EReadError);
    EXPECT_EQ(pool.Size(), 0u);
}

// Threads reading collections into one pool (the window's runs on both
// panels) each get their records whole.
TEST(RecordPool, ThreadsLoadingTheSameRecordsEachGetTheirOwnBytes)
{
    RecordPool pool;
    std::vector<QByteArray> records;
    for (int i = 0; i < 64; ++i)
        records.push_back(fixtures::SolidRecord(qRgb(i * 4, 255 - i * 4, 90), i % 2 == 0));
    constexpr int kThreads = 4;
    std::vector<std::vector<IconGraphic>> loaded(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const QByteArray &record : records)
                    loaded[std::size_t(t)].push_back(pool.Load(record));
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(pool.Size(), records.size());
    for (const std::vector<IconGraphic> &icons : loaded)
        for (std::size_t i = 0; i < icons.size(); ++i)
            ASSERT_EQ(icons[i].RecordBytes(), records[i % records.size()]);
}

// A collection read through a pool, as the window reads one, gives every
// record in its place, and writes back byte for byte.
TEST(RecordPool, CollectionReadThroughAPoolSavesByteForByte)
{
    const QByteArray file = fixtures::CollectionFile({red(), green(), red(), damaged(), red()});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("repeats.ics"));
    ASSERT_TRUE(fixtures::WriteFile(path, file));

    RecordPool pool;
    std::vector<IconGraphic> icons;
    std::vector<int> places;
    ForEachIconOfCollectionFile(
        path,
        [&](const IconGraphic &icon, const IconPlace &place) {
            icons.push_back(icon);
            places.push_back(place.record);
        },
        &pool);
    EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pool.Size(), 2u);
    EXPECT_TRUE(icons[3].DrawingError());

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    WriteCollection(saved, icons);
    EXPECT_EQ(saved.data(), file);
}
