#include "filelist/model/DirectoryListing.h"

#include "filelist/model/FileMask.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"

#include <QLocale>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

QDateTime DirEntry::modified() const
{
    if (modifiedMs <= 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(modifiedMs).toLocalTime();
}

QString DateTimeToStr(const QDateTime &time)
{
    static const QLocale locale = QLocale::system();
    static const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    static const QString timeFormat = [] {
        // Qt's long format ends in the zone ("t"), which a file's time does not
        // need and a narrow column cannot afford.
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
        return format.trimmed();
    }();
    if (!time.isValid())
        return QString();
    const QString date = locale.toString(time.date(), dateFormat);
    if (time.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(time.time(), timeFormat);
}

namespace {

// Decides "the user may not write it" from the mode bits, without a system
// call per entry: the bits of the owner, else of a group the user is in,
// else of the others. The superuser may write everything on a writable volume.
class WriteAccess {
public:
    explicit WriteAccess(int folder)
    {
        struct statvfs volume {};
        m_readOnlyVolume = fstatvfs(folder, &volume) == 0 && (volume.f_flag & ST_RDONLY);
        m_user = geteuid();
        m_groups.push_back(getegid());
        const int count = getgroups(0, nullptr);
        if (count > 0) {
            std::vector<gid_t> more(static_cast<std::size_t>(count));
            const int got = getgroups(count, more.data());
            if (got > 0)
                m_groups.insert(m_groups.end(), more.begin(), more.begin() + got);
        }
    }

    bool readOnly(const struct stat &info) const
    {
        if (m_readOnlyVolume)
            return true;
        if (m_user == 0)
            return false;
        if (info.st_uid == m_user)
            return !(info.st_mode & S_IWUSR);
        if (std::find(m_groups.begin(), m_groups.end(), info.st_gid) != m_groups.end())
            return !(info.st_mode & S_IWGRP);
        return !(info.st_mode & S_IWOTH);
    }

private:
    bool m_readOnlyVolume = false;
    uid_t m_user = 0;
    std::vector<gid_t> m_groups;
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

bool EnumerateDirectory(const QString &folder, const std::function<void(const DirEntry &entry)> &entry)
{
    const QByteArray encoded = EncodeFileName(folder);
    DIR *dir = opendir(encoded.isEmpty() ? "." : encoded.constData());
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    const WriteAccess access(fd);
    // Closes the folder on every way out, an exception from `entry` included.
    const std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, closedir);

    while (const dirent *found = readdir(dir)) {
        struct stat info {};
        // Follow links, as a user expects a link to a folder to open like one;
        // a dangling link is described by the link itself.
        if (fstatat(fd, found->d_name, &info, 0) != 0 && fstatat(fd, found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since readdir saw it

        DirEntry item;
        // The name as its bytes, so that a name that is not UTF-8 can still be
        // opened, listed and renamed.
        item.name = DecodeFileName(QByteArray(found->d_name));
        if (S_ISDIR(info.st_mode))
            item.attributes |= faDirectory;
        else if (S_ISREG(info.st_mode))
            item.attributes |= faArchive;
        else
            item.attributes |= faSysFile;
        if (found->d_name[0] == '.' && !isDotOrDotDot(found->d_name))
            item.attributes |= faHidden;
        if (access.readOnly(info))
            item.attributes |= faReadOnly;
        item.size = S_ISDIR(info.st_mode) ? 0 : qint64(info.st_size);
        item.modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        entry(item);
    }
    return true;
}

bool PassesAttributeTest(unsigned attributes, FileAttributes fileType)
{
    if (fileType.contains(FileAttribute::Normal))
        return true;
    return ((attributes & faArchive) && fileType.contains(FileAttribute::Archive))
        || ((attributes & faReadOnly) && fileType.contains(FileAttribute::ReadOnly))
        || ((attributes & faHidden) && fileType.contains(FileAttribute::Hidden))
        || ((attributes & faSysFile) && fileType.contains(FileAttribute::System));
}

bool ShowsEntry(const ListingRules &rules, const DirEntry &entry)
{
    if (entry.name == QLatin1String("."))
        return false;
    if (entry.attributes & faVolumeID)
        return false;
    if (entry.isDirectory() && !rules.foldersShown)
        return false;
    if (!PassesAttributeTest(entry.attributes, rules.fileType))
        return false;
    return (rules.foldersShown && entry.isDirectory()) || MatchesFileMask(AsciiLower(entry.name), rules.patterns);
}
