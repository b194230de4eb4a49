#pragma once
// A deadline for a run that must end soon whatever it is given: file managers
// run the thumbnail command over every file of a folder and wait for each.
//
// Once armed, a thread of its own waits for the deadline. If the run has not
// disarmed it by then, the thread writes its message and ends the process at
// once with its status: nothing is cleaned up, so the work it cuts short must
// not be writing a file. The run therefore computes everything in memory and
// disarms the watchdog before it writes; from then on the deadline no longer
// applies, and the write (bounded, of bytes already made) runs to its end.
// Disarming and expiring decide between them once, so the two can never both
// happen.

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

class Watchdog {
public:
    // Arms the watchdog: `deadline` from now (at once when it is not
    // positive), `message` goes to the descriptor `messages` and the process
    // ends with `status`.
    Watchdog(std::chrono::nanoseconds deadline, int messages, QByteArray message, int status);
    // Disarms it if the run has not, and waits for its thread; if the
    // deadline has just passed, the process ends meanwhile.
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // The run takes over its own end: true when it came before the deadline,
    // and the watchdog then never ends the process. False when the deadline
    // has passed and the process is ending: the caller must do nothing more
    // that leaves a trace (write no file, print nothing). Its thread is told
    // to end, and waited for only when the watchdog goes: a run that keeps
    // the watchdog while it writes never waits for that thread.
    bool disarm();

    // What happens at the deadline: ends the process, unless the run has
    // disarmed the watchdog before. Called by the watchdog's thread, and by
    // tests to show both outcomes without waiting for a clock.
    void expire();

    // How long ago this process started (forked, before the program was even
    // loaded), which is when whoever started it began to wait; zero when the
    // system does not say.
    static std::chrono::nanoseconds SinceProcessStart();

private:
    enum class State { Armed, Disarmed, Expired };

    // Tells the thread to end without waiting for it.
    void wakeThread();
    // The watchdog's thread: waits for the deadline or to be stopped.
    static void *Wait(void *watchdog);

    std::atomic<State> m_state{State::Armed};
    const int m_messages;
    const QByteArray m_message;
    const int m_status;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    const std::chrono::steady_clock::time_point m_at;
    pthread_t m_thread{};
    bool m_joinable = false;
};
