#pragma once
// Runs of reading icons into the workspace's panels, at most one on each:
// extraction and collections are read on a thread of their own (IconRun), and
// what has come is placed here in batches of at most 15 ms, so that the
// window goes on repainting, scrolling and answering between them. Commands
// from outside that would change a busy panel wait for its run and follow it
// in order. The panels stop adding at the limits that fit the machine.
//
// The run's command begins its step of the history (Workspace::BeginChange);
// the run's end closes it, after the command's own `finish`.

#include "app/model/IconRun.h"
#include "app/model/IconStore.h"
#include "app/model/PanelModel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class Workspace;

class PanelRuns : public QObject {
    Q_OBJECT
public:
    // Called once the run's last icon is placed, with the end of the run and
    // how many icons it placed. What it throws leaves after the run's step
    // of the history is closed; commands that wait are best made not to
    // throw, as one that does leaves the rest waiting.
    using Finish = std::function<void(const IconRun::Taken &end, int placed)>;

    PanelRuns(Workspace &work, IconLimits limits, QObject *parent = nullptr);
    // Stops every run and waits for its thread.
    ~PanelRuns() override;

    bool Running() const { return Running(PanelKind::Extracted) || Running(PanelKind::Library); }
    bool Running(PanelKind kind) const { return m_runs[index(kind)].reading != nullptr; }

    void Start(PanelKind kind, RunKind runKind, const QStringList &paths, Finish finish);
    // Runs `command` now when the panel is idle, or once its run has ended.
    void WhenIdle(PanelKind kind, std::function<void()> command);
    // Asks every run to end at its next icon; what they found is kept.
    void Stop();
    // Ends every run and forgets the commands waiting: for the end of the
    // window. Each run's thread is waited for.
    void EndAll();
    // Waits, answering events, until no run goes on: for tests, benchmarks
    // and the end of the program.
    void WaitForRuns();

    // The run the hint line shows (the extracted panel's first), how far it
    // has come, and what it reads.
    struct Shown {
        RunKind kind;
        RunProgress progress;
    };
    std::optional<Shown> ShownRun() const;

    const IconLimits &Limits() const { return m_limits; }
    void SetLimits(IconLimits limits) { m_limits = limits; }

    // Icons placed that cannot be drawn, counted since the last call, and
    // the first of them; the count is then 0 again.
    int TakeUndrawable(std::optional<UndrawableIcon> &first);

signals:
    // A run started, came further, or ended.
    void ProgressChanged();
    // The panels reached the icons the machine allows: the run stopped and
    // the icons after it were dropped. Told before the run's `finish`.
    void LimitReached();
    // The user stopped a run: what it had read and how many icons it kept.
    // Told before the run's `finish`.
    void Stopped(RunKind kind, const RunProgress &progress, int placed);

private:
    struct Run {
        std::unique_ptr<IconRun> reading;
        Finish finish;
        int placed = 0;
        bool limitReached = false;
        RunProgress progress;
        // A take of what has come is due; when the last one was.
        bool takeScheduled = false;
        QElapsedTimer sinceLastTake;
        std::deque<std::function<void()>> waiting;
    };
    static int index(PanelKind kind) { return kind == PanelKind::Extracted ? 0 : 1; }
    static PanelKind kindOf(int i) { return i == 0 ? PanelKind::Extracted : PanelKind::Library; }
    // Places what the run has brought since the last call, at most about
    // sixty times a second so that a fast run does not drown the window in
    // small batches.
    void scheduleTake(int panel, bool atOnce = false);
    void take(int panel);
    // Closes the ended run's step of the history and runs the commands that
    // waited for it.
    void ended(int panel);

    Workspace &m_work;
    IconLimits m_limits;
    Run m_runs[2];
    int m_undrawable = 0;
    std::optional<UndrawableIcon> m_firstUndrawable;
};
