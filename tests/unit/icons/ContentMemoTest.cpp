#include "icons/ContentMemo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

QByteArray key(int n)
{
    return QByteArray::number(n).repeated(4);
}

} // namespace

TEST(ContentMemo, KeepsACopyOfEachKeyAndForgetsTheLeastRecentlyUsed)
{
    ContentMemo<int> memo(2, 1000);
    EXPECT_FALSE(memo.find(key(1)));

    // A key of raw data is copied: changing the caller's bytes afterwards
    // changes nothing kept.
    char bytes[] = "1111";
    memo.add(QByteArray::fromRawData(bytes, 4), 1);
    bytes[0] = '9';
    EXPECT_EQ(memo.find(key(1)), 1);
    EXPECT_FALSE(memo.find(QByteArray::fromRawData(bytes, 4)));

    memo.add(key(2), 2);
    EXPECT_EQ(memo.find(key(1)), 1); // 1 is now the more recent
    memo.add(key(3), 3);
    EXPECT_EQ(memo.find(key(1)), 1);
    EXPECT_FALSE(memo.find(key(2)));
    EXPECT_EQ(memo.find(key(3)), 3);
    memo.add(key(3), 30); // a result already kept stays as it is
    EXPECT_EQ(memo.find(key(3)), 3);
}

TEST(ContentMemo, StaysWithinItsBytes)
{
    ContentMemo<int> memo(100, 20);
    memo.add(key(1), 1, 6); // 10 bytes with its key
    memo.add(key(2), 2, 6); // 20 bytes in all
    EXPECT_TRUE(memo.find(key(1)) && memo.find(key(2)));
    memo.add(key(3), 3, 1); // 25: the least recently used goes
    EXPECT_FALSE(memo.find(key(1)));
    EXPECT_EQ(memo.find(key(2)), 2);
    EXPECT_EQ(memo.find(key(3)), 3);
    memo.add(key(4), 4, 17); // larger than the whole memo: not kept, nothing lost
    EXPECT_FALSE(memo.find(key(4)));
    EXPECT_EQ(memo.find(key(2)), 2);
    EXPECT_EQ(memo.find(key(3)), 3);
}

// Threads adding and finding at once, with far more keys than places: each
// finds only the result of its own key.
TEST(ContentMemo, ThreadsFindOnlyTheirKeysResults)
{
    ContentMemo<int> memo(16, 1 << 20);
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const int n = (round * 7 + t) % 40;
                if (const auto found = memo.find(key(n)); found && *found != n)
                    ++wrong;
                memo.add(key(n), n);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}
