#include "platform/RenameFile.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RenameFileNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = EncodeFileName(from);
    const QByteArray target = EncodeFileName(to);
    if (source.isEmpty() || target.isEmpty())
        return false;

    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false; // EEXIST among them: the target stays as it was

    // The file system cannot refuse to replace by itself (some network and
    // FUSE file systems). A hard link fails when the target exists.
    if (link(source.constData(), target.constData()) == 0) {
        if (unlink(source.constData()) == 0)
            return true;
        unlink(target.constData()); // back to the one name it had
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;

    // Neither (file systems without hard links, such as FAT on some kernels):
    // look first. Only another program creating the target in between could
    // still be replaced.
    struct stat existing {};
    if (lstat(target.constData(), &existing) == 0 || errno != ENOENT)
        return false;
    return std::rename(source.constData(), target.constData()) == 0;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
