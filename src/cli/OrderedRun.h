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
// split depends only on the file, never on the number of jobs. The first
// part hands the others what they share (the file opened and parsed), so
// that a file is read once however many threads take its parts.
//
// A worker hands what it makes of a part to a Sink as pieces; the calling
// thread takes the pieces of the first unfinished part as they come, then
// those of the next part, and so on. Memory stays bounded: at most
// kUnitsAheadPerJob parts per job are started or waiting ahead of the one
// being taken, and the bytes held for pieces by all workers, queued or still
// being made, stay within kQueuedBytes. A large piece is reserved
// (Sink::reserve) before it is made, so that a worker never holds a finished
// piece the run has no room for: the bound does not grow with the number of
// jobs. The worker of the part being taken waits only for its own queue, and
// a worker that holds nothing may always make one piece, so the run always
// moves on.
//
// With one job everything happens on the calling thread, part after part.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

// Pieces queued for the part being taken, and held (queued, or reserved
// while being made) for all parts together.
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
    // What the first part handed to the others when it split the file (the
    // file opened and parsed, say), so that they need not do it again; it
    // goes when the file's last part is done.
    std::shared_ptr<const void> shared;
};

template <typename Piece>
class Sink {
public:
    virtual ~Sink() = default;
    // Hands on one piece weighing `bytes`; may wait until the run catches up.
    virtual void put(Piece piece, std::size_t bytes = 0) = 0;
    // Before making a piece of about `bytes`: waits until the run has room
    // for it, and holds that room until the next put().
    virtual void reserve(std::size_t bytes) = 0;
    // Called by the work of a file's first part, at most once: the file is
    // done in `parts` parts, this one the first; the others follow it, in
    // order, before the next file, each with `shared` in its WorkUnit.
    virtual void split(int parts, std::shared_ptr<const void> shared = {}) = 0;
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
//
//   OrderedRun<Piece, State> run(files.size(), jobs, work, take);
//   run.Run();
template <typename Piece, typename State>
class OrderedRun {
public:
    using Work = std::function<void(State &state, const WorkUnit &unit, Sink<Piece> &sink)>;
    using Take = std::function<void(const WorkUnit &unit, Piece &&piece)>;

    OrderedRun(std::size_t count, int jobs, Work work, Take take)
        : m_count(count), m_jobs(std::max(1, jobs)), m_ahead(kUnitsAheadPerJob * std::size_t(m_jobs)),
          m_work(std::move(work)), m_take(std::move(take))
    {
    }
    OrderedRun(const OrderedRun &) = delete;
    OrderedRun &operator=(const OrderedRun &) = delete;

    // Once only.
    void Run()
    {
        if (m_jobs == 1)
            runHere();
        else
            runOnThreads();
    }

private:
    struct Queued {
        Piece piece;
        std::size_t bytes;
    };
    // A part known to the run: started by a worker or waiting for one, and
    // the pieces it made that the taker has not taken yet.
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
    using UnitAt = typename Units::iterator;

    // With one job: every part on the calling thread, its pieces taken as
    // they are made.
    class DirectSink final : public Sink<Piece> {
    public:
        explicit DirectSink(const Take &take) : m_take(take) {}
        WorkUnit unit;
        void put(Piece piece, std::size_t) override { m_take(unit, std::move(piece)); }
        void reserve(std::size_t) override {}
        void split(int parts, std::shared_ptr<const void> shared) override
        {
            unit.parts = std::max(1, parts);
            unit.shared = std::move(shared);
        }

    private:
        const Take &m_take;
    };

    // A worker's sink: queues the pieces of the part it works on, waiting
    // while the queues are full.
    class QueueSink final : public Sink<Piece> {
    public:
        explicit QueueSink(OrderedRun &run) : m_run(run) {}
        UnitAt unit;

        bool isHead() const { return unit == m_run.m_units.begin(); }

        void put(Piece piece, std::size_t bytes) override
        {
            bytes = std::max(bytes, kPieceOverhead);
            std::unique_lock lock(m_run.m_mutex);
            // A reserved piece was counted before it was made; only the
            // queue of the part being taken may hold it back.
            const bool reserved = m_reserved >= bytes;
            m_run.m_held -= m_reserved;
            m_reserved = 0;
            const auto room = [&] {
                if (m_run.m_abandoned)
                    return true;
                if (isHead())
                    return unit->bytes < kHeadQueuedBytes;
                return reserved || m_run.m_held < kQueuedBytes;
            };
            if (!room()) {
                m_run.wakeTaker(); // what is queued is all the taker gets until it makes room
                m_run.waitAsWorker(lock, room);
            }
            if (m_run.m_abandoned)
                throw WorkAbandoned{};
            unit->pieces.push_back({std::move(piece), bytes});
            unit->bytes += bytes;
            m_run.m_held += bytes;
            if (isHead() && unit->pieces.size() >= kPiecesPerWake)
                m_run.wakeTaker();
        }

        void reserve(std::size_t bytes) override
        {
            std::unique_lock lock(m_run.m_mutex);
            const auto room = [&] {
                // With nothing held anywhere, even a piece larger than
                // the bound may be made.
                return m_run.m_abandoned || isHead() || m_run.m_held == 0 || m_run.m_held + bytes <= kQueuedBytes;
            };
            if (!room()) {
                m_run.wakeTaker();
                m_run.waitAsWorker(lock, room);
            }
            if (m_run.m_abandoned)
                throw WorkAbandoned{};
            m_reserved += bytes;
            m_run.m_held += bytes;
        }

        // The part ended: room it reserved and did not use is given back.
        // Called with the lock held.
        void release()
        {
            m_run.m_held -= m_reserved;
            m_reserved = 0;
            m_run.wakeWorkers();
        }

        void split(int parts, std::shared_ptr<const void> shared) override
        {
            std::lock_guard lock(m_run.m_mutex);
            if (m_run.m_abandoned)
                throw WorkAbandoned{};
            unit->id.parts = std::max(1, parts);
            const auto after = std::next(unit);
            for (int part = 1; part < parts; ++part)
                m_run.m_units.insert(after, Unit(WorkUnit{unit->id.file, part, parts, shared}));
            m_run.wakeWorkers();
        }

    private:
        OrderedRun &m_run;
        std::size_t m_reserved = 0; // room held for the piece being made
    };

    void runHere()
    {
        DirectSink direct(m_take);
        State state;
        for (std::size_t file = 0; file < m_count; ++file) {
            direct.unit = WorkUnit{file, 0, 1, {}};
            m_work(state, direct.unit, direct);
            for (int part = 1; part < direct.unit.parts; ++part) {
                direct.unit.part = part;
                m_work(state, direct.unit, direct);
            }
        }
    }

    void runOnThreads()
    {
        try {
            for (int i = 0; i < m_jobs; ++i)
                m_threads.emplace_back([this] { workerLoop(); });
            takeInOrder();
        } catch (...) {
            stopWorkers();
            throw;
        }
        stopWorkers();
    }

    // The taker: the pieces of the first unfinished part as they come, then
    // its failure if it failed, then the next part.
    void takeInOrder()
    {
        std::deque<Queued> taken;
        for (;;) {
            std::unique_lock lock(m_mutex);
            const auto ready = [&] {
                if (m_units.empty())
                    return m_nextFile >= m_count;
                const Unit &head = m_units.front();
                return !head.pieces.empty() || head.done;
            };
            if (!ready()) {
                m_takerWaiting = true;
                m_forTaker.wait(lock, ready);
                m_takerWaiting = false;
            }
            if (m_units.empty())
                return;
            Unit &head = m_units.front();
            const WorkUnit id = head.id;
            if (!head.pieces.empty()) {
                // Every piece there is, taken at once.
                taken.swap(head.pieces);
                m_held -= head.bytes;
                head.bytes = 0;
                wakeWorkers();
                lock.unlock();
                for (Queued &queued : taken)
                    m_take(id, std::move(queued.piece));
                taken.clear();
                continue;
            }
            const std::exception_ptr failure = head.failure;
            m_units.pop_front();
            wakeWorkers(); // a new head, and room for more parts
            lock.unlock();
            if (failure)
                std::rethrow_exception(failure);
        }
    }

    void workerLoop()
    {
        State state;
        QueueSink queue(*this);
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                std::optional<UnitAt> found;
                const auto ready = [&] {
                    if (m_abandoned || nothingLeft())
                        return true;
                    found = nextUnit();
                    return found.has_value();
                };
                if (!ready())
                    waitAsWorker(lock, ready);
                if (!found)
                    return;
                queue.unit = *found;
                queue.unit->started = true;
            }
            std::exception_ptr failure;
            try {
                m_work(state, queue.unit->id, queue);
            } catch (const WorkAbandoned &) {
                return; // nothing counts any more
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(m_mutex);
            queue.release();
            queue.unit->done = true;
            queue.unit->failure = failure;
            if (queue.isHead())
                wakeTaker();
        }
    }

    // The first part not yet started, adding the next file when none is
    // waiting and the run is not too far ahead; none when there is nothing
    // to start now. Called with the lock held.
    std::optional<UnitAt> nextUnit()
    {
        for (auto it = m_units.begin(); it != m_units.end(); ++it)
            if (!it->started)
                return it;
        if (m_nextFile < m_count && m_units.size() < m_ahead) {
            m_units.push_back(Unit(WorkUnit{m_nextFile++, 0, 1, {}}));
            return std::prev(m_units.end());
        }
        return std::nullopt;
    }

    // Nothing left to start, now or later: a file's first part that is
    // still running may yet split the file, and its other parts are work
    // for whichever thread is free, even when no file is left to add.
    bool nothingLeft() const
    {
        return m_nextFile >= m_count && std::all_of(m_units.begin(), m_units.end(), [](const Unit &u) {
                   return u.started && !(u.id.part == 0 && u.id.parts == 1 && !u.done);
               });
    }

    void stopWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_abandoned = true;
            m_forWorkers.notify_all();
        }
        for (std::thread &thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    // Threads sleep only when they must, and are woken only when what they
    // wait for may have come: the taker when the part it takes has a batch
    // of pieces or is done, workers when there is room or new work.
    void wakeTaker()
    {
        if (m_takerWaiting)
            m_forTaker.notify_one();
    }
    void wakeWorkers()
    {
        if (m_workersWaiting > 0)
            m_forWorkers.notify_all();
    }
    template <typename Ready>
    void waitAsWorker(std::unique_lock<std::mutex> &lock, const Ready &ready)
    {
        ++m_workersWaiting;
        m_forWorkers.wait(lock, ready);
        --m_workersWaiting;
    }

    const std::size_t m_count;
    const int m_jobs;
    const std::size_t m_ahead; // parts known ahead of the one being taken, at most
    const Work m_work;
    const Take m_take;

    std::mutex m_mutex;
    std::condition_variable m_forTaker;
    std::condition_variable m_forWorkers;
    bool m_takerWaiting = false;
    int m_workersWaiting = 0;
    Units m_units;              // the part being taken first, then those known after it
    std::size_t m_nextFile = 0; // the next file not yet among them
    std::size_t m_held = 0;     // bytes of all queued pieces and of the room reserved
    bool m_abandoned = false;
    std::vector<std::thread> m_threads;
};

template <typename Piece, typename State>
void RunInOrder(std::size_t count, int jobs, typename OrderedRun<Piece, State>::Work work,
                typename OrderedRun<Piece, State>::Take take)
{
    OrderedRun<Piece, State>(count, jobs, std::move(work), std::move(take)).Run();
}

} // namespace cli
