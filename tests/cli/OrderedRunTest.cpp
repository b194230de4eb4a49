// The tool's work on many threads hands its output on exactly as one thread
// would: in the order of the files and of the parts they split into, up to
// the first failure, whichever thread finishes first.

#include "cli/OrderedRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using cli::OrderedRun;
using cli::Sink;
using cli::WorkUnit;

// A piece: which file, part and piece of that part it is.
using Piece = std::tuple<std::size_t, int, int>;

struct Case {
    const char *name;
    int jobs;
    std::size_t files;
    std::map<std::size_t, int> splits; // files done in more than one part
    int piecesPerPart;
    std::optional<Piece> workFailsAfter; // the work of that part throws once it put that piece
    std::optional<std::size_t> takeFailsAt; // the taker throws at the piece of that number
    std::size_t pieceBytes = 4096;          // each reserved before it is made
};

struct NoState {};

// What one thread gives: every piece in order, up to the first failure.
std::vector<Piece> InOrder(const Case &test)
{
    std::vector<Piece> pieces;
    for (std::size_t file = 0; file < test.files; ++file) {
        const auto split = test.splits.find(file);
        const int parts = split == test.splits.end() ? 1 : split->second;
        for (int part = 0; part < parts; ++part)
            for (int piece = 0; piece < test.piecesPerPart; ++piece) {
                if (test.takeFailsAt && pieces.size() == *test.takeFailsAt)
                    return pieces;
                pieces.emplace_back(file, part, piece);
                if (test.workFailsAfter == Piece(file, part, piece))
                    return pieces;
            }
    }
    return pieces;
}

TEST(OrderedRun, HandsOnPiecesInTheOrderOfFilesAndPartsUpToTheFirstFailure)
{
    const Case cases[] = {
        {"one job", 1, 6, {}, 3, {}, {}},
        {"one job, files split", 1, 5, {{1, 3}, {4, 2}}, 2, {}, {}},
        {"four jobs", 4, 40, {}, 3, {}, {}},
        {"four jobs, files split", 4, 12, {{0, 5}, {3, 2}, {11, 4}}, 4, {}, {}},
        {"more jobs than files", 8, 3, {{2, 3}}, 2, {}, {}},
        {"no files", 4, 0, {}, 3, {}, {}},
        {"many pieces to a part (the queues fill)", 2, 4, {{1, 2}}, 5000, {}, {}},
        {"one job, work fails", 1, 6, {}, 3, Piece{2, 0, 1}, {}},
        {"four jobs, work fails in a later part", 4, 10, {{3, 3}}, 2, Piece{3, 2, 0}, {}},
        {"four jobs, taker fails", 4, 30, {{5, 2}}, 3, {}, 17},
        {"one job, taker fails", 1, 5, {}, 2, {}, 3},
        {"sixteen jobs, large pieces", 16, 40, {{7, 3}}, 3, {}, {}, 3u << 20},
        {"pieces larger than the bound", 4, 6, {}, 2, {}, {}, cli::kQueuedBytes * 2},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Piece> taken;
        // Bytes of pieces made and not yet taken, and the most there were.
        std::atomic<std::size_t> held = 0;
        std::atomic<std::size_t> mostHeld = 0;
        const auto work = [&](NoState &, const WorkUnit &unit, Sink<Piece> &sink) {
            if (unit.part == 0) {
                const auto split = test.splits.find(unit.file);
                if (split != test.splits.end())
                    sink.split(split->second, std::make_shared<const std::size_t>(unit.file));
            } else {
                // What the first part handed on reaches every later one.
                const auto shared = std::static_pointer_cast<const std::size_t>(unit.shared);
                EXPECT_TRUE(shared && *shared == unit.file);
            }
            // The earlier files take longest, so that later ones finish first.
            std::this_thread::sleep_for(std::chrono::microseconds(unit.file < 3 ? 2000 : 50));
            for (int piece = 0; piece < test.piecesPerPart; ++piece) {
                sink.reserve(test.pieceBytes);
                const std::size_t now = held += test.pieceBytes;
                for (std::size_t most = mostHeld; now > most && !mostHeld.compare_exchange_weak(most, now);) {
                }
                sink.put(Piece(unit.file, unit.part, piece), test.pieceBytes);
                if (test.workFailsAfter == Piece(unit.file, unit.part, piece))
                    throw std::runtime_error("work failed");
            }
        };
        const auto take = [&](const WorkUnit &unit, Piece &&piece) {
            EXPECT_EQ(unit.file, std::get<0>(piece));
            EXPECT_EQ(unit.part, std::get<1>(piece));
            held -= test.pieceBytes;
            if (test.takeFailsAt && taken.size() == *test.takeFailsAt)
                throw std::logic_error("take failed");
            taken.push_back(piece);
        };
        OrderedRun<Piece, NoState> run(test.files, test.jobs, work, take);
        if (test.workFailsAfter) {
            EXPECT_THROW(run.Run(), std::runtime_error);
        } else if (test.takeFailsAt) {
            EXPECT_THROW(run.Run(), std::logic_error);
        } else {
            run.Run();
        }
        EXPECT_EQ(taken, InOrder(test));
        // The bytes held stay within a bound that does not grow with the
        // number of jobs: all queues and the part being taken beyond them,
        // and once more what the taker took at once (a part may have queued
        // up to the whole bound before its turn), one piece beyond each.
        const std::size_t bound = 2 * std::max(cli::kQueuedBytes, test.pieceBytes) + cli::kHeadQueuedBytes
                                  + 2 * test.pieceBytes;
        EXPECT_LE(mostHeld.load(), bound);
    }
}

// The last file, or the only one, once split, is worked on by every job: a worker
// with no file left to start still waits for a first part that may split.
// Work units 1 and 2 each wait for the other to have started, which only two
// threads at once can do; the wait is capped so that a fault fails the test
// rather than hanging it.
TEST(OrderedRun, PartsOfTheOnlyFileRunOnSeveralJobs)
{
    std::mutex mutex;
    std::condition_variable started;
    int partsStarted = 0;
    bool bothRan = true;
    const auto work = [&](NoState &, const WorkUnit &unit, Sink<Piece> &sink) {
        if (unit.part == 0) {
            // As a real first part reads its file before it splits it: the
            // other worker has looked for work by then (the test passes
            // whether or not it has; it only finds the fault when it has).
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sink.split(3);
        } else {
            std::unique_lock lock(mutex);
            ++partsStarted;
            started.notify_all();
            if (!started.wait_for(lock, std::chrono::seconds(60), [&] { return partsStarted >= 2; }))
                bothRan = false;
        }
        sink.put(Piece(unit.file, unit.part, 0));
    };
    std::vector<Piece> taken;
    OrderedRun<Piece, NoState> run(1, 2, work, [&](const WorkUnit &, Piece &&piece) { taken.push_back(piece); });
    run.Run();
    EXPECT_TRUE(bothRan);
    EXPECT_EQ(taken, (std::vector<Piece>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}));
}

} // namespace
