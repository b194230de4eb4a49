#include "platform/Volumes.h"

#include "platform/FileNames.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <utility>

#include <sys/statvfs.h>

namespace {

// The mount table is a few kilobytes; a much larger one is not a mount table.
constexpr qint64 MaxMountInfoSize = 16 * 1024 * 1024;

// File systems that hold no user's files: the kernel's views of itself and
// the plumbing of containers and desktops.
bool isPseudoFileSystem(const QString &fsType)
{
    static const QStringList pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),      QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),     QStringLiteral("devpts"),     QStringLiteral("devtmpfs"),
        QStringLiteral("debugfs"),     QStringLiteral("tracefs"),    QStringLiteral("securityfs"),
        QStringLiteral("pstore"),      QStringLiteral("bpf"),        QStringLiteral("configfs"),
        QStringLiteral("fusectl"),     QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),      QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("selinuxfs"),   QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"),
        QStringLiteral("overlay"),     QStringLiteral("aufs"),       QStringLiteral("fuse.lxcfs"),
        QStringLiteral("fuse.portal"), QStringLiteral("fuse.gvfsd-fuse"),
    };
    return pseudo.contains(fsType);
}

bool isNetworkFileSystem(const QString &fsType)
{
    static const QStringList network = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),     QStringLiteral("9p"),
        QStringLiteral("afs"),       QStringLiteral("ceph"),      QStringLiteral("glusterfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.rclone"), QStringLiteral("davfs"),
    };
    return network.contains(fsType);
}

bool isUnder(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isUnderAny(const QString &path, const QStringList &folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString &folder) { return isUnder(path, folder); });
}

// Where desktops and users mount disks, sticks, discs and shares.
const QStringList &userMountFolders()
{
    static const QStringList folders = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                        QStringLiteral("/mnt")};
    return folders;
}

// Parts of the running system that happen to be mounts of their own; a user
// browsing for files does not expect them among the drives.
const QStringList &systemFolders()
{
    static const QStringList folders = {
        QStringLiteral("/boot"), QStringLiteral("/efi"),   QStringLiteral("/var"),
        QStringLiteral("/usr"),  QStringLiteral("/snap"),  QStringLiteral("/proc"),
        QStringLiteral("/sys"),  QStringLiteral("/dev"),   QStringLiteral("/run"),
        QStringLiteral("/etc"),  QStringLiteral("/bin"),   QStringLiteral("/sbin"),
        QStringLiteral("/lib"),  QStringLiteral("/lib32"), QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/nix"), QStringLiteral("/gnu"),
    };
    return folders;
}

bool isOpticalDevice(const QString &source)
{
    for (const QLatin1String prefix : {QLatin1String("/dev/sr"), QLatin1String("/dev/scd")}) {
        if (source.size() > prefix.size() && source.startsWith(prefix)) {
            const QStringView number = QStringView(source).mid(prefix.size());
            if (std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
                return true;
        }
    }
    return false;
}

// The table escapes blanks, tabs, line breaks and backslashes in paths as "\"
// and three octal digits ("/media/My\040Stick").
QString decodeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2)
            && isOctal(i + 3)) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= 0xFF) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    // A mount point is a path like any other: bytes that are not UTF-8 are
    // kept, so that the volume can be listed and its files opened.
    return DecodeFileName(out);
}

struct MountEntry {
    QString fsRoot;     // the folder of the file system that is mounted ("/" for all of it)
    QString mountPoint;
    QString fsType;
    QString source;
};

// One line: id, parent id, major:minor, root, mount point, options, optional
// fields ended by "-", then file system type, source and its options.
std::optional<MountEntry> parseMountLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 10)
        return std::nullopt;
    qsizetype separator = -1;
    for (qsizetype i = 6; i < fields.size(); ++i) {
        if (fields[i] == "-") {
            separator = i;
            break;
        }
    }
    if (separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    MountEntry entry;
    entry.fsRoot = decodeMountField(fields[3]);
    entry.mountPoint = decodeMountField(fields[4]);
    entry.fsType = decodeMountField(fields[separator + 1]);
    entry.source = decodeMountField(fields[separator + 2]);
    if (!entry.mountPoint.startsWith(QLatin1Char('/')))
        return std::nullopt;
    entry.mountPoint = QDir::cleanPath(entry.mountPoint);
    return entry;
}

// The volume a mount makes, or none when it is not one a user would browse.
std::optional<Volume> volumeOfMount(const MountEntry &m, const MountProbe &probe)
{
    Volume volume{m.mountPoint, VolumeKind::Fixed, m.source, m.fsType};
    if (m.mountPoint == QLatin1String("/"))
        return volume; // always there, always a fixed disk, whatever it is made of

    if (isPseudoFileSystem(m.fsType))
        return std::nullopt;
    const bool inMemory = m.fsType == QLatin1String("tmpfs") || m.fsType == QLatin1String("ramfs");
    // The system keeps its runtime state in memory under /run and /dev.
    if (inMemory && (isUnder(m.mountPoint, QStringLiteral("/run")) || isUnder(m.mountPoint, QStringLiteral("/dev"))))
        return std::nullopt;
    const bool userMount = isUnderAny(m.mountPoint, userMountFolders());
    if (!userMount && isUnderAny(m.mountPoint, systemFolders()))
        return std::nullopt;
    // A mount of the whole file system is a folder; a part of one may be a
    // single file bound over another (as containers do with /etc/hosts).
    if (m.fsRoot != QLatin1String("/") && probe.isDirectory && !probe.isDirectory(m.mountPoint))
        return std::nullopt;

    const bool blockDevice = m.source.startsWith(QLatin1String("/dev/"));
    if (m.fsType == QLatin1String("iso9660") || m.fsType == QLatin1String("udf")
        || isOpticalDevice(m.source))
        volume.kind = VolumeKind::CdRom;
    else if (isNetworkFileSystem(m.fsType))
        volume.kind = VolumeKind::Remote;
    else if (inMemory)
        volume.kind = VolumeKind::RamDisk;
    else if (blockDevice)
        volume.kind = probe.isRemovableDisk && probe.isRemovableDisk(WholeDiskName(m.source.mid(5)))
                          ? VolumeKind::Removable
                          : VolumeKind::Fixed;
    else if (!userMount)
        return std::nullopt; // a helper's mount somewhere in the tree, not a disk
    return volume;
}

void sortVolumes(QList<Volume> &volumes)
{
    std::sort(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) {
        const bool aRoot = a.root == QLatin1String("/");
        const bool bRoot = b.root == QLatin1String("/");
        if (aRoot != bRoot)
            return aRoot;
        return a.root < b.root;
    });
}

QString normalizedRoot(const QString &root)
{
    if (root.isEmpty())
        return root;
    return QDir::cleanPath(root);
}

bool readFlag(const QString &fileName, bool *value)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *value = file.read(16).trimmed() == "1";
    return true;
}

bool systemDiskIsRemovable(const QString &disk)
{
    QString name = disk;
    // A source given through a link ("/dev/disk/by-label/STICK",
    // "/dev/mapper/...") is asked about by the kernel's own name.
    if (name.contains(QLatin1Char('/'))) {
        const QString target = QFileInfo(QStringLiteral("/dev/") + name).canonicalFilePath();
        if (target.isEmpty())
            return false;
        name = WholeDiskName(QFileInfo(target).fileName());
    }
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + name;
    bool removable = false;
    if (readFlag(block + QStringLiteral("/removable"), &removable))
        return removable;
    // A partition the naming rule did not recognise: its disk is the folder
    // above it in the kernel's device tree.
    if (QFileInfo::exists(block + QStringLiteral("/partition"))) {
        const QString parent = QFileInfo(QFileInfo(block).canonicalFilePath()).path();
        if (readFlag(parent + QStringLiteral("/removable"), &removable))
            return removable;
    }
    return false;
}

IVolumeService *installedService = nullptr;

} // namespace

MountProbe MountProbe::system()
{
    return {systemDiskIsRemovable, [](const QString &path) { return DirectoryExists(path); }};
}

QString WholeDiskName(const QString &blockDevice)
{
    qsizetype stemEnd = blockDevice.size();
    while (stemEnd > 0 && blockDevice[stemEnd - 1].isDigit())
        --stemEnd;
    if (stemEnd == blockDevice.size() || stemEnd == 0)
        return blockDevice;
    const QStringView stem = QStringView(blockDevice).left(stemEnd);
    // Disks whose names end in a number mark partitions with "p": nvme0n1p2,
    // mmcblk0p1, loop0p1.
    if (stem.size() >= 2 && stem.back() == QLatin1Char('p') && stem[stem.size() - 2].isDigit())
        return stem.chopped(1).toString();
    // Disks named by letters take the number directly: sda1, vdb2, xvda1.
    for (const QLatin1String prefix :
         {QLatin1String("sd"), QLatin1String("hd"), QLatin1String("vd"), QLatin1String("xvd")}) {
        if (stem.size() > prefix.size() && stem.startsWith(prefix)
            && std::all_of(stem.begin() + prefix.size(), stem.end(),
                           [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }))
            return stem.toString();
    }
    return blockDevice;
}

QList<Volume> ParseMountInfo(const QByteArray &mountInfo, const MountProbe &probe)
{
    // A later mount on the same folder hides the earlier one, so the last
    // entry of each mount point decides.
    QMap<QString, std::optional<Volume>> byMountPoint;
    for (const QByteArray &line : mountInfo.split('\n')) {
        if (const std::optional<MountEntry> entry = parseMountLine(line.trimmed()))
            byMountPoint.insert(entry->mountPoint, volumeOfMount(*entry, probe));
    }
    QList<Volume> volumes;
    bool haveRoot = false;
    for (const std::optional<Volume> &volume : std::as_const(byMountPoint)) {
        if (volume) {
            haveRoot = haveRoot || volume->root == QLatin1String("/");
            volumes.append(*volume);
        }
    }
    if (!haveRoot)
        volumes.append(Volume{QStringLiteral("/"), VolumeKind::Fixed, QString(), QString()});
    sortVolumes(volumes);
    return volumes;
}

std::optional<Volume> FindVolumeOf(const QList<Volume> &volumes, const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString absolute = ExpandFileName(path);
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        const bool holds = volume.root == QLatin1String("/") || isUnder(absolute, volume.root);
        if (holds && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

SystemVolumeService::SystemVolumeService(QString mountInfoPath, MountProbe probe)
    : m_mountInfoPath(std::move(mountInfoPath)), m_probe(std::move(probe))
{
}

QList<Volume> SystemVolumeService::VolumeList() const
{
    QFile file(m_mountInfoPath);
    QByteArray text;
    // Without a readable table only "/" is known, which is still a sound list.
    if (file.open(QIODevice::ReadOnly))
        text = file.read(MaxMountInfoSize);
    return ParseMountInfo(text, m_probe);
}

int SystemVolumeService::DriveType(const QString &root) const
{
    const QString wanted = normalizedRoot(root);
    if (wanted.isEmpty())
        return VolumeKind::NoRoot;
    for (const Volume &volume : VolumeList()) {
        if (volume.root == wanted)
            return volume.kind;
    }
    return VolumeKind::NoRoot;
}

bool SystemVolumeService::HasData(const QString &root) const
{
    if (root.isEmpty())
        return false;
    struct statvfs info {};
    if (::statvfs(EncodeFileName(root).constData(), &info) != 0)
        return false;
    return info.f_blocks > info.f_bfree;
}

std::optional<Volume> SystemVolumeService::VolumeOf(const QString &path) const
{
    return FindVolumeOf(VolumeList(), path);
}

IVolumeService &Volumes::service()
{
    static SystemVolumeService system;
    return installedService ? *installedService : system;
}

void Volumes::setService(IVolumeService *service)
{
    installedService = service;
}
