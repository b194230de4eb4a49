#pragma once
// Files worked on by several threads, with their output handed on in the
// order of the files, so that what a run prints and writes is the same for
// any number of jobs.
//
// A fixed pool of threads takes the files in order, each thread with a
// State of its own (an IconExtractor, which is not shared between threads).
// A worker hands what it makes of a file to a Sink as pieces; the calling
// thread takes the pieces of the first unfinished file as they come, then
// those of the next file, and so on. Memory stays bounded: at most
// kFilesAhead files are started ahead of the one being taken, and a worker
// waits while the pieces queued by all workers weigh more than
// kQueuedBytes. The worker of the file being taken waits only for its own
// queue, so the run always moves on.
//
// With one job everything happens on the calling thread, file after file.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

// Pieces queued for the file being taken, and for all files together.
inline constexpr std::size_t kHeadQueuedBytes = 4u << 20;
inline constexpr std::size_t kQueuedBytes = 16u << 20;
// Files started ahead of the one being taken, per job.
inline constexpr std::size_t kFilesAheadPerJob = 4;
// What a piece counts for at least, so that many tiny pieces are bounded too.
inline constexpr std::size_t kPieceOverhead = 64;

template <typename Piece>
class Sink {
public:
    virtual ~Sink() = default;
    // Hands on one piece weighing `bytes`; may wait until the run catches up.
    virtual void put(Piece piece, std::size_t bytes = 0) = 0;
};

// Thrown out of Sink::put when the run is being abandoned (the taking side
// failed): it ends the worker's file. Not a std::exception, so that the
// error handling of the work itself lets it through.
struct WorkAbandoned {};

// Runs `work` for files 0 .. count - 1 on `jobs` threads and hands every
// piece to `take` on the calling thread with its file, in file order. An exception from
// `take` abandons the run (the workers stop at their next piece) and
// travels on; one from `work` travels on once the file's earlier pieces
// have been taken.
template <typename Piece, typename State>
void RunInOrder(std::size_t count, int jobs,
                const std::function<void(State &state, std::size_t file, Sink<Piece> &sink)> &work,
                const std::function<void(std::size_t file, Piece &&piece)> &take)
{
    if (jobs <= 1 || count <= 1) {
        struct Direct final : Sink<Piece> {
            const std::function<void(std::size_t, Piece &&)> &take;
            std::size_t file = 0;
            explicit Direct(const std::function<void(std::size_t, Piece &&)> &t) : take(t) {}
            void put(Piece piece, std::size_t) override { take(file, std::move(piece)); }
        } direct(take);
        State state;
        for (; direct.file < count; ++direct.file)
            work(state, direct.file, direct);
        return;
    }

    struct Queued {
        Piece piece;
        std::size_t bytes;
    };
    struct FileOutput {
        std::deque<Queued> pieces;
        std::size_t bytes = 0;
        bool done = false;
        std::exception_ptr failure;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<FileOutput> files; // head .. next - 1
        std::size_t head = 0;         // the file being taken
        std::size_t next = 0;         // the next file to start
        std::size_t queued = 0;       // bytes of all queued pieces
        bool abandoned = false;
    } shared;
    const std::size_t ahead = kFilesAheadPerJob * std::size_t(jobs);

    struct Queue final : Sink<Piece> {
        Shared &shared;
        std::size_t file = 0;
        explicit Queue(Shared &s) : shared(s) {}

        void put(Piece piece, std::size_t bytes) override
        {
            bytes = std::max(bytes, kPieceOverhead);
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&] {
                if (shared.abandoned)
                    return true;
                if (file == shared.head)
                    return shared.files.front().bytes < kHeadQueuedBytes;
                return shared.queued < kQueuedBytes;
            });
            if (shared.abandoned)
                throw WorkAbandoned{};
            FileOutput &output = shared.files[file - shared.head];
            output.pieces.push_back({std::move(piece), bytes});
            output.bytes += bytes;
            shared.queued += bytes;
            shared.changed.notify_all();
        }
    };

    const auto worker = [&] {
        State state;
        Queue queue(shared);
        for (;;) {
            {
                std::unique_lock lock(shared.mutex);
                shared.changed.wait(lock, [&] {
                    return shared.abandoned || shared.next >= count || shared.next < shared.head + ahead;
                });
                if (shared.abandoned || shared.next >= count)
                    return;
                queue.file = shared.next++;
                shared.files.emplace_back();
            }
            std::exception_ptr failure;
            try {
                work(state, queue.file, queue);
            } catch (const WorkAbandoned &) {
                return;
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(shared.mutex);
            FileOutput &output = shared.files[queue.file - shared.head];
            output.done = true;
            output.failure = failure;
            shared.changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    const auto stop = [&] {
        {
            std::lock_guard lock(shared.mutex);
            shared.abandoned = true;
            shared.changed.notify_all();
        }
        for (std::thread &thread : threads)
            thread.join();
        threads.clear();
    };
    try {
        for (int i = 0; i < jobs; ++i)
            threads.emplace_back(worker);
        while (shared.head < count) {
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&] {
                return !shared.files.empty() && (!shared.files.front().pieces.empty() || shared.files.front().done);
            });
            FileOutput &output = shared.files.front();
            if (!output.pieces.empty()) {
                Queued queued = std::move(output.pieces.front());
                output.pieces.pop_front();
                output.bytes -= queued.bytes;
                shared.queued -= queued.bytes;
                shared.changed.notify_all();
                lock.unlock();
                take(shared.head, std::move(queued.piece)); // only this thread moves the head
                continue;
            }
            const std::exception_ptr failure = output.failure;
            shared.files.pop_front();
            ++shared.head;
            shared.changed.notify_all();
            lock.unlock();
            if (failure)
                std::rethrow_exception(failure);
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

} // namespace cli
