#include "app/model/PanelRuns.h"

#include "app/model/Workspace.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

// Icons taken from a run at a time, and the longest placing them takes
// before other events are let in.
constexpr std::size_t kIconsPerTake = 512;
constexpr qint64 kPlacingSliceMs = 15;
constexpr qint64 kTakeIntervalMs = 16;

} // namespace

PanelRuns::PanelRuns(Workspace &work, IconLimits limits, QObject *parent)
    : QObject(parent), m_work(work), m_limits(limits)
{
}

PanelRuns::~PanelRuns()
{
    EndAll();
}

void PanelRuns::Start(PanelKind kind, RunKind runKind, const QStringList &paths, Finish finish)
{
    Run &run = m_runs[index(kind)];
    run.finish = std::move(finish);
    run.placed = 0;
    run.limitReached = false;
    run.progress = RunProgress();
    run.takeScheduled = false;
    run.sinceLastTake.invalidate();
    // The run's thread only posts; the icons are placed here, in order. The
    // runs end and are joined before this object goes.
    const int panel = index(kind);
    run.reading = std::make_unique<IconRun>(
        runKind, paths,
        [this, panel] {
            QMetaObject::invokeMethod(this, [this, panel] { scheduleTake(panel); }, Qt::QueuedConnection);
        },
        m_work.Icons().Records());
    emit ProgressChanged();
}

void PanelRuns::WhenIdle(PanelKind kind, std::function<void()> command)
{
    Run &run = m_runs[index(kind)];
    if (run.reading)
        run.waiting.push_back(std::move(command));
    else
        command();
}

void PanelRuns::Stop()
{
    for (Run &run : m_runs)
        if (run.reading)
            run.reading->Stop();
}

void PanelRuns::EndAll()
{
    // Runs end first: their threads stop between two icons and are waited
    // for, and no command waiting for them runs any more.
    for (Run &run : m_runs) {
        run.waiting.clear();
        run.reading.reset();
        run.finish = nullptr;
    }
}

void PanelRuns::WaitForRuns()
{
    while (Running())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::optional<PanelRuns::Shown> PanelRuns::ShownRun() const
{
    for (const Run &run : m_runs)
        if (run.reading)
            return Shown{run.reading->Kind(), run.progress};
    return std::nullopt;
}

int PanelRuns::TakeUndrawable(std::optional<UndrawableIcon> &first)
{
    first = std::exchange(m_firstUndrawable, std::nullopt);
    return std::exchange(m_undrawable, 0);
}

void PanelRuns::scheduleTake(int panel, bool atOnce)
{
    Run &run = m_runs[panel];
    if (!run.reading || run.takeScheduled)
        return;
    run.takeScheduled = true;
    const qint64 sinceLast = run.sinceLastTake.isValid() ? run.sinceLastTake.elapsed() : kTakeIntervalMs;
    const int delay = atOnce ? 0 : int(std::max<qint64>(0, kTakeIntervalMs - sinceLast));
    QTimer::singleShot(delay, this, [this, panel] { take(panel); });
}

void PanelRuns::take(int panel)
{
    Run &run = m_runs[panel];
    if (!run.reading)
        return;
    const PanelKind kind = kindOf(panel);
    IconStore &icons = m_work.Icons();
    run.takeScheduled = false;
    run.sinceLastTake.start();
    const int placedBefore = run.placed;
    QElapsedTimer slice;
    slice.start();
    IconRun::Taken taken;
    for (;;) {
        taken = run.reading->Take(kIconsPerTake);
        run.progress = taken.progress;
        for (RunIcon &icon : taken.icons) {
            const std::uint64_t cost = IconStore::CostOf(icon.icon);
            // Icons kept only for undoing give way before the panels stop.
            if (!run.limitReached && !icons.Fits(m_limits, cost))
                m_work.DropHistory();
            if (!run.limitReached && !icons.Fits(m_limits, cost)) {
                run.limitReached = true;
                run.reading->Stop();
            }
            if (run.limitReached)
                continue;
            m_work.Place(kind, icon.icon, icon.source);
            ++run.placed;
            if (icon.undrawable && m_undrawable++ == 0)
                m_firstUndrawable = *icon.undrawable;
        }
        if (taken.finished || taken.icons.empty())
            break;
        if (slice.elapsed() >= kPlacingSliceMs) {
            // More is waiting: place it after the events that came meanwhile.
            scheduleTake(panel, true);
            break;
        }
    }
    if (run.placed != placedBefore)
        m_work.ShowCount(kind);
    if (!taken.finished) {
        emit ProgressChanged();
        return;
    }

    // The run has ended: its command says what it has to say, and commands
    // that waited for it come next. The step of the history closes even
    // when the command's end throws.
    const RunKind runKind = run.reading->Kind();
    run.reading.reset();
    const Finish finish = std::exchange(run.finish, nullptr);
    const int placed = run.placed;
    emit ProgressChanged();
    if (run.limitReached)
        emit LimitReached();
    else if (taken.stopped)
        emit Stopped(runKind, taken.progress, placed);
    if (finish) {
        try {
            finish(taken, placed);
        } catch (...) {
            ended(panel);
            throw;
        }
    }
    ended(panel);
}

void PanelRuns::ended(int panel)
{
    m_work.EndChange();
    Run &run = m_runs[panel];
    while (!run.reading && !run.waiting.empty()) {
        std::function<void()> next = std::move(run.waiting.front());
        run.waiting.pop_front();
        next();
    }
}
