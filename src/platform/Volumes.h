#pragma once
// The machine's volumes, which the program shows as its drives: "/" and the
// mounts a user would call a disk, a stick, a disc or a network share. A volume
// is named by its root path ("/", "/media/usb"); its kind keeps the numbering
// the program's rules are written in.
//
// The program reaches them only through Volumes::service(), so tests install a
// double (tests/support/FakeVolumes.h) and never depend on this machine's mounts.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace VolumeKind {
constexpr int Unknown = 0;
constexpr int NoRoot = 1; // no volume has this root
constexpr int Removable = 2;
constexpr int Fixed = 3;
constexpr int Remote = 4;
constexpr int CdRom = 5;
constexpr int RamDisk = 6;
} // namespace VolumeKind

struct Volume {
    QString root;   // mount point without a trailing "/", except "/" itself
    int kind = VolumeKind::Unknown;
    QString device; // the mount's source: "/dev/sdb1", "server:/export", "tmpfs"
    QString fsType; // "ext4", "vfat", "nfs4", "fuse.sshfs" ...

    bool operator==(const Volume &) const = default;
};

class IVolumeService {
public:
    virtual ~IVolumeService() = default;
    // Every volume, "/" first, then in order of their root paths.
    virtual QList<Volume> VolumeList() const = 0;
    // The kind of the volume whose root is `root` (a trailing "/" allowed), or
    // VolumeKind::NoRoot when no volume has that root.
    virtual int DriveType(const QString &root) const = 0;
    // Whether the volume at `root` holds anything: its blocks in use are more
    // than zero. False when it cannot be asked (no medium, not mounted).
    virtual bool HasData(const QString &root) const = 0;
    // The volume that holds `path`: the one with the longest root that is the
    // path or one of its parent folders. None for an empty path.
    virtual std::optional<Volume> VolumeOf(const QString &path) const = 0;
};

// Where the program finds the volume service.
class Volumes {
public:
    static IVolumeService &service();
    // Installs a service the caller keeps alive; nullptr puts the machine's back.
    static void setService(IVolumeService *service);
};

// What reading the mount table needs to ask the system beyond the table's text.
struct MountProbe {
    // Whether whole disk `disk` ("sdb", "nvme0n1", "mmcblk0") is removable.
    std::function<bool(const QString &disk)> isRemovableDisk;
    // Whether `path` is a folder (a bind mount of a single file is not a volume).
    std::function<bool(const QString &path)> isDirectory;

    // The probe of this machine: /sys/class/block/<disk>/removable and stat().
    static MountProbe system();
};

// The volumes described by the text of a mount table in the format of
// /proc/self/mountinfo, ordered as IVolumeService::VolumeList() orders them. "/" is
// always among them, as a fixed disk, even when the table lacks it.
QList<Volume> ParseMountInfo(const QByteArray &mountInfo, const MountProbe &probe);

// The whole disk a partition belongs to, by the kernel's naming: "sda1" ->
// "sda", "nvme0n1p2" -> "nvme0n1", "mmcblk0p1" -> "mmcblk0"; any other name
// ("sr0", "nvme0n1", "dm-0") is returned as it is.
QString WholeDiskName(const QString &blockDevice);

// The volume among `volumes` that holds `path` (see IVolumeService::VolumeOf).
std::optional<Volume> FindVolumeOf(const QList<Volume> &volumes, const QString &path);

// The volumes of this machine, read from a mount table each time they are
// asked for, so a disc or stick inserted while the program runs appears.
class SystemVolumeService : public IVolumeService {
public:
    explicit SystemVolumeService(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                 MountProbe probe = MountProbe::system());

    QList<Volume> VolumeList() const override;
    int DriveType(const QString &root) const override;
    bool HasData(const QString &root) const override;
    std::optional<Volume> VolumeOf(const QString &path) const override;

private:
    QString m_mountInfoPath;
    MountProbe m_probe;
};
