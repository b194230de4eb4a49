#include "fileicons/FileIconReader.h"

#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds cpuTimeOf(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return {};
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Workers let the interface thread go first whenever both want a processor,
// so that a worker busy with a crafted file never makes the window stutter;
// a worker whose file was given up yields to everything. On Linux the nice
// value belongs to each thread.
constexpr int kWorkerNice = 10;
constexpr int kStragglerNice = 19;

void setNice(pid_t thread, int nice)
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, id_t(thread), nice);
#else
    Q_UNUSED(thread);
    Q_UNUSED(nice);
#endif
}

bool directlyInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder) && path.indexOf(QLatin1Char('/'), folder.size()) < 0;
}

} // namespace

// One worker thread, as the reader and the thread both see it; the fields are
// read and written under the shared mutex.
struct FileIconReader::Worker {
    QString path; // the file being read; empty while it waits for one
    Clock::time_point started;
    std::chrono::nanoseconds cpuAtStart{};
    clockid_t cpuClock{};
    bool hasCpuClock = false;
    pid_t thread = 0;
    bool givenUp = false; // its file overran a budget: it ends after it
    bool finished = false;
};

struct FileIconReader::Shared {
    std::mutex mutex;
    std::condition_variable wake;  // workers: a file waits, or stop
    std::condition_variable ended; // the destructor: a worker finished
    std::deque<QString> waiting;   // the newest last
    QSet<QString> known;           // waiting, or read within budget
    std::vector<Answer> answers;
    FileIconReader *receiver = nullptr; // while the reader lives
    bool notified = false;              // an `arrived` is on its way
    bool stopping = false;

    // Under the mutex.
    void answer(Answer answer)
    {
        answers.push_back(std::move(answer));
        if (!notified && receiver) {
            notified = true;
            QMetaObject::invokeMethod(receiver, &FileIconReader::arrived, Qt::QueuedConnection);
        }
    }
};

void FileIconReader::runWorker(const std::shared_ptr<Shared> &shared, const std::shared_ptr<Worker> &me,
                               const std::function<Read()> &makeRead)
{
    const pid_t thread = gettid();
    setNice(thread, kWorkerNice);
    clockid_t cpuClock{};
    const bool hasCpuClock = pthread_getcpuclockid(pthread_self(), &cpuClock) == 0;
    {
        Read read;
        try {
            read = makeRead();
        } catch (...) {
            read = nullptr; // every file then has no icon of its own
        }
        std::unique_lock lock(shared->mutex);
        me->cpuClock = cpuClock;
        me->hasCpuClock = hasCpuClock;
        me->thread = thread;
        for (;;) {
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->waiting.empty(); });
            if (shared->stopping)
                break;
            const QString path = shared->waiting.back();
            shared->waiting.pop_back();
            me->path = path;
            me->started = Clock::now();
            me->cpuAtStart = hasCpuClock ? cpuTimeOf(cpuClock) : std::chrono::nanoseconds{};
            lock.unlock();

            Found found;
            try {
                if (read)
                    found = read(path);
            } catch (...) {
                found = {}; // a file that cannot be read has no icon of its own
            }

            lock.lock();
            me->path.clear();
            if (me->givenUp)
                break; // answered already; a fresh worker has its place
            shared->known.remove(path);
            shared->answer({path, Outcome::Read, std::move(found)});
        }
    } // the reader goes before the worker says it finished
    std::lock_guard lock(shared->mutex);
    me->finished = true;
    shared->ended.notify_all();
}

FileIconReader::FileIconReader(std::function<Read()> makeRead, Limits limits, QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_makeRead(std::move(makeRead)), m_limits(limits)
{
    m_limits.workers = std::max(1, m_limits.workers);
    m_limits.stragglers = std::max(0, m_limits.stragglers);
    m_limits.waiting = std::max(1, m_limits.waiting);
    m_shared->receiver = this;
    // A tenth of the shorter budget: a file is given up at most that late.
    const auto shorter = std::min(m_limits.time, m_limits.work);
    m_budgetTimer.setInterval(std::clamp(shorter / 10, std::chrono::milliseconds(5), std::chrono::milliseconds(100)));
    connect(&m_budgetTimer, &QTimer::timeout, this, &FileIconReader::checkBudgets);
}

FileIconReader::~FileIconReader()
{
    std::vector<bool> ended;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->receiver = nullptr;
        m_shared->waiting.clear();
        m_shared->wake.notify_all();
        const auto allEnded = [this] {
            return std::all_of(m_threads.begin(), m_threads.end(), [](const auto &entry) { return entry.first->finished; });
        };
        m_shared->ended.wait_for(lock, m_limits.stopWait, allEnded);
        for (const auto &entry : m_threads)
            ended.push_back(entry.first->finished);
    }
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        if (ended[i])
            m_threads[i].second.join();
        else
            m_threads[i].second.detach(); // it holds the shared state it needs
    }
}

void FileIconReader::request(const QString &path)
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->stopping || m_shared->known.contains(path))
            return;
        m_shared->known.insert(path);
        m_shared->waiting.push_back(path);
        if (m_shared->waiting.size() > std::size_t(m_limits.waiting)) {
            const QString oldest = m_shared->waiting.front();
            m_shared->waiting.pop_front();
            m_shared->known.remove(oldest);
            m_shared->answer({oldest, Outcome::Dropped, {}});
        }
    }
    // Workers take the files up once the caller has asked for all it draws
    // now, so that the newest first holds for a whole paint, not only for
    // what comes after its first row.
    if (!m_dispatching) {
        m_dispatching = true;
        QMetaObject::invokeMethod(this, &FileIconReader::dispatch, Qt::QueuedConnection);
    }
}

void FileIconReader::dispatch()
{
    m_dispatching = false;
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->waiting.empty())
            return;
        m_shared->wake.notify_all();
    }
    reap();
    startWorkers();
    if (!m_budgetTimer.isActive())
        m_budgetTimer.start();
}

QStringList FileIconReader::dropFolder(const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList dropped;
    std::lock_guard lock(m_shared->mutex);
    auto &waiting = m_shared->waiting;
    const auto kept = std::stable_partition(waiting.begin(), waiting.end(),
                                            [&](const QString &path) { return !directlyInside(path, prefix); });
    for (auto it = kept; it != waiting.end(); ++it) {
        m_shared->known.remove(*it);
        dropped.append(*it);
    }
    waiting.erase(kept, waiting.end());
    return dropped;
}

std::vector<FileIconReader::Answer> FileIconReader::take()
{
    std::vector<Answer> answers;
    std::lock_guard lock(m_shared->mutex);
    answers.swap(m_shared->answers);
    m_shared->notified = false;
    return answers;
}

bool FileIconReader::pending(const QString &path) const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->known.contains(path);
}

void FileIconReader::startWorkers()
{
    std::lock_guard lock(m_shared->mutex);
    int active = 0;
    int alive = 0;
    for (const auto &entry : m_threads) {
        if (entry.first->finished)
            continue;
        ++alive;
        if (!entry.first->givenUp)
            ++active;
    }
    // One worker for each waiting file, up to the bound; stragglers count
    // against their own bound only.
    const int wanted = std::min(m_limits.workers, active + int(m_shared->waiting.size()));
    while (active < wanted && alive < m_limits.workers + m_limits.stragglers) {
        auto worker = std::make_shared<Worker>();
        m_threads.emplace_back(worker, std::thread(runWorker, m_shared, worker, m_makeRead));
        ++active;
        ++alive;
    }
}

void FileIconReader::checkBudgets()
{
    bool busy = false;
    {
        std::lock_guard lock(m_shared->mutex);
        const Clock::time_point now = Clock::now();
        for (const auto &entry : m_threads) {
            Worker &worker = *entry.first;
            if (worker.path.isEmpty())
                continue;
            busy = true;
            if (worker.givenUp)
                continue;
            // The thread is inside its file, so its clock is still its own.
            const bool overTime = now - worker.started > m_limits.time;
            const bool overWork = worker.hasCpuClock && cpuTimeOf(worker.cpuClock) - worker.cpuAtStart > m_limits.work;
            if (!overTime && !overWork)
                continue;
            worker.givenUp = true;
            setNice(worker.thread, kStragglerNice);
            m_shared->known.remove(worker.path);
            m_shared->answer({worker.path, Outcome::TooSlow, {}});
        }
        busy = busy || !m_shared->waiting.empty();
    }
    reap();
    startWorkers();
    if (!busy)
        m_budgetTimer.stop();
}

void FileIconReader::reap()
{
    std::vector<std::thread> done;
    {
        std::lock_guard lock(m_shared->mutex);
        const auto finished = std::stable_partition(m_threads.begin(), m_threads.end(),
                                                    [](const auto &entry) { return !entry.first->finished; });
        for (auto it = finished; it != m_threads.end(); ++it)
            done.push_back(std::move(it->second));
        m_threads.erase(finished, m_threads.end());
    }
    for (std::thread &thread : done)
        thread.join(); // it only has its last steps to go
}
