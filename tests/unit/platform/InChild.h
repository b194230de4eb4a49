#pragma once
// Running a piece of a test in a forked child, for conditions that must not
// reach the test program itself: a file size limit standing for a full disk,
// a small disk of its own, another user.

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace inchild {

// Runs `body` in a child process and returns the text it returned, or what
// ended the child when it did not return.
inline std::string Run(const std::function<std::string()> &body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception &e) {
            report = std::string("unexpected exception: ") + e.what();
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = ::write(pipeFds[1], report.data() + done, report.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::_exit(0); // nothing of the test program's own ending runs twice
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        report.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return report + "child ended by signal " + std::to_string(WTERMSIG(status));
    return report;
}

// How a save ended: "saved", or "threw " and the exception's message.
inline std::string Outcome(const std::function<void()> &save)
{
    try {
        save();
        return "saved";
    } catch (const Exception &e) {
        return "threw " + e.Message().toStdString();
    }
}

// In a child: no file may grow past `bytes`, as on a disk that is full there.
// A write past it fails with EFBIG instead of ending the process.
inline void LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// In a child: mounts a file system of `bytes` over `folder`, seen by this
// process only. Returns an empty text, or why it cannot (a container that
// forbids mounting), for the test to skip.
inline std::string MountSmallDisk(const QByteArray &folder, std::size_t bytes)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount: ") + std::strerror(errno);
    return {};
}

// In a child running as root: becomes the unprivileged user `uid`, so that
// permission bits apply again. False when that is not possible.
inline bool BecomeUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid_t(uid)) == 0 && ::setuid(uid) == 0;
}

// The unprivileged user that tests act as when they run as root.
constexpr uid_t Nobody = 65534;

} // namespace inchild
