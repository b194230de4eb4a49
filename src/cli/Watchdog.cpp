#include "cli/Watchdog.h"

#include <QFile>

#include <cerrno>
#include <ctime>
#include <unistd.h>

Watchdog::Watchdog(std::chrono::nanoseconds deadline, int messages, QByteArray message, int status)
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

std::chrono::nanoseconds Watchdog::SinceProcessStart()
{
    // The start time is field 22 of /proc/self/stat, in clock ticks since
    // boot; the fields are counted after the command name in parentheses,
    // which may itself hold spaces and parentheses.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    constexpr qsizetype kStartTime = 22 - 3; // the first field after the name is field 3
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    bool number = false;
    const qulonglong ticks = fields.size() > kStartTime ? fields[kStartTime].toULongLong(&number) : 0;
    timespec now {};
    if (!number || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return {};
    const auto started = std::chrono::nanoseconds(std::chrono::seconds(ticks / qulonglong(ticksPerSecond)))
        + std::chrono::nanoseconds(std::int64_t(ticks % qulonglong(ticksPerSecond)) * 1000000000 / ticksPerSecond);
    const auto elapsed = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) - started;
    return elapsed > std::chrono::nanoseconds::zero() ? elapsed : std::chrono::nanoseconds::zero();
}
