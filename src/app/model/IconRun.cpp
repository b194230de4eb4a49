/*
 * Reads icons on a worker thread and hands them to the owner through a queue guarded by m_mutex.
 * The worker queues each icon with push, which waits while the queue is full; Take removes a batch
 * and makes room again. One wake call covers all news until the next Take. The worker gathers its
 * outcome in locals and publishes it together with m_done, and Take passes it on once the queue is
 * empty as well.
 */
#include "app/model/IconRun.h"

#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "platform/Paths.h"

#include <utility>

namespace {

// Thrown through the engine's frames to end a run that was asked to stop.
struct RunStopped {};

} // namespace

IconRun::IconRun(RunKind kind, QStringList paths, std::function<void()> wake, std::shared_ptr<RecordPool> records)
    : m_kind(kind), m_wake(std::move(wake)), m_records(std::move(records))
{
    m_thread = std::thread([this, paths = std::move(paths)] { work(paths); });
}

IconRun::~IconRun()
{
    // Must come before the join: a worker waiting in push for room would otherwise never end.
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void IconRun::Stop()
{
    // Setting the flag under the lock keeps push from missing the notification between its test
    // and its sleep.
    std::lock_guard lock(m_mutex);
    m_stopAsked = true;
    m_room.notify_all();
}

void IconRun::work(QStringList paths)
{
    std::exception_ptr error;
    QString current; // the file being read
    int passedOver = 0;
    std::optional<UndrawableIcon> firstPassedOver;
    FileKind fileKind = FileKind::Special;
    // A record's icon comes with where it lies when it cannot be drawn.
    const auto recordIcon = [&](const IconGraphic &icon, const IconPlace &place) {
        IconSource source;
        source.collection = current;
        source.record = place.record;
        RunIcon taken{icon, source, std::nullopt};
        if (auto why = icon.DrawingError())
            taken.undrawable = UndrawableIcon{current, place.record, place.records, why->fault, why->describe()};
        return taken;
    };
    try {
        if (m_kind == RunKind::Collection) {
            // An empty list gives an empty path here instead of an access out of range.
            current = paths.value(0);
            setProgress({1, 1, ExtractFileName(current), 0});
            // A file that gives an icon is a collection, also when the run
            // is stopped before its end.
            fileKind = ForEachIconOfCollectionFile(
                current,
                [&](const IconGraphic &icon, const IconPlace &place) {
                    // Set here as well because a stop leaves by exception, and the returned kind
                    // is then never assigned.
                    fileKind = FileKind::Collection;
                    push(recordIcon(icon, place));
                },
                m_records.get());
        } else {
            // One engine for the whole run: a file is parsed once however
            // many of its icons are asked for.
            IconExtractor extractor;
            for (qsizetype i = 0; i < paths.size(); ++i) {
                {
                    // push tests for a stop too, but a file that yields no icon never gets there.
                    std::unique_lock lock(m_mutex);
                    if (m_stopAsked)
                        throw RunStopped();
                }
                current = paths[i];
                setProgress({int(i + 1), int(paths.size()), ExtractFileName(current), -1});
                // Size and time are noted before the file is read, so a change made during the
                // reading shows up later as a changed file.
                const IconSource file = IconSource::Of(current, -1);
                // The names of the file's icons, for the find and the icon's
                // description; the extractor has the file parsed already.
                std::shared_ptr<const IconSet> names;
                ForEachIconOfFileAt(
                    extractor, current,
                    [&](const IconGraphic &icon, const IconPlace &place) {
                        IconSource source = file;
                        source.index = place.index;
                        // Fetched at the first icon that has an index and kept for the rest of the
                        // file. A negative index marks a collection's record, which goes through
                        // recordIcon instead.
                        if (place.index >= 0 && !names)
                            names = extractor.Icons(current);
                        if (names && place.index >= 0 && std::size_t(place.index) < names->icons.size())
                            source.resource = names->icons[std::size_t(place.index)].name;
                        push(place.index >= 0 ? RunIcon{icon, source, std::nullopt} : recordIcon(icon, place));
                    },
                    [&](int index, Fault fault, const QString &reason) {
                        if (passedOver++ == 0)
                            firstPassedOver = UndrawableIcon{current, index, 0, fault, reason};
                    },
                    [&](std::exception_ptr why) {
                        std::lock_guard lock(m_mutex);
                        if (m_unreadable++ == 0) {
                            m_firstUnreadable = why;
                            m_firstUnreadableFile = current;
                        }
                    },
                    m_records.get());
            }
        }
    } catch (const RunStopped &) {
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it is carried to
        // the owner through Take.
        error = std::current_exception();
    }
    // One lock covers the outcome and m_done, so a Take that sees the run done sees all of it.
    std::unique_lock lock(m_mutex);
    m_error = error;
    m_errorFile = error ? current : QString();
    m_passedOver = passedOver;
    m_firstPassedOver = std::move(firstPassedOver);
    m_fileKind = fileKind;
    m_done = true;
    wakeLocked(lock);
}

void IconRun::push(RunIcon icon)
{
    std::unique_lock lock(m_mutex);
    // A stop also ends the wait, and the icon in hand is then dropped. With 8192 waiting, a Take
    // of 1000 leaves 7192 and the worker goes on.
    m_room.wait(lock, [&] { return m_stopAsked || m_waiting.size() < kMostWaiting; });
    if (m_stopAsked)
        throw RunStopped();
    m_waiting.push_back(std::move(icon));
    ++m_progress.icons;
    wakeLocked(lock);
}

void IconRun::setProgress(const RunProgress &progress)
{
    std::unique_lock lock(m_mutex);
    // The running count belongs to push, so whatever count the caller passes is ignored.
    const int icons = m_progress.icons;
    m_progress = progress;
    m_progress.icons = icons;
    wakeLocked(lock);
}

void IconRun::wakeLocked(std::unique_lock<std::mutex> &lock)
{
    if (m_wakePending)
        return;
    // Set before unlocking: a Take that runs during the call clears it, and the next news wakes
    // the owner again.
    m_wakePending = true;
    // The callback runs unlocked, so it can't block on this mutex; the caller gets the lock back
    // held.
    lock.unlock();
    if (m_wake)
        m_wake();
    lock.lock();
}

IconRun::Taken IconRun::Take(std::size_t most)
{
    Taken taken;
    std::lock_guard lock(m_mutex);
    // Cleared even when icons stay behind. They cause no wake of their own, so the owner has to
    // keep taking until finished is set.
    m_wakePending = false;
    const std::size_t count = std::min(most, m_waiting.size());
    taken.icons.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        taken.icons.push_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
    if (count)
        m_room.notify_all();
    taken.progress = m_progress;
    // With the worker done and 1500 waiting, Take(1000) gives false and the next one, with the
    // last 500, true.
    taken.finished = m_done && m_waiting.empty();
    taken.stopped = m_stopAsked;
    taken.fileKind = m_fileKind;
    if (taken.finished) {
        taken.error = m_error;
        taken.errorFile = m_errorFile;
        taken.passedOver = m_passedOver;
        taken.firstPassedOver = m_firstPassedOver;
        taken.unreadable = m_unreadable;
        taken.firstUnreadable = m_firstUnreadable;
        taken.firstUnreadableFile = m_firstUnreadableFile;
    }
    return taken;
}
