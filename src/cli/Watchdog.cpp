#include "cli/Watchdog.h"

#include <cerrno>
#include <unistd.h>

Watchdog::Watchdog(std::chrono::milliseconds deadline, int messages, QByteArray message, int status)
    : m_messages(messages), m_message(std::move(message)), m_status(status)
{
    // A steady clock: a change of the system's time must not end a run early
    // or let it run on.
    const auto at = std::chrono::steady_clock::now() + deadline;
    m_thread = std::thread([this, at] {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_until(lock, at, [this] { return m_stopping; }))
            return;
        lock.unlock();
        expire();
    });
}

Watchdog::~Watchdog()
{
    disarm();
    stopThread();
}

bool Watchdog::disarm()
{
    State armed = State::Armed;
    const bool disarmed = m_state.compare_exchange_strong(armed, State::Disarmed) || armed == State::Disarmed;
    if (disarmed)
        stopThread();
    return disarmed;
}

void Watchdog::expire()
{
    State armed = State::Armed;
    if (!m_state.compare_exchange_strong(armed, State::Expired))
        return;
    // Only calls that are safe while another thread may hold any lock: the
    // message was made beforehand, and _exit runs no destructors or handlers
    // that could touch a half-done piece of the run.
    const char *data = m_message.constData();
    auto left = std::size_t(m_message.size());
    while (left > 0) {
        const ssize_t n = ::write(m_messages, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= std::size_t(n);
    }
    ::_exit(m_status);
}

void Watchdog::stopThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}
