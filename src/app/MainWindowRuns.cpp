// Runs of reading icons (PanelRuns) as the window shows them: the hint line
// shows how far a run has come, Escape or the stop button ends it and keeps
// what was found, and a command on a busy panel says why it cannot run.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"
#include "messages/MessageBoxes.h"
#include "platform/qt/Application.h"

#include <QLabel>
#include <QLocale>

namespace {

// Only marks the text for translators; tr() in refuseWhileRunning looks it up, so the context
// named here has to stay this class's name.
const char *const BusyText = QT_TRANSLATE_NOOP(
    "MainWindow", "Icons are still being read into this panel. Wait until they are all in, or press Esc to stop.");

} // namespace

void MainWindow::StopRuns()
{
    m_runs->Stop();
}

// True means the message has been shown and the caller must give up its command. The test is for
// this panel's kind alone, so a run in the other panel refuses nothing.
bool MainWindow::refuseWhileRunning(IconPanel &panel)
{
    if (!m_runs->Running(panel.Model.Kind()))
        return false;
    Messages->ShowMsg(MessageKind::Information, tr(BusyText));
    return true;
}

// The command may be called after this method and its caller have returned, so it has to own what
// it captures, as the queued DropIcons call does with its bytes.
void MainWindow::whenIdle(IconPanel &panel, std::function<void()> command)
{
    m_runs->WhenIdle(panel.Model.Kind(), CatchingExceptions(std::move(command)));
}

void MainWindow::startRun(IconPanel &panel, RunKind kind, const QStringList &paths,
                          std::function<void(const IconRun::Taken &end, int placed)> finish)
{
    m_runs->Start(panel.Model.Kind(), kind, paths, CatchingExceptions(std::move(finish)));
}

void MainWindow::bindRuns()
{
    connect(m_runs.get(), &PanelRuns::ProgressChanged, this, &MainWindow::showProgress);
    connect(m_runs.get(), &PanelRuns::Stopped, this, &MainWindow::showStoppedRun);
    connect(m_runs.get(), &PanelRuns::LimitReached, this, [this] {
        // The shift turns bytes into whole megabytes, rounding down: 268435456 >> 20 gives 256.
        const IconLimits &limits = m_runs->Limits();
        Messages->ShowMsg(MessageKind::Exclamation,
                          tr("The panels hold as many icons as this machine allows (%L1 icons "
                             "or %L2 MB). The icons after them were not added.")
                              .arg(limits.maxIcons)
                              .arg(limits.maxBytes >> 20));
    });
}

void MainWindow::showProgress()
{
    // The signal brings no values, so the state is asked for here; WindowClosing can thus call
    // this directly after EndAll.
    const std::optional<PanelRuns::Shown> run = m_runs->ShownRun();
    if (!run) {
        ProgressText->hide();
        StopButton->hide();
        HintText->show();
        return;
    }
    const RunProgress &progress = run->progress;
    QString text;
    // Tested before the kind: until the number of files is known, the last form would read "file 0
    // of 0".
    if (progress.files == 0)
        text = tr("Reading icons ...");
    else if (run->kind == RunKind::Collection)
        text = tr("%1: %2 icons").arg(progress.name, QLocale().toString(progress.icons));
    else
        text = tr("file %L1 of %L2: %3").arg(progress.file).arg(progress.files).arg(progress.name);
    ProgressText->setText(text);
    HintText->hide();
    ProgressText->show();
    StopButton->show();
}

void MainWindow::showStoppedRun(RunKind kind, const RunProgress &progress, int placed)
{
    // The text goes into HintText, which showProgress hides during a run and shows again once
    // there is none to show.
    if (kind == RunKind::Collection)
        showOnHintLine(tr("Stopped reading %1: %Ln icons kept", nullptr, placed).arg(progress.name));
    else
        showOnHintLine(tr("Stopped after file %L1 of %L2: %Ln icons kept", nullptr, placed)
                           .arg(progress.file)
                           .arg(progress.files));
}
