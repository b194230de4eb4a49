#pragma once
// Files worked on by several threads, with their output handed on in the
// order of the files, so that what a run prints and writes is the same for
// any number of jobs.
//
// A fixed pool of threads takes the work in order, each thread with a State
// of its own (an IconExtractor, which is not shared between threads). The
// unit of work is a part of a file: a file is one part, unless the work of
// its first part splits it (Sink::split) because it holds many icons; its
// other parts are then taken by whichever threads are free, so that one
// large library does not leave the other processors idle. How a file is
// split depends only on the file, never on the number of jobs.
//
// A worker hands what it makes of a part to a Sink as pieces; the calling
// thread takes the pieces of the first unfinished part as they come, then
// those of the next part, and so on. Memory stays bounded: at most
// kUnitsAheadPerJob parts per job are started or waiting ahead of the one
// being taken, and a worker waits while the pieces queued by all workers
// weigh more than kQueuedBytes. The worker of the part being taken waits
// only for its own queue, so the run always moves on.
//
// With one job everything happens on the calling thread, part after part.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

// Pieces queued for the part being taken, and for all parts together.
inline constexpr std::size_t kHeadQueuedBytes = 4u << 20;
inline constexpr std::size_t kQueuedBytes = 16u << 20;
// Parts known ahead of the one being taken, per job.
inline constexpr std::size_t kUnitsAheadPerJob = 4;
// What a piece counts for at least, so that many tiny pieces are bounded too.
inline constexpr std::size_t kPieceOverhead = 64;
// Pieces of the part being taken that wake the taker when it waits: fewer
// wake-ups, while the worker goes on making the next.
inline constexpr std::size_t kPiecesPerWake = 16;

// One part of the work: part `part` of `parts` of file `file`. A file's
// first part does not know `parts` yet (it says 1) until it splits.
struct WorkUnit {
    std::size_t file = 0;
    int part = 0;
    int parts = 1;
};

template <typename Piece>
class Sink {
public:
    virtual ~Sink() = default;
    // Hands on one piece weighing `bytes`; may wait until the run catches up.
    virtual void put(Piece piece, std::size_t bytes = 0) = 0;
    // Called by the work of a file's first part, at most once: the file is
    // done in `parts` parts, this one the first; the others follow it, in
    // order, before the next file.
    virtual void split(int parts) = 0;
};

// Thrown out of the Sink when the run is being abandoned (the taking side
// failed): it ends the worker's part. Not a std::exception, so that the
// error handling of the work itself lets it through.
struct WorkAbandoned {};

// Runs `work` for files 0 .. count - 1 (and the parts they split into) on
// `jobs` threads and hands every piece to `take` on the calling thread with
// its part, in order. An exception from `take` abandons the run (the workers
// stop at their next piece) and travels on; one from `work` travels on once
// the part's earlier pieces have been taken.
template <typename Piece, typename State>
void RunInOrder(std::size_t count, int jobs,
                const std::function<void(State &state, const WorkUnit &unit, Sink<Piece> &sink)> &work,
                const std::function<void(const WorkUnit &unit, Piece &&piece)> &take)
{
    if (jobs <= 1) {
        struct Direct final : Sink<Piece> {
            const std::function<void(const WorkUnit &, Piece &&)> &take;
            WorkUnit unit;
            explicit Direct(const std::function<void(const WorkUnit &, Piece &&)> &t) : take(t) {}
            void put(Piece piece, std::size_t) override { take(unit, std::move(piece)); }
            void split(int parts) override { unit.parts = std::max(1, parts); }
        } direct(take);
        State state;
        for (std::size_t file = 0; file < count; ++file) {
            direct.unit = WorkUnit{file, 0, 1};
            work(state, direct.unit, direct);
            for (int part = 1; part < direct.unit.parts; ++part) {
                direct.unit.part = part;
                work(state, direct.unit, direct);
            }
        }
        return;
    }

    struct Queued {
        Piece piece;
        std::size_t bytes;
    };
    struct Unit {
        explicit Unit(const WorkUnit &unit) : id(unit) {}
        WorkUnit id;
        bool started = false;
        bool done = false;
        std::deque<Queued> pieces;
        std::size_t bytes = 0;
        std::exception_ptr failure;
    };
    using Units = std::list<Unit>;
    // Threads sleep only when they must, and are woken only when what they
    // wait for may have come: the taker when the part it takes has a batch
    // of pieces or is done, workers when there is room or new work.
    struct Shared {
        std::mutex mutex;
        std::condition_variable forTaker;
        std::condition_variable forWorkers;
        bool takerWaiting = false;
        int workersWaiting = 0;
        Units units;              // the part being taken first, then those known after it
        std::size_t nextFile = 0; // the next file not yet among them
        std::size_t queued = 0;   // bytes of all queued pieces
        bool abandoned = false;

        void wakeTaker()
        {
            if (takerWaiting)
                forTaker.notify_one();
        }
        void wakeWorkers()
        {
            if (workersWaiting > 0)
                forWorkers.notify_all();
        }
        void waitAsWorker(std::unique_lock<std::mutex> &lock, const std::function<bool()> &ready)
        {
            ++workersWaiting;
            forWorkers.wait(lock, ready);
            --workersWaiting;
        }
    } shared;
    const std::size_t ahead = kUnitsAheadPerJob * std::size_t(jobs);

    struct Queue final : Sink<Piece> {
        Shared &shared;
        typename Units::iterator unit;
        explicit Queue(Shared &s) : shared(s) {}

        bool isHead() const { return unit == shared.units.begin(); }

        void put(Piece piece, std::size_t bytes) override
        {
            bytes = std::max(bytes, kPieceOverhead);
            std::unique_lock lock(shared.mutex);
            const auto room = [&] {
                if (shared.abandoned)
                    return true;
                return isHead() ? unit->bytes < kHeadQueuedBytes : shared.queued < kQueuedBytes;
            };
            if (!room()) {
                shared.wakeTaker(); // what is queued is all the taker gets until it makes room
                shared.waitAsWorker(lock, room);
            }
            if (shared.abandoned)
                throw WorkAbandoned{};
            unit->pieces.push_back({std::move(piece), bytes});
            unit->bytes += bytes;
            shared.queued += bytes;
            if (isHead() && unit->pieces.size() >= kPiecesPerWake)
                shared.wakeTaker();
        }

        void split(int parts) override
        {
            std::lock_guard lock(shared.mutex);
            if (shared.abandoned)
                throw WorkAbandoned{};
            unit->id.parts = std::max(1, parts);
            const auto after = std::next(unit);
            for (int part = 1; part < parts; ++part)
                shared.units.insert(after, Unit(WorkUnit{unit->id.file, part, parts}));
            shared.wakeWorkers();
        }
    };

    // The first part not yet started, adding the next file when none is
    // waiting and the run is not too far ahead; none when there is nothing
    // to start now.
    const auto nextUnit = [&]() -> std::optional<typename Units::iterator> {
        for (auto it = shared.units.begin(); it != shared.units.end(); ++it)
            if (!it->started)
                return it;
        if (shared.nextFile < count && shared.units.size() < ahead) {
            shared.units.push_back(Unit(WorkUnit{shared.nextFile++, 0, 1}));
            return std::prev(shared.units.end());
        }
        return std::nullopt;
    };
    const auto nothingLeft = [&] {
        return shared.nextFile >= count
            && std::all_of(shared.units.begin(), shared.units.end(), [](const Unit &u) { return u.started; });
    };

    const auto worker = [&] {
        State state;
        Queue queue(shared);
        for (;;) {
            {
                std::unique_lock lock(shared.mutex);
                std::optional<typename Units::iterator> found;
                const auto ready = [&] {
                    if (shared.abandoned || nothingLeft())
                        return true;
                    found = nextUnit();
                    return found.has_value();
                };
                if (!ready())
                    shared.waitAsWorker(lock, ready);
                if (!found)
                    return;
                queue.unit = *found;
                queue.unit->started = true;
            }
            std::exception_ptr failure;
            try {
                work(state, queue.unit->id, queue);
            } catch (const WorkAbandoned &) {
                return;
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(shared.mutex);
            queue.unit->done = true;
            queue.unit->failure = failure;
            if (queue.isHead())
                shared.wakeTaker();
        }
    };

    std::vector<std::thread> threads;
    const auto stop = [&] {
        {
            std::lock_guard lock(shared.mutex);
            shared.abandoned = true;
            shared.forWorkers.notify_all();
        }
        for (std::thread &thread : threads)
            thread.join();
        threads.clear();
    };
    try {
        for (int i = 0; i < jobs; ++i)
            threads.emplace_back(worker);
        std::deque<Queued> taken;
        for (;;) {
            std::unique_lock lock(shared.mutex);
            const auto ready = [&] {
                if (shared.units.empty())
                    return shared.nextFile >= count;
                const Unit &head = shared.units.front();
                return !head.pieces.empty() || head.done;
            };
            if (!ready()) {
                shared.takerWaiting = true;
                shared.forTaker.wait(lock, ready);
                shared.takerWaiting = false;
            }
            if (shared.units.empty())
                break;
            Unit &head = shared.units.front();
            const WorkUnit id = head.id;
            if (!head.pieces.empty()) {
                // Every piece there is, taken at once.
                taken.swap(head.pieces);
                shared.queued -= head.bytes;
                head.bytes = 0;
                shared.wakeWorkers();
                lock.unlock();
                for (Queued &queued : taken)
                    take(id, std::move(queued.piece));
                taken.clear();
                continue;
            }
            const std::exception_ptr failure = head.failure;
            shared.units.pop_front();
            shared.wakeWorkers(); // a new head, and room for more parts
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
