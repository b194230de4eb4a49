// Runs of reading icons: extraction and collections are read on a thread of
// their own, and the window places what has come in batches, so that it goes
// on repainting, scrolling and answering. The hint line shows how far a run
// has come; Escape or the stop button ends it and keeps what was found.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "messages/MessageBoxes.h"
#include "platform/qt/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace {

// Icons taken from a run at a time, and the longest the window spends
// placing them before it lets other events in.
constexpr std::size_t kIconsPerTake = 512;
constexpr qint64 kPlacingSliceMs = 15;
constexpr qint64 kTakeIntervalMs = 16;

const char *const BusyText = QT_TRANSLATE_NOOP(
    "MainWindow", "Icons are still being read into this panel. Wait until they are all in, or press Esc to stop.");

} // namespace

bool MainWindow::Running() const
{
    return ExtractedPanel.Running || LibraryPanel.Running;
}

void MainWindow::StopRuns()
{
    for (IconPanel *panel : {&ExtractedPanel, &LibraryPanel})
        if (panel->Running)
            panel->Running->reading->Stop();
}

void MainWindow::WaitForRuns()
{
    while (Running())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool MainWindow::refuseWhileRunning(IconPanel &panel)
{
    if (!panel.Running)
        return false;
    Messages->ShowMsg(MessageKind::Information, tr(BusyText));
    return true;
}

void MainWindow::whenIdle(IconPanel &panel, std::function<void()> command)
{
    if (panel.Running)
        panel.Waiting.push_back(std::move(command));
    else
        command();
}

void MainWindow::startRun(IconPanel &panel, RunKind kind, const QStringList &paths,
                      std::function<void(const IconRun::Taken &end, int placed)> finish)
{
    // The command began its step of the history (Work.BeginChange); the run
    // ends it.
    auto run = std::make_unique<PanelRun>();
    run->finish = std::move(finish);
    IconPanel *state = &panel;
    // The run's thread only posts; the icons are placed here, in order. The
    // window outlives every run: runs are stopped and joined when it goes.
    run->reading = std::make_unique<IconRun>(kind, paths, [this, state] {
        QMetaObject::invokeMethod(this, CatchingExceptions([this, state] { scheduleTake(*state); }),
                                  Qt::QueuedConnection);
    });
    panel.Running = std::move(run);
    showProgress();
}

void MainWindow::scheduleTake(IconPanel &panel, bool atOnce)
{
    if (!panel.Running || panel.Running->takeScheduled)
        return;
    PanelRun &run = *panel.Running;
    run.takeScheduled = true;
    const qint64 sinceLast = run.sinceLastTake.isValid() ? run.sinceLastTake.elapsed() : kTakeIntervalMs;
    const int delay = atOnce ? 0 : int(std::max<qint64>(0, kTakeIntervalMs - sinceLast));
    QTimer::singleShot(delay, this, CatchingExceptions([this, state = &panel] { takeFromRun(*state); }));
}

void MainWindow::takeFromRun(IconPanel &panel)
{
    if (!panel.Running)
        return;
    PanelRun &run = *panel.Running;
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
            if (!run.limitReached && !Icons.Fits(Limits, cost))
                Work.DropHistory();
            if (!run.limitReached && !Icons.Fits(Limits, cost)) {
                run.limitReached = true;
                run.reading->Stop();
            }
            if (run.limitReached)
                continue;
            Work.Place(panel.Model.Kind(), icon.icon, icon.source);
            ++run.placed;
            if (icon.undrawable)
                noteUndrawableIcon(*icon.undrawable);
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
        Work.ShowCount(panel.Model.Kind());
    if (!taken.finished) {
        showProgress();
        return;
    }

    // The run has ended: its command says what it has to say, and commands
    // that waited for it come next.
    const std::unique_ptr<PanelRun> ended = std::move(panel.Running);
    showProgress();
    if (taken.stopped && !ended->limitReached)
        showStoppedRun(*ended);
    if (ended->limitReached)
        Messages->ShowMsg(MessageKind::Exclamation,
                          tr("The panels hold as many icons as this machine allows (%L1 icons "
                             "or %L2 MB). The icons after them were not added.")
                              .arg(Limits.maxIcons)
                              .arg(Limits.maxBytes >> 20));
    CatchingExceptions([&] { ended->finish(taken, ended->placed); })();
    Work.EndChange();
    while (!panel.Running && !panel.Waiting.empty()) {
        std::function<void()> next = std::move(panel.Waiting.front());
        panel.Waiting.pop_front();
        CatchingExceptions(next)();
    }
}

void MainWindow::showProgress()
{
    const PanelRun *run = ExtractedPanel.Running ? ExtractedPanel.Running.get() : LibraryPanel.Running.get();
    if (!run) {
        ProgressText->hide();
        StopButton->hide();
        HintText->show();
        return;
    }
    const RunProgress &progress = run->progress;
    QString text;
    if (progress.files == 0)
        text = tr("Reading icons ...");
    else if (run->reading->Kind() == RunKind::Collection)
        text = tr("%1: %2 icons").arg(progress.name, QLocale().toString(progress.icons));
    else
        text = tr("file %L1 of %L2: %3").arg(progress.file).arg(progress.files).arg(progress.name);
    ProgressText->setText(text);
    HintText->hide();
    ProgressText->show();
    StopButton->show();
}

void MainWindow::showStoppedRun(const PanelRun &run)
{
    const RunProgress &progress = run.progress;
    if (run.reading->Kind() == RunKind::Collection)
        showOnHintLine(tr("Stopped reading %1: %Ln icons kept", nullptr, run.placed).arg(progress.name));
    else
        showOnHintLine(tr("Stopped after file %L1 of %L2: %Ln icons kept", nullptr, run.placed)
                           .arg(progress.file)
                           .arg(progress.files));
}
