#pragma once
// A run of icon reading on a thread of its own: the icons of a list of files,
// extracted as "New collection" and "Add icons" extract them, or the icons of
// one collection file as "Open collection" and "Add collection" read it. The
// window takes what has come in batches, in order, and stays free to repaint,
// scroll and answer meanwhile.
//
//   IconRun run(RunKind::Extract, paths, [&] { post a call of take() to the window's thread });
//   ...
//   IconRun::Taken taken = run.Take(1000);  // on the window's thread
//   for (RunIcon &icon : taken.icons) place(icon);
//   if (taken.finished) { ... taken.error, taken.stopped ... }
//
// The thread reads ahead of the window by a bounded number of icons, so a
// window that is slow to take them holds the reading back instead of
// filling memory. Stopping ends the run at the next icon; destroying the run
// stops it and waits for its thread.

#include "app/model/IconStore.h"
#include "icons/FileKind.h"
#include "icons/IconGraphic.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

enum class RunKind {
    Extract,    // every icon of each file, collections by their records
    Collection, // the records of one collection file
};

// An icon that cannot be drawn: a collection's record that loads but does
// not decode, or an icon of a file that the engine passed over.
struct UndrawableIcon {
    QString file;     // its file's path
    int index = 0;    // the record's or the icon's, from 0
    int count = 0;    // the records of the collection; 0 for a file's icon
    Fault fault = Fault::Damaged;
    QString details;  // the engine's words
};

struct RunIcon {
    IconGraphic icon;
    IconSource source;
    // Nothing for an icon that draws.
    std::optional<UndrawableIcon> undrawable;
};

// How far the run has come: the file being read (from 1) of how many, its
// name, and the icons found so far.
struct RunProgress {
    int file = 0;
    int files = 0;
    QString name;
    int icons = 0;
};

class IconRun {
public:
    // Starts reading at once. `wake` is called from the run's thread when
    // something new waits to be taken and no earlier call is still
    // unanswered by a Take; it must only post work to the owner's thread.
    // Collections' records are loaded through `records` when it is given,
    // so that identical records share one graphic.
    IconRun(RunKind kind, QStringList paths, std::function<void()> wake,
            std::shared_ptr<RecordPool> records = nullptr);
    ~IconRun();
    IconRun(const IconRun &) = delete;
    IconRun &operator=(const IconRun &) = delete;

    RunKind Kind() const { return m_kind; }

    // Asks the run to end at the next icon or file; what it found so far can
    // still be taken.
    void Stop();

    struct Taken {
        std::vector<RunIcon> icons;
        RunProgress progress;
        bool finished = false;        // nothing more will come
        bool stopped = false;         // it ended early because it was asked to
        // Collection: what the file turned out to be (a file that gave an
        // icon is a collection, also when the run stopped before its end).
        FileKind fileKind = FileKind::Special;
        std::exception_ptr error;     // what ended it early, as the commands throw it
        QString errorFile;            // the path being read when it came
        // Extract: icons of the files that the engine could not draw and
        // passed over, and the first of them.
        int passedOver = 0;
        std::optional<UndrawableIcon> firstPassedOver;
        // Extract: files that could not be read at all, and why the first
        // of them could not ("Cannot open file %s" with the reason).
        int unreadable = 0;
        std::exception_ptr firstUnreadable;
        QString firstUnreadableFile;
    };
    // Takes up to `most` of the icons waiting, in order, with the state of
    // the run; `finished` only once every icon has been taken.
    Taken Take(std::size_t most);

    // Icons read ahead of the window at most: as many as a thread reads in
    // the time the window takes them in (every 16 ms), so that a thread that
    // reads fast (records it holds already) does not stand waiting between
    // two takes; a few hundred bytes each.
    static constexpr std::size_t kMostWaiting = 8192;

private:
    void work(QStringList paths);
    // Queues an icon, waiting for room; throws to end the run when stopped.
    void push(RunIcon icon);
    void setProgress(const RunProgress &progress);
    void wakeLocked(std::unique_lock<std::mutex> &lock);

    RunKind m_kind;
    std::function<void()> m_wake;
    std::shared_ptr<RecordPool> m_records;
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<RunIcon> m_waiting;
    RunProgress m_progress;
    bool m_stopAsked = false;
    bool m_done = false;
    FileKind m_fileKind = FileKind::Special;
    bool m_wakePending = false;
    std::exception_ptr m_error;
    QString m_errorFile;
    int m_passedOver = 0;
    std::optional<UndrawableIcon> m_firstPassedOver;
    int m_unreadable = 0;
    std::exception_ptr m_firstUnreadable;
    QString m_firstUnreadableFile;
    std::thread m_thread; // last: started once everything above exists
};
