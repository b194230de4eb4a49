#include "cli/StandardErrorFilter.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lines longer than this without an end are passed on as they are: libpng's
// lines are short, and a long partial line is not held back for ever.
constexpr std::size_t kLongestHeldLine = 64 * 1024;

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // standard error is gone: drop the rest, keep reading
        bytes.remove_prefix(std::size_t(n));
    }
}

void PassOn(int to, std::string_view line)
{
    if (!line.starts_with("libpng"))
        WriteAll(to, line);
}

// Copies `from` to `to` until `from` ends, leaving out libpng's lines.
void CopyWithoutLibpngLines(int from, int to)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, std::size_t(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            PassOn(to, std::string_view(pending).substr(start, end + 1 - start));
        pending.erase(0, start);
        if (pending.size() > kLongestHeldLine) {
            PassOn(to, pending);
            pending.clear();
        }
    }
    PassOn(to, pending);
}

} // namespace

StandardErrorFilter::StandardErrorFilter()
{
    // Without a standard error there is nothing to filter (and the pipe
    // would take descriptor 2 itself).
    if (::fcntl(STDERR_FILENO, F_GETFD) < 0)
        return;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return;
    const int realError = ::dup(STDERR_FILENO);
    const pid_t filter = realError < 0 ? -1 : ::fork();
    if (filter == 0) {
        // The filter ends when the tool's end of the pipe closes, also when
        // the tool is interrupted or dies, so that nothing written is lost.
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGQUIT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGPIPE, SIG_IGN);
        ::close(pipeEnds[1]);
        ::close(realError);
        CopyWithoutLibpngLines(pipeEnds[0], STDERR_FILENO);
        ::_exit(0);
    }
    ::close(pipeEnds[0]);
    if (filter < 0 || ::dup2(pipeEnds[1], STDERR_FILENO) < 0) {
        ::close(pipeEnds[1]);
        if (realError >= 0)
            ::close(realError);
        if (filter > 0)
            ::waitpid(filter, nullptr, 0);
        return;
    }
    ::close(pipeEnds[1]);
    m_filter = filter;
    m_realError = realError;
    ::fcntl(realError, F_SETFD, FD_CLOEXEC);
    if (std::FILE *messages = ::fdopen(realError, "w")) {
        std::setvbuf(messages, nullptr, _IONBF, 0);
        m_messages = messages;
    }
}

StandardErrorFilter::~StandardErrorFilter()
{
    if (m_filter < 0)
        return;
    std::fflush(stderr);
    // Descriptor 2 was the pipe's last writer in this process: the filter
    // reads to the end and stops.
    ::dup2(m_realError, STDERR_FILENO);
    while (::waitpid(m_filter, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (m_messages != stderr)
        std::fclose(m_messages);
    else
        ::close(m_realError);
}
