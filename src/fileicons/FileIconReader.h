#pragma once
// Works out what files look like on a few worker threads, so that a list
// shows a folder at once and each file's own icon when it comes. A crafted
// file can cost the engine seconds of work; on the interface thread that
// would freeze the window, here it only delays that file's icon.
//
//  - A file asked for while it waits or is read is not queued again. The
//    files asked for last are read first: they are the rows the user looks
//    at now. Beyond a bound the oldest waiting ones are dropped (answered
//    Dropped, so that a later ask starts again).
//  - Each file has two budgets from the moment a worker takes it up: of
//    time (a hung disk) and of work (its thread's processor time). A file
//    that spends either is given up: it is answered TooSlow at once, its
//    worker is left to finish it alone, and a fresh worker takes its place,
//    up to a bound on such stragglers, so one hostile file holds up no other.
//    Whatever the straggler finds later is thrown away.
//  - Workers run at a lower priority than the interface thread, stragglers at
//    the lowest. When the reader goes, they stop between files; it waits a
//    moment for them, and a worker still inside a file after that is let go
//    to end on its own (it touches nothing but its own state).
//
// Answers come on the thread that made the reader, in batches: `arrived`,
// then take().

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class FileIconReader : public QObject {
    Q_OBJECT
public:
    // What a worker learns of one file: its own icon, or else the type its
    // contents say it has.
    struct Found {
        QImage small; // the file's own icon at 16 x 16 and 32 x 32; null: none
        QImage large;
        QImage larger; // at 64 x 64 for screens of more than one pixel to a point; may be null
        QString mimeType; // when it has none: the name of its type, or empty
    };
    // Reads one file. Each worker makes its own with the factory given to the
    // reader, so a Read need not be safe to share between threads.
    using Read = std::function<Found(const QString &path)>;

    enum class Outcome {
        Read,    // `found` is what the file gave
        TooSlow, // the file spent its time or work budget
        Dropped, // the file was dropped unread, to make room for newer asks
    };
    struct Answer {
        QString path;
        Outcome outcome = Outcome::Read;
        Found found;
    };

    struct Limits {
        int workers = 2;
        // Time from when a worker takes a file up: a local file gives its
        // icon in milliseconds, a slow network share in a fraction of this.
        std::chrono::milliseconds time{3000};
        // Processor time of the worker on one file: parsing and decoding a
        // real program's icon takes a few milliseconds.
        std::chrono::milliseconds work{1000};
        // Given-up workers still inside their file; while this many run, no
        // further ones are started.
        int stragglers = 4;
        // Files waiting to be read: several screens of rows.
        int waiting = 512;
        // How long the destructor waits for workers to end.
        std::chrono::milliseconds stopWait{300};
    };

    FileIconReader(std::function<Read()> makeRead, Limits limits, QObject *parent = nullptr);
    ~FileIconReader() override;
    FileIconReader(const FileIconReader &) = delete;
    FileIconReader &operator=(const FileIconReader &) = delete;

    // Queues `path`, unless it waits or is read already.
    void request(const QString &path);
    // Forgets the files directly inside `folder` (a path ending in "/") that
    // wait; gives their paths. Files being read are left to finish.
    QStringList dropFolder(const QString &folder);
    // The answers that came since the last call, in the order they came.
    std::vector<Answer> take();
    // Whether `path` waits or is read within its budgets.
    bool pending(const QString &path) const;

signals:
    // Answers are ready to take; sent once for all those that come before
    // they are taken.
    void arrived();

private:
    struct Shared;
    struct Worker;

    static void runWorker(const std::shared_ptr<Shared> &shared, const std::shared_ptr<Worker> &me,
                          const std::function<Read()> &makeRead);
    void dispatch();
    void startWorkers();
    void checkBudgets();
    void reap();

    std::shared_ptr<Shared> m_shared;
    std::function<Read()> m_makeRead;
    Limits m_limits;
    QTimer m_budgetTimer;
    bool m_dispatching = false; // a dispatch is on its way
    std::vector<std::pair<std::shared_ptr<Worker>, std::thread>> m_threads;
};
