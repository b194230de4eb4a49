#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/InterruptCleanup.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

// Only regular files are ever written here (the temporary files are our own,
// and an existing target of any other kind is refused), so a write can never
// raise SIGPIPE or block on a pipe; every call that a signal may interrupt is
// repeated on EINTR.

namespace {

// Writes reach the system in blocks of this size: a collection of 766-byte
// records or a PNG encoder's small chunks cost one write(2) per block.
constexpr qint64 BlockSize = 64 * 1024;
// A write at least this large that finds the block empty is sent as it is
// (a whole picture given at once): copying it into the block would cost
// more than the system call it spares, in memory touched for nothing.
constexpr qint64 DirectWriteSize = 16 * 1024;

// When no scratch file can be made anywhere, new or earlier content is held
// in memory, but only this much: the files saved in place are settings files
// and pictures, and a larger one is refused rather than risk the memory.
constexpr qint64 MaxContentInMemory = 64 * 1024 * 1024;

// Symbolic links followed from the name given to the file written, as the
// system itself allows (a longer chain is a loop).
constexpr int MaxLinkDepth = 40;

// A temporary name keeps at most this much of the target's name, so that it
// stays within the system's limit for one name.
constexpr qsizetype MaxNameInTemporary = 100;

int OpenRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool SyncRetrying(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Closes `fd` and says whether the system reported a late write error (some
// network file systems do so only here). On Linux the descriptor is gone even
// when close is interrupted, so EINTR is not an error and is not retried.
bool CloseChecked(int fd)
{
    return ::close(fd) == 0 || errno == EINTR;
}

bool WriteAllAt(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, std::size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // ENOSPC, EFBIG, EDQUOT, EIO, ...
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool ReadAllAt(int fd, char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, std::size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false; // shorter than it was written
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// A descriptor closed when it goes, for the paths where a close error no
// longer matters (a failure is being reported anyway, or the file was only
// read).
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Bytes at positions: an open file, or memory when no file could be made.
class Storage {
public:
    explicit Storage(int fd) : m_fd(fd) {}

    bool writeAt(qint64 offset, const char *data, qint64 size)
    {
        if (m_fd >= 0)
            return WriteAllAt(m_fd, data, size, offset);
        if (offset + size > MaxContentInMemory) {
            errno = EFBIG;
            return false;
        }
        if (offset + size > m_memory.size())
            m_memory.resize(offset + size, '\0');
        std::copy(data, data + size, m_memory.data() + offset);
        return true;
    }

    bool readAt(qint64 offset, char *data, qint64 size) const
    {
        if (m_fd >= 0)
            return ReadAllAt(m_fd, data, size, offset);
        if (offset + size > m_memory.size())
            return false;
        std::copy(m_memory.constData() + offset, m_memory.constData() + offset + size, data);
        return true;
    }

private:
    int m_fd;
    QByteArray m_memory;
};

// Copies `size` bytes from the start of `from` to the start of `to`, a block
// at a time.
bool CopyContent(const Storage &from, Storage &to, qint64 size)
{
    QByteArray block(std::min(size, BlockSize), Qt::Uninitialized);
    for (qint64 at = 0; at < size; at += block.size()) {
        const qint64 n = std::min<qint64>(block.size(), size - at);
        if (!from.readAt(at, block.data(), n) || !to.writeAt(at, block.constData(), n))
            return false;
    }
    return true;
}

// The device handed to the caller's writer: writes gather in a block that goes
// to the storage when it is full, when the writer moves elsewhere in the file,
// and at finish(). The first failed write is kept, so a writer that ignores a
// short write (as image encoders may) still fails the save.
class BlockWriter final : public QIODevice {
public:
    explicit BlockWriter(Storage &storage) : m_storage(storage)
    {
        m_block.reserve(BlockSize);
        // Unbuffered: the block here is the only buffer, so finish() sees
        // every byte the writer gave.
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    // Sends what is left in the block; false when any write failed.
    bool finish() { return flushBlock() && !m_failed; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failed)
            return -1;
        const qint64 at = pos();
        if (!m_block.isEmpty() && at != m_blockAt + m_block.size() && !flushBlock())
            return -1;
        if (m_block.isEmpty())
            m_blockAt = at;
        if (m_block.isEmpty() && length >= DirectWriteSize) {
            if (!put(at, data, length))
                return -1;
        } else {
            for (qint64 done = 0; done < length;) {
                const qint64 n = std::min(length - done, BlockSize - m_block.size());
                m_block.append(data + done, n);
                done += n;
                if (m_block.size() == BlockSize && !flushBlock())
                    return -1;
            }
        }
        m_size = std::max(m_size, at + length);
        return length;
    }

private:
    bool flushBlock()
    {
        if (m_block.isEmpty() || m_failed)
            return !m_failed;
        const bool written = put(m_blockAt, m_block.constData(), m_block.size());
        m_blockAt += m_block.size();
        m_block.clear();
        return written;
    }

    bool put(qint64 at, const char *data, qint64 length)
    {
        if (m_storage.writeAt(at, data, length))
            return true;
        m_failed = true;
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    Storage &m_storage;
    QByteArray m_block;
    qint64 m_blockAt = 0;
    qint64 m_size = 0;
    bool m_failed = false;
};

// The file that a save to a name really writes: the end of the chain of
// symbolic links, which gets the content while the links stay.
struct Target {
    QByteArray path;
    QByteArray folder;
    QByteArray name;
    bool exists = false;
    struct stat status {};
};

// The system's rule for links in shared folders (sticky folders anyone may
// write into, such as /tmp): a link there is followed only when the one who
// follows it, or the folder's owner, made it. Otherwise another user could
// point a name that we are about to write at a file of ours. The writer
// follows links by their paths itself, where the system's own check never
// runs, so it keeps the rule whatever the system's setting.
bool MayFollowLink(const QByteArray &link, const struct stat &linkStatus)
{
    if (linkStatus.st_uid == ::geteuid())
        return true;
    struct stat folder {};
    if (::stat(ExtractFileDir(link).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == folder.st_uid;
}

// Resolves the chain of links from `path` into `target`. Throws
// EFCreateError for `fileName` when the name cannot be a file to write.
void ResolveTarget(const QString &fileName, QByteArray path, Target &target)
{
    const auto fail = [&](int error) { throw EFCreateError(fileName, SystemReason(error)); };
    for (int depth = 0;; ++depth) {
        if (path.isEmpty() || path.endsWith('/'))
            fail(path.isEmpty() ? ENOENT : EISDIR);
        if (::lstat(path.constData(), &target.status) != 0) {
            if (errno != ENOENT)
                fail(errno);
            target.exists = false;
            break;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            break;
        }
        if (depth == MaxLinkDepth)
            fail(ELOOP);
        if (!MayFollowLink(path, target.status))
            throw EFCreateError(fileName, QCoreApplication::translate(
                                              "Exception", "the link %1 was made by another user in a shared folder")
                                              .arg(DecodeFileName(path)));
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), link.data(), std::size_t(link.size()));
        if (n <= 0 || n == link.size())
            fail(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
        link.truncate(n);
        path = link.startsWith('/') ? link : ExtractFileDir(path) + '/' + link;
    }
    target.path = path;
    target.folder = ExtractFileDir(path);
    const qsizetype slash = path.lastIndexOf('/');
    target.name = path.mid(slash + 1);
    if (target.name == "." || target.name == "..")
        fail(EISDIR);
}

// Attempts at a temporary name before giving up: each fails only when
// another file took the same random name.
constexpr int TemporaryNameAttempts = 100;

// A hidden name in `folder` for a temporary copy of `name`, new at each call.
QByteArray RandomTemporaryPath(const QByteArray &folder, const QByteArray &name)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(8, Qt::Uninitialized);
    for (char &c : suffix)
        c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return folder + "/." + name.left(MaxNameInTemporary) + '.' + suffix + ".tmp";
}

// A name of ours in a folder that must go unless it was renamed into place:
// removed when the object goes, and by an interrupting signal meanwhile.
class TemporaryName {
public:
    explicit TemporaryName(QByteArray path)
        : m_path(std::move(path)), m_interrupt(std::make_unique<RemovedOnInterrupt>(m_path))
    {
    }
    ~TemporaryName()
    {
        if (m_interrupt)
            ::unlink(m_path.constData());
    }
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;

    const QByteArray &path() const { return m_path; }
    // The name is no longer ours to remove (renamed into place).
    void forget() { m_interrupt.reset(); }
    void remove()
    {
        ::unlink(m_path.constData());
        m_interrupt.reset();
    }

private:
    QByteArray m_path;
    std::unique_ptr<RemovedOnInterrupt> m_interrupt;
};

// A new file in a folder under a name nobody else uses, removed again unless
// it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Creates the file with `mode` (less the umask); false with errno set
    // when the folder does not allow it.
    bool create(const QByteArray &folder, const QByteArray &name, mode_t mode)
    {
        for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            // Registered before it exists, so that no signal finds it unknown.
            auto named = std::make_unique<TemporaryName>(RandomTemporaryPath(folder, name));
            {
                const RegisteredNameCall call;
                m_fd = OpenRetrying(named->path(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, mode);
            }
            if (m_fd >= 0) {
                m_name = std::move(named);
                return true;
            }
            const int error = errno;
            named->forget(); // another's file, or none
            if (error != EEXIST) {
                errno = error;
                return false;
            }
        }
        return false;
    }

    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_name->path(); }

    bool close() { return CloseChecked(std::exchange(m_fd, -1)); }
    void forgetName() { m_name->forget(); }
    void removeName() { m_name->remove(); }

private:
    int m_fd = -1;
    std::unique_ptr<TemporaryName> m_name;
};

// A file for bytes on their way (new content, or the copy of the earlier one)
// that has no name, so that nothing is left behind whatever happens: in the
// target's folder when it allows, else in the temporary folder. -1 when
// neither allows; the caller then keeps the bytes in memory.
int CreateScratchFile(const QByteArray &folder)
{
    for (const QByteArray &where : {folder, EncodeFileName(QDir::tempPath())}) {
        int fd = OpenRetrying(where, O_RDWR | O_TMPFILE, 0600);
        if (fd >= 0)
            return fd;
        TemporaryFile named;
        if (named.create(where, QByteArrayLiteral("scratch"), 0600)) {
            named.removeName();
            fd = ::dup(named.fd());
            if (fd >= 0)
                return fd;
        }
    }
    return -1;
}

// Whether a file without a name can later be given one: linking it needs its
// descriptor's entry under /proc (or a privilege the program rarely has).
bool CanLinkUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the unnamed file open as `fd` the name `path`; false with errno set
// (EEXIST when the name is taken).
bool LinkUnnamed(int fd, const QByteArray &path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames a temporary name registered for removal on interruption to
// `target`; false with errno set. An interruption meanwhile waits for the
// rename rather than removing the name under it.
bool RenameRegistered(const QByteArray &path, const QByteArray &target)
{
    const RegisteredNameCall call;
    return ::rename(path.constData(), target.constData()) == 0;
}

// The new content of a target, on its way: written without a name where the
// file system allows (so that nothing is left behind whatever ends the
// program, SIGKILL and a power cut included) and named only once complete;
// elsewhere under a hidden temporary name beside the target, which an
// interruption removes.
class NewFile {
public:
    // Creates the file in `folder` with `mode` (less the umask); false with
    // errno set when the folder does not allow it.
    bool create(const QByteArray &folder, const QByteArray &name, mode_t mode)
    {
        m_folder = folder;
        m_name = name;
        if (CanLinkUnnamedFiles()) {
            const int fd = OpenRetrying(folder, O_RDWR | O_TMPFILE | O_NOCTTY, mode);
            if (fd >= 0) {
                m_unnamed = fd;
                return true;
            }
        }
        // No unnamed files here (some network and FUSE file systems): the
        // named file's errno says what the folder allows.
        m_named = std::make_unique<TemporaryFile>();
        return m_named->create(folder, name, mode);
    }

    ~NewFile()
    {
        if (m_unnamed >= 0)
            ::close(m_unnamed);
    }

    int fd() const { return m_named ? m_named->fd() : m_unnamed; }

    // Gives up the file (the caller writes the target otherwise).
    void discard()
    {
        if (m_named) {
            m_named->close();
            m_named->removeName();
        }
    }

    // Puts the complete file in place as `target`, replacing what is there
    // (`targetExists`: a file was, when the save began). The file is closed, and a late error of the close reported, before the
    // target is touched. Throws EFCreateError when the name cannot be given
    // (too long, a folder meanwhile made read-only), EWriteError when the
    // close reports a failed write.
    void putInPlace(const QString &fileName, const QByteArray &target, bool targetExists)
    {
        if (m_named) {
            if (!m_named->close())
                throw EWriteError(SystemReason(errno));
            if (!RenameRegistered(m_named->path(), target))
                throw EFCreateError(fileName, SystemReason(errno));
            m_named->forgetName();
            return;
        }
        // A new name is linked straight to the file; one that is taken gets
        // the file under a temporary name first, renamed over it.
        if (!targetExists) {
            if (LinkUnnamed(m_unnamed, target)) {
                if (!CloseChecked(std::exchange(m_unnamed, -1))) {
                    const int error = errno;
                    ::unlink(target.constData());
                    throw EWriteError(SystemReason(error));
                }
                return;
            }
            if (errno != EEXIST) // taken meanwhile: as one known to be
                throw EFCreateError(fileName, SystemReason(errno));
        }
        std::unique_ptr<TemporaryName> temporary;
        for (int attempt = 0; !temporary && attempt < TemporaryNameAttempts; ++attempt) {
            // Registered before it exists, so that no signal finds it unknown.
            auto named = std::make_unique<TemporaryName>(RandomTemporaryPath(m_folder, m_name));
            bool linked = false;
            {
                const RegisteredNameCall call;
                linked = LinkUnnamed(m_unnamed, named->path());
            }
            if (linked) {
                temporary = std::move(named);
                continue;
            }
            const int error = errno;
            named->forget(); // another's file, or none
            if (error != EEXIST)
                throw EFCreateError(fileName, SystemReason(error));
        }
        if (!temporary)
            throw EFCreateError(fileName, SystemReason(EEXIST));
        if (!CloseChecked(std::exchange(m_unnamed, -1)))
            throw EWriteError(SystemReason(errno));
        if (!RenameRegistered(temporary->path(), target))
            throw EFCreateError(fileName, SystemReason(errno));
        temporary->forget();
    }

private:
    QByteArray m_folder;
    QByteArray m_name;
    int m_unnamed = -1;
    std::unique_ptr<TemporaryFile> m_named;
};

void SyncFolder(const QByteArray &folder)
{
    Descriptor fd(OpenRetrying(folder, O_RDONLY | O_DIRECTORY));
    // A file system that cannot sync a folder (EINVAL) keeps its names in
    // place by other means.
    if (fd.isOpen() && !SyncRetrying(fd.get()) && errno != EINVAL)
        throw EWriteError(SystemReason(errno));
}

// Runs the caller's writer over `device` and sends what is left in its block.
// A writer that reports a failed write without saying why (it only sees a
// short write) fails with the reason the device kept.
// Runs the writer of a save; false when it declined to give content.
bool RunWriter(const SaveWriter &write, BlockWriter &device)
{
    bool wrote = false;
    try {
        wrote = write(device);
    } catch (const EWriteError &error) {
        if (error.Reason().isEmpty() && device.failed())
            throw EWriteError(device.errorString());
        throw;
    }
    if (wrote && !device.finish())
        throw EWriteError(device.errorString());
    return wrote;
}

// The names of a file's extended attributes, each ending in a zero byte;
// nothing when it has none or the file system keeps none.
std::optional<QByteArray> AttributeNames(const std::function<ssize_t(char *, std::size_t)> &list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return (errno == ENOTSUP) ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        if (size == 0)
            return QByteArray(); // most files: no second call
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t n = list(names.data(), std::size_t(names.size()));
        if (n >= 0)
            return names.left(n);
        if (errno != ERANGE) // ERANGE: one was added meanwhile
            return std::nullopt;
    }
}

std::optional<QByteArray> AttributeValue(const std::function<ssize_t(void *, std::size_t)> &get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t n = get(value.data(), std::size_t(value.size()));
        if (n >= 0)
            return value.left(n);
        if (errno != ERANGE)
            return std::nullopt;
    }
}

QList<QByteArray> SplitNames(const QByteArray &names)
{
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

// Gives the new file `fd` what the existing target has beside its content:
// its group, every extended attribute (the access list, user attributes and
// the others the file system keeps) and its permission `mode`. An attribute
// the new file got from its folder and the earlier one lacked goes. False
// when something cannot be read or given.
bool TakeOverAttributes(const Target &target, int fd, mode_t mode)
{
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return false;
    if (created.st_gid != target.status.st_gid && ::fchown(fd, uid_t(-1), target.status.st_gid) != 0)
        return false;
    const char *path = target.path.constData();
    const auto earlierNames = AttributeNames([&](char *names, std::size_t size) { return ::llistxattr(path, names, size); });
    const auto newNames = AttributeNames([&](char *names, std::size_t size) { return ::flistxattr(fd, names, size); });
    if (!earlierNames || !newNames)
        return false;
    const QList<QByteArray> earlier = SplitNames(*earlierNames);
    for (const QByteArray &name : earlier) {
        const auto value = AttributeValue([&](void *data, std::size_t size) {
            return ::lgetxattr(path, name.constData(), data, size);
        });
        if (!value)
            return false;
        const auto given = AttributeValue([&](void *data, std::size_t size) {
            return ::fgetxattr(fd, name.constData(), data, size);
        });
        if (given != value && ::fsetxattr(fd, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return false;
    }
    for (const QByteArray &name : SplitNames(*newNames))
        if (!earlier.contains(name) && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    // With an access list, the group bits of the mode are its mask, which
    // the list just given already set alike. A file without attributes that
    // was created with the mode already has it.
    if (earlier.isEmpty() && newNames->isEmpty() && (created.st_mode & 07777) == mode)
        return true;
    return ::fchmod(fd, mode) == 0;
}

// Whether replacing the existing file by another would change what it is:
// another name of it (a hard link) would keep the old content, or its owner
// would become the one saving.
bool ReplacingChangesIdentity(const struct stat &status)
{
    return status.st_nlink > 1 || status.st_uid != ::geteuid();
}

// Writes the new content into the existing file itself, which keeps its inode,
// owner, links and permissions. The content is complete and checked before
// the file is touched; the earlier bytes are copied first and put back when
// writing in place fails (a full disk while the file grows).
bool SaveInPlace(const QString &fileName, const Target &target, const SaveWriter &write)
{
    Descriptor file(OpenRetrying(target.path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
        throw EFCreateError(fileName, SystemReason(errno));
    if (!S_ISREG(status.st_mode) || status.st_dev != target.status.st_dev || status.st_ino != target.status.st_ino)
        throw EFCreateError(fileName, QCoreApplication::translate("Exception", "replaced by another file meanwhile"));
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);

    Descriptor stagingFile(CreateScratchFile(target.folder));
    Storage staging(stagingFile.get());
    qint64 newSize = 0;
    {
        BlockWriter device(staging);
        if (!RunWriter(write, device))
            return false;
        newSize = device.size();
    }

    const qint64 oldSize = status.st_size;
    Descriptor earlierFile(CreateScratchFile(target.folder));
    Storage earlier(earlierFile.get());
    Storage inPlace(file.get());
    if (!CopyContent(inPlace, earlier, oldSize))
        throw EWriteError(SystemReason(errno));

    // Overwriting from the start without truncating first keeps the earlier
    // blocks allocated, so that putting the earlier bytes back needs no space.
    const bool written = CopyContent(staging, inPlace, newSize) && ::ftruncate(file.get(), newSize) == 0
                         && SyncRetrying(file.get());
    if (!written) {
        const int error = errno;
        if (CopyContent(earlier, inPlace, oldSize))
            ::ftruncate(file.get(), oldSize);
        SyncRetrying(file.get());
        throw EWriteError(SystemReason(error));
    }
    if (!CloseChecked(file.release()))
        throw EWriteError(SystemReason(errno));
    return true;
}

} // namespace

namespace {

// Room for `more` elements beyond those there, growing as push_back would.
template <typename Vector>
void RoomFor(Vector &vector, std::size_t more)
{
    while (vector.size() + more > vector.capacity())
        vector.reserve(std::max<std::size_t>(16, 2 * vector.capacity()));
}

} // namespace

class SaveBatchAccess {
public:
    // Makes room for one more file of `folder` before the file is put in
    // place: once it is, noting it allocates nothing, so that a failure to
    // allocate is never reported for a file that was written whole.
    // Files of other threads may be prepared for meanwhile: the room made
    // counts every file prepared for and not added yet (a save that fails
    // after preparing leaves only a little room unused).
    static std::size_t Prepare(SaveBatch &batch, const QByteArray &folder, std::uint64_t device)
    {
        const std::lock_guard lock(batch.m_mutex);
        auto found = batch.m_folderIndex.constFind(folder);
        if (found == batch.m_folderIndex.constEnd()) {
            RoomFor(batch.m_folders, 1);
            found = batch.m_folderIndex.insert(folder, batch.m_folders.size());
            batch.m_folders.push_back({folder, device});
        }
        RoomFor(batch.m_files, batch.m_promised + 1);
        ++batch.m_promised;
        return *found;
    }

    static void Add(SaveBatch &batch, std::size_t folder, const QByteArray &name) noexcept
    {
        const std::lock_guard lock(batch.m_mutex);
        batch.m_files.push_back({folder, name}); // room made by Prepare; the name is shared, not copied
        --batch.m_promised;
    }
};

SaveBatch::SaveBatch() = default;
SaveBatch::~SaveBatch() = default;

void SaveBatch::Finish()
{
    std::unique_lock lock(m_mutex);
    const std::vector<Folder> folders = std::exchange(m_folders, {});
    const std::vector<File> files = std::exchange(m_files, {});
    m_folderIndex.clear();
    lock.unlock();

    // One syncfs per file system writes out every file and folder of the
    // batch at once. Where it fails (or the system lacks it) each file and
    // folder is synced on its own, so that a failure is one of ours.
    QHash<std::uint64_t, bool> synced;
    for (const Folder &folder : folders) {
        if (synced.contains(folder.device))
            continue;
        Descriptor fd(OpenRetrying(folder.path, O_RDONLY | O_DIRECTORY));
        synced.insert(folder.device, fd.isOpen() && ::syncfs(fd.get()) == 0);
    }
    bool failed = false;
    QString reason; // the first the system gave
    for (const File &file : files) {
        const Folder &folder = folders[file.folder];
        if (synced.value(folder.device))
            continue;
        Descriptor fd(OpenRetrying(folder.path + '/' + file.name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
        // A file removed or replaced since is no longer ours to sync.
        if (fd.isOpen() && !SyncRetrying(fd.get())) {
            if (!failed)
                reason = SystemReason(errno);
            failed = true;
        }
    }
    for (const Folder &folder : folders) {
        if (synced.value(folder.device))
            continue;
        try {
            SyncFolder(folder.path);
        } catch (const EWriteError &error) {
            if (!failed)
                reason = error.Reason();
            failed = true;
        }
    }
    if (failed)
        throw EWriteError(reason);
}

namespace {

bool SaveUnlessDeclined(const QString &fileName, const SaveWriter &write, SaveBatch *batch, Durability durability)
{
    Target target;
    ResolveTarget(fileName, EncodeFileName(fileName), target);
    if (target.exists) {
        // A folder, a device or a pipe is not a file to replace, and a file
        // its owner made read-only is not to be written.
        if (S_ISDIR(target.status.st_mode))
            throw EFCreateError(fileName, SystemReason(EISDIR));
        if (!S_ISREG(target.status.st_mode))
            throw EFCreateError(fileName, QCoreApplication::translate("Exception", "not a regular file"));
        if (::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0)
            throw EFCreateError(fileName, SystemReason(errno));
        if (ReplacingChangesIdentity(target.status))
            return SaveInPlace(fileName, target, write);
    }

    NewFile file;
    // The set-id bits go, as the system drops them when a file is written.
    const mode_t mode = target.exists ? (target.status.st_mode & 01777) : 0666;
    if (!file.create(target.folder, target.name, mode)) {
        // A folder we may not write into can still hold a file we may write.
        if (target.exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return SaveInPlace(fileName, target, write);
        throw EFCreateError(fileName, SystemReason(errno));
    }
    // The new file takes the earlier one's group, extended attributes (its
    // access list among them) and permissions; where one of them cannot be
    // given (a group we are not in, attributes we may not read or set), the
    // file is written in place instead, which keeps them all.
    if (target.exists && !TakeOverAttributes(target, file.fd(), mode)) {
        file.discard();
        return SaveInPlace(fileName, target, write);
    }

    Storage storage(file.fd());
    {
        BlockWriter device(storage);
        if (!RunWriter(write, device))
            return false;
    }
    // Some file systems report a failed write only when the data reaches the
    // disk; a batch waits for that once at its end.
    struct stat written {};
    if ((!batch && !SyncRetrying(file.fd())) || ::fstat(file.fd(), &written) != 0)
        throw EWriteError(SystemReason(errno));
    const std::size_t batchFolder = batch ? SaveBatchAccess::Prepare(*batch, target.folder, std::uint64_t(written.st_dev)) : 0;
    file.putInPlace(fileName, target.path, target.exists);
    if (batch)
        SaveBatchAccess::Add(*batch, batchFolder, target.name);
    else if (durability == Durability::ContentAndName)
        SyncFolder(target.folder);
    return true;
}

} // namespace

bool SaveFileAtomicallyUnlessDeclined(const QString &fileName, const SaveWriter &write, SaveBatch *batch)
{
    return SaveUnlessDeclined(fileName, write, batch, Durability::ContentAndName);
}

void SaveFileAtomically(const QString &fileName, const std::function<void(QIODevice &device)> &write,
                        SaveBatch *batch)
{
    SaveFileAtomicallyUnlessDeclined(
        fileName,
        [&](QIODevice &device) {
            write(device);
            return true;
        },
        batch);
}

namespace {

bool WriteBytes(QIODevice &device, const QByteArray &bytes)
{
    if (device.write(bytes) != bytes.size())
        throw EWriteError();
    return true;
}

} // namespace

void SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, SaveBatch *batch)
{
    SaveUnlessDeclined(fileName, [&](QIODevice &device) { return WriteBytes(device, bytes); }, batch,
                       Durability::ContentAndName);
}

void SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, Durability durability)
{
    SaveUnlessDeclined(fileName, [&](QIODevice &device) { return WriteBytes(device, bytes); }, nullptr, durability);
}
