#include "cli/Watchdog.h"

#include <QList>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <system_error>
#include <utility>
#include <unistd.h>

Watchdog::Watchdog(std::chrono::nanoseconds deadline, int messages, QByteArray message, int status)
    // A steady clock: a change of the system's time must not end a run early
    // or let it run on.
    : m_messages(messages), m_message(std::move(message)), m_status(status),
      m_at(std::chrono::steady_clock::now() + deadline)
{
    // A thread of the system's own, not a std::thread: that one frees its
    // start-up state on the new thread, whose first free sets up a memory
    // arena of its own (a 64 MB reservation, trimmed at once), a good part of
    // what the watchdog would cost a short run.
    const int error = ::pthread_create(&m_thread, nullptr, &Watchdog::Wait, this);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    m_joinable = true;
}

void *Watchdog::Wait(void *watchdog)
{
    auto &self = *static_cast<Watchdog *>(watchdog);
    std::unique_lock lock(self.m_mutex);
    if (self.m_wake.wait_until(lock, self.m_at, [&self] { return self.m_stopping; }))
        return nullptr;
    lock.unlock();
    self.expire();
    return nullptr;
}

Watchdog::~Watchdog()
{
    disarm();
    wakeThread();
    if (std::exchange(m_joinable, false))
        ::pthread_join(m_thread, nullptr);
}

bool Watchdog::disarm()
{
    State armed = State::Armed;
    const bool disarmed = m_state.compare_exchange_strong(armed, State::Disarmed) || armed == State::Disarmed;
    // Told to end, but not waited for: on a busy machine the thread may
    // not run for a while, and the run need not wait for that to go on.
    if (disarmed)
        wakeThread();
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

void Watchdog::wakeThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
}

std::chrono::nanoseconds Watchdog::SinceProcessStart()
{
    // The start time is field 22 of /proc/self/stat, in clock ticks since
    // boot; the fields are counted after the command name in parentheses,
    // which may itself hold spaces and parentheses. Read with plain system
    // calls: the line is short, and the class library's file machinery
    // would cost more than the rest of this.
    char line[4096];
    std::size_t length = 0;
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    for (;;) {
        const ssize_t n = ::read(fd, line + length, sizeof line - 1 - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        length += std::size_t(n);
    }
    ::close(fd);
    const QByteArray text = QByteArray::fromRawData(line, qsizetype(length));
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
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
