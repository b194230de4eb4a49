/*
 * Opens a path, checks what the descriptor really refers to, and then serves reads from that
 * descriptor. RegularFile owns it and closes it on destruction unless it was moved away or handed
 * to a QFile. RegularFileDevice shares one RegularFile and keeps its own read position, passing
 * each read on to readAt. StatFile stands apart: it looks at the name and opens nothing.
 */
#include "platform/RegularFile.h"

#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whole seconds and the nanosecond part in one number: 2 s and 5 ns give 2000000005.
std::int64_t ModifiedNs(const struct stat &status)
{
    return std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

} // namespace

RegularFile::RegularFile(const QString &path)
{
    const QByteArray name = EncodeFileName(path);
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = SystemError(errno);
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // The error is taken before close, which may overwrite errno.
        m_error = SystemError(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        m_error = NotRegularFileReason(S_ISDIR(status.st_mode));
        ::close(fd);
        return;
    }
    // Reads of a regular file never block in the FIFO sense, so the flag may
    // stay for positioned reads; moveInto clears it for a QFile.
    m_fd = fd;
    m_size = std::uint64_t(status.st_size);
    m_modifiedNs = ModifiedNs(status);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(other.m_fd), m_error(std::move(other.m_error)), m_size(other.m_size), m_modifiedNs(other.m_modifiedNs)
{
    // Only one object may hold the descriptor, or both destructors would close it.
    other.m_fd = -1;
}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    // Moving onto itself would otherwise close the descriptor it is about to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_error = std::move(other.m_error);
        m_size = other.m_size;
        m_modifiedNs = other.m_modifiedNs;
        other.m_fd = -1;
    }
    return *this;
}

std::int64_t RegularFile::readAt(std::uint64_t offset, void *into, std::uint64_t size) const
{
    if (m_fd < 0)
        return -1;
    auto *out = static_cast<char *>(into);
    std::uint64_t done = 0;
    while (done < size) {
        // pread takes its offset as an argument and leaves the descriptor's own position alone, so
        // threads can share one object. For 100 bytes at offset 10, a short read of 60 is followed
        // by one of 40 at offset 70.
        const ssize_t n = ::pread(m_fd, out + done, size - done, off_t(offset + done));
        if (n < 0) {
            // A signal interrupted the call before it read anything, so the same range is asked
            // for again.
            if (errno == EINTR)
                continue;
            // An error after some chunks discards their count; the caller cannot tell how much of
            // the buffer was filled.
            return -1;
        }
        if (n == 0)
            break;
        done += std::uint64_t(n);
    }
    return std::int64_t(done);
}

bool RegularFile::moveInto(QFile &file)
{
    if (m_fd < 0)
        return false;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(m_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    // Given up only once the QFile has taken the descriptor, so that this destructor does not
    // close it as well.
    m_fd = -1;
    return true;
}

RegularFileDevice::RegularFileDevice(std::shared_ptr<const RegularFile> file) : m_file(std::move(file))
{
    // QIODevice refuses reads until it is open, so the device is made ready here.
    open(QIODevice::ReadOnly);
}

bool RegularFileDevice::seek(qint64 pos)
{
    // As a file's own offset does: the base class keeps what it buffered
    // consistent, the next read starts at `pos`.
    if (!QIODevice::seek(pos))
        return false;
    m_at = pos;
    return true;
}

qint64 RegularFileDevice::readData(char *data, qint64 maxSize)
{
    // Not past the size the file had when opened, as the engine's reads:
    // the end needs no read of its own.
    const qint64 left = size() - m_at;
    if (left <= 0)
        return 0;
    // With a size of 100 and m_at at 90, a request for 64 bytes is cut to 10.
    const std::int64_t got = m_file->readAt(std::uint64_t(m_at), data, std::uint64_t(std::min(maxSize, left)));
    if (got < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    // Advances by what was really read, so a short read continues at the right place.
    m_at += got;
    return got;
}

QString NotRegularFileReason(bool directory)
{
    return directory ? QCoreApplication::translate("Exception", "is a folder")
                     : QCoreApplication::translate("Exception", "not a regular file");
}

FileStatus StatFile(const QString &path)
{
    FileStatus result;
    struct stat status {};
    // stat follows links, so a dangling link reports as not existing, as does any other failure of
    // the call.
    if (::stat(EncodeFileName(path).constData(), &status) != 0)
        return result;
    result.exists = true;
    result.regular = S_ISREG(status.st_mode);
    result.directory = S_ISDIR(status.st_mode);
    result.size = std::uint64_t(status.st_size);
    result.modifiedNs = ModifiedNs(status);
    return result;
}
