/*
 * Checks how lines of a Linux mount table become a sorted list of volumes, and how the volume
 * services answer from such a list. The parser tests build table text with mountLine and replace
 * the questions about the machine's disks and folders with fakeProbe, so their results do not
 * depend on the hardware. The service tests then read a table from a temporary file, read the
 * machine's own, and finally swap the global service for a fake. That last swap is shared state
 * and has to be undone before the test ends.
 */
#include "support/FakeVolumes.h"
#include "platform/Volumes.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Disks the tests call removable, and mount points that are single files.
MountProbe fakeProbe(QStringList *askedDisks = nullptr)
{
    // The first function gets a whole disk's name without `/dev/`, the second a mount point. The
    // list behind `askedDisks` must outlive the probe, since the pointer is kept in the function.
    return {[askedDisks](const QString &disk) {
                if (askedDisks)
                    askedDisks->append(disk);
                // Partitions are not listed: `/dev/sdb1` counts as removable only if the parser
                // has cut it down to `sdb` first.
                return disk == "sdb" || disk == "mmcblk0";
            },
            [](const QString &path) { return !path.endsWith("hosts"); }};
}

QByteArray mountLine(const char *fsRoot, const char *mountPoint, const char *fsType,
                     const char *source)
{
    // The leading numbers are the same in every line made here, so tests with several mounts tell
    // them apart by mount point and source alone. The text goes in unescaped; callers write `\040`
    // for a blank themselves.
    return QByteArray("40 28 8:17 ") + fsRoot + ' ' + mountPoint
        + " rw,nosuid,relatime shared:1 - " + fsType + ' ' + source + " rw\n";
}

std::optional<Volume> findRoot(const QList<Volume> &volumes, const QString &root)
{
    // Returns a copy, so the result stays valid when the list is a temporary.
    for (const Volume &v : volumes) {
        if (v.root == root)
            return v;
    }
    return std::nullopt;
}

QStringList roots(const QList<Volume> &volumes)
{
    QStringList result;
    for (const Volume &v : volumes)
        result << v.root;
    return result;
}

} // namespace

TEST(MountInfo, WhichMountsAreVolumesAndOfWhatKind)
{
    // Shares the `kind` column with the VolumeKind values and marks rows that must give no volume.
    constexpr int None = -1;
    // Several rows differ in one respect only, to show what decides. A tmpfs is a RAM disk at
    // `/tmp` but nothing under `/run` or `/dev`. An overlay counts at `/` but not at
    // `/mnt/merged`. gocryptfs counts under `/mnt` but not under `/home`. `/dev/sr0` makes a CD
    // even with hfsplus on it. `/data/stick` is removable by its disk, not its place. A mounted
    // subfolder such as `/srv/data` is a volume, while `/etc/hosts` is refused because the probe
    // calls its mount point no folder.
    const struct {
        const char *fsRoot;
        const char *mountPoint;
        const char *fsType;
        const char *source;
        const char *root; // the volume expected, or the mount point checked for absence
        int kind;
    } cases[] = {
        {"/", "/", "ext4", "/dev/sda2", "/", VolumeKind::Fixed},
        {"/", "/", "overlay", "overlay", "/", VolumeKind::Fixed},
        {"/", "/media/zoe/My\\040Stick", "vfat", "/dev/sdb1", "/media/zoe/My Stick", VolumeKind::Removable},
        {"/", "/media/zoe/a\\134b\\011c", "vfat", "/dev/sdb2", "/media/zoe/a\\b\tc", VolumeKind::Removable},
        {"/", "/run/media/zoe/CARD", "exfat", "/dev/mmcblk0p1", "/run/media/zoe/CARD", VolumeKind::Removable},
        {"/", "/mnt/backup", "ext4", "/dev/sdc1", "/mnt/backup", VolumeKind::Fixed},
        {"/", "/home", "ext4", "/dev/nvme0n1p3", "/home", VolumeKind::Fixed},
        {"/", "/data/stick", "vfat", "/dev/sdb1", "/data/stick", VolumeKind::Removable},
        {"/", "/srv/export", "nfs4", "server:/export", "/srv/export", VolumeKind::Remote},
        {"/", "/mnt/share", "cifs", "//server/share", "/mnt/share", VolumeKind::Remote},
        {"/", "/home/zoe/remote", "fuse.sshfs", "zoe@host:", "/home/zoe/remote", VolumeKind::Remote},
        {"/", "/media/cdrom", "iso9660", "/dev/sr0", "/media/cdrom", VolumeKind::CdRom},
        {"/", "/media/dvd", "udf", "/dev/sr1", "/media/dvd", VolumeKind::CdRom},
        {"/", "/mnt/disc", "hfsplus", "/dev/sr0", "/mnt/disc", VolumeKind::CdRom},
        {"/", "/tmp", "tmpfs", "tmpfs", "/tmp", VolumeKind::RamDisk},
        {"/", "/mnt/ram", "ramfs", "ramfs", "/mnt/ram", VolumeKind::RamDisk},
        {"/", "/mnt/vault", "fuse.gocryptfs", "vault", "/mnt/vault", VolumeKind::Fixed},
        {"/srv/data", "/mnt/data", "ext4", "/dev/sda2", "/mnt/data", VolumeKind::Fixed},
        // Never volumes.
        {"/", "/run/user/1000", "tmpfs", "tmpfs", "/run/user/1000", None},
        {"/", "/dev/shm", "tmpfs", "tmpfs", "/dev/shm", None},
        {"/", "/run/media/zoe/x", "tmpfs", "tmpfs", "/run/media/zoe/x", None},
        {"/", "/proc", "proc", "proc", "/proc", None},
        {"/", "/sys", "sysfs", "sysfs", "/sys", None},
        {"/", "/sys/fs/cgroup", "cgroup2", "cgroup2", "/sys/fs/cgroup", None},
        {"/", "/mnt/cg", "cgroup", "cgroup", "/mnt/cg", None},
        {"/", "/dev/pts", "devpts", "devpts", "/dev/pts", None},
        {"/", "/boot", "ext4", "/dev/sda1", "/boot", None},
        {"/", "/boot/efi", "vfat", "/dev/sda1", "/boot/efi", None},
        {"/", "/efi", "vfat", "/dev/sda1", "/efi", None},
        {"/", "/var", "ext4", "/dev/sda3", "/var", None},
        {"/", "/var/lib/docker/overlay2/x/merged", "overlay", "overlay", "/var/lib/docker/overlay2/x/merged", None},
        {"/", "/mnt/merged", "overlay", "overlay", "/mnt/merged", None},
        {"/", "/usr", "ext4", "/dev/sda4", "/usr", None},
        {"/", "/snap/core/123", "squashfs", "/dev/loop0", "/snap/core/123", None},
        {"/", "/home/zoe/.cache/doc", "fuse.portal", "portal", "/home/zoe/.cache/doc", None},
        {"/", "/home/zoe/vault", "fuse.gocryptfs", "vault", "/home/zoe/vault", None},
        {"/etc/hosts", "/mnt/hosts", "ext4", "/dev/sda2", "/mnt/hosts", None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mountPoint);
        // Each row is parsed as a table of its own, so no row can hide or replace another.
        const QList<Volume> volumes =
            ParseMountInfo(mountLine(c.fsRoot, c.mountPoint, c.fsType, c.source), fakeProbe());
        const std::optional<Volume> found = findRoot(volumes, QString::fromUtf8(c.root));
        if (c.kind == None) {
            // The message is evaluated only when the check fails, which means `found` holds a
            // volume; an empty one is never dereferenced.
            EXPECT_FALSE(found) << "kind " << found->kind;
            EXPECT_EQ(roots(volumes), QStringList{"/"}); // "/" is there even when the table lacks it
            continue;
        }
        // Stops the whole test, remaining rows included, because the checks below dereference
        // `found`.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->kind, c.kind);
        EXPECT_EQ(found->fsType, c.fsType);
        EXPECT_EQ(found->device, c.source);
    }
}

// The table holds a mount point's bytes as they are (only blanks, tabs, line
// breaks and backslashes are escaped); a name that is not UTF-8 must still
// lead to its folder.
TEST(MountInfo, MountPointsThatAreNotUtf8KeepTheirBytes)
{
    const QList<Volume> volumes =
        ParseMountInfo(mountLine("/", "/media/zoe/caf\xe9\\040x", "vfat", "/dev/sdb1"), fakeProbe());
    // Two, because "/" is added to the single mount in the table. It sorts first, so the mount is
    // the last entry.
    ASSERT_EQ(volumes.size(), 2);
    // Compared as bytes: a lone `\xe9` is not valid UTF-8 and would be lost in an ordinary
    // conversion to text. The escaped blank must still be decoded beside it.
    EXPECT_EQ(EncodeFileName(volumes.last().root), QByteArray("/media/zoe/caf\xe9 x"));
}

TEST(MountInfo, PartitionsAreAskedAboutByTheirWholeDisk)
{
    // Cutting off trailing digits is not enough. It suits `sda1`, but `nvme0n1` and `mmcblk0` end
    // in a digit of their own and mark partitions with `p` and a number, while `sr0`, `dm-0` and
    // `md127` are already whole and must stay unchanged.
    const struct {
        const char *device;
        const char *disk;
    } cases[] = {
        {"sda1", "sda"},         {"sda", "sda"},         {"sdab12", "sdab"},
        {"vdb2", "vdb"},         {"xvda1", "xvda"},      {"nvme0n1p2", "nvme0n1"},
        {"nvme0n1", "nvme0n1"},  {"mmcblk0p1", "mmcblk0"}, {"mmcblk0", "mmcblk0"},
        {"loop0p1", "loop0"},    {"loop0", "loop0"},     {"sr0", "sr0"},
        {"dm-0", "dm-0"},        {"md127", "md127"},     {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeDiskName(c.device), c.disk) << c.device;

    QStringList asked;
    ParseMountInfo(mountLine("/", "/media/a", "vfat", "/dev/sdb1")
                       + mountLine("/", "/media/b", "ext4", "/dev/nvme1n1p2"),
                   fakeProbe(&asked));
    // One question for each mount, in table order; the added "/" causes none.
    EXPECT_EQ(asked, (QStringList{"sdb", "nvme1n1"}));
}

TEST(MountInfo, OrderingHiddenMountsAndDamagedLines)
{
    // Later lines win for the same mount point. The CD replaces the stick at `b`, and the autofs
    // line, itself no volume, removes `gone` altogether instead of letting the stick show through.
    const QByteArray table = mountLine("/", "/mnt", "ext4", "/dev/sdc1")
        + mountLine("/", "/media/zoe/b", "vfat", "/dev/sdb1")
        + "garbage\n"
        + "41 28 8:1 / /media/cut rw - \n" // no type and source
        + "42 28 8:1 / /media/nodash rw shared:1 ext4 /dev/sdc1 rw x y\n"
        + mountLine("/", "/", "ext4", "/dev/sda2")
        + mountLine("/", "/media/zoe/a", "vfat", "/dev/sdb2")
        + mountLine("/", "/media/zoe/b", "iso9660", "/dev/sr0")  // mounted over the stick
        + mountLine("/", "/media/zoe/gone", "vfat", "/dev/sdb3")
        + mountLine("/", "/media/zoe/gone", "autofs", "systemd-1") + "\n\n";
    const QList<Volume> volumes = ParseMountInfo(table, fakeProbe());
    // Sorted by root, not in table order: `/mnt` comes first in the table and last here. Damaged
    // lines are skipped without costing their neighbours.
    EXPECT_EQ(roots(volumes), (QStringList{"/", "/media/zoe/a", "/media/zoe/b", "/mnt"}));
    EXPECT_EQ(findRoot(volumes, "/media/zoe/b")->kind, VolumeKind::CdRom);
    // The table's own "/" line is used, with its device, although it comes after other mounts.
    EXPECT_EQ(findRoot(volumes, "/")->device, "/dev/sda2");
}

TEST(MountInfo, VolumeOfAPathIsTheLongestRootHoldingIt)
{
    // "/" comes first and holds every absolute path, so taking the first match would give the
    // wrong answer for the deeper roots.
    const QList<Volume> volumes = {
        {"/", VolumeKind::Fixed, {}, {}},
        {"/media/usb", VolumeKind::Removable, {}, {}},
        {"/media/usb/inner", VolumeKind::CdRom, {}, {}},
        {"/media/usb2", VolumeKind::Remote, {}, {}},
    };
    // Paths are tidied before they are compared: `/media/usb/inner/../z` becomes `/media/usb/z`
    // and so leaves the inner CD.
    const struct {
        const char *path;
        const char *root;
    } cases[] = {
        {"/media/usb", "/media/usb"},
        {"/media/usb/", "/media/usb"},
        {"/media/usb/x/y.exe", "/media/usb"},
        {"/media/usb2/f", "/media/usb2"}, // not a folder of /media/usb
        {"/media/usb/inner/z", "/media/usb/inner"},
        {"/media/usb/inner/../z", "/media/usb"},
        {"/media", "/"},
        {"/etc/passwd", "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<Volume> volume = FindVolumeOf(volumes, c.path);
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->root, c.root);
    }
    // An empty path is on no volume, not on "/".
    EXPECT_FALSE(FindVolumeOf(volumes, ""));
}

TEST(SystemVolumes, AnswersFromTheMountTable)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("mountinfo");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mountLine("/", "/", "ext4", "/dev/sda2") + mountLine("/", "/media/usb", "vfat", "/dev/sdb1")
               + mountLine("/", "/media/cd", "iso9660", "/dev/sr0"));
    // The service opens the table by name, so the buffered bytes have to reach the disk first.
    file.close();

    const SystemVolumeService service(table, fakeProbe());
    EXPECT_EQ(roots(service.VolumeList()), (QStringList{"/", "/media/cd", "/media/usb"}));
    EXPECT_EQ(service.DriveType("/"), VolumeKind::Fixed);
    EXPECT_EQ(service.DriveType("/media/usb/"), VolumeKind::Removable);
    EXPECT_EQ(service.DriveType("/media/cd"), VolumeKind::CdRom);
    // DriveType wants the root of a volume itself, with or without a closing slash. `/media`
    // merely lies on "/", so it has no kind, whereas VolumeOf below accepts a path deep inside a
    // volume.
    EXPECT_EQ(service.DriveType("/media"), VolumeKind::NoRoot);
    EXPECT_EQ(service.DriveType(""), VolumeKind::NoRoot);
    EXPECT_EQ(service.VolumeOf("/media/cd/setup/pictaro")->kind, VolumeKind::CdRom);

    // Without a table only "/" is known.
    const SystemVolumeService blind(dir.filePath("absent"), fakeProbe());
    EXPECT_EQ(roots(blind.VolumeList()), QStringList{"/"});
}

TEST(SystemVolumes, HasDataAsksTheFileSystem)
{
    const SystemVolumeService service;
    EXPECT_TRUE(service.HasData("/")); // the system itself is on it
    EXPECT_FALSE(service.HasData("/no/such/volume"));
    EXPECT_FALSE(service.HasData(""));
    // This machine's own table gives "/" first, as a fixed disk.
    const QList<Volume> volumes = service.VolumeList();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.front().root, "/");
    // Expects the machine running the tests to have its root on a fixed disk or an overlay, not on
    // a network or CD mount.
    EXPECT_EQ(volumes.front().kind, VolumeKind::Fixed);
}

TEST(FakeVolumeService, StandsInForTheMachinesVolumes)
{
    // Kept to prove by address that the very same service is back afterwards.
    IVolumeService *const machine = &Volumes::service();
    {
        // The inner block ends the fake's life before the last check, which needs its destructor
        // to have run.
        FakeVolumes fake;
        const QString disk = fake.add("disk", VolumeKind::Fixed);
        const QString cd = fake.add("cdrom", VolumeKind::CdRom);
        const QString floppy = fake.add("floppy", VolumeKind::Removable, false);
        Volumes::setService(&fake);
        IVolumeService &service = Volumes::service();

        // Sorted by root like the real list, though the disk was added first.
        EXPECT_EQ(roots(service.VolumeList()), (QStringList{cd, disk, floppy}));
        EXPECT_TRUE(QFileInfo(cd).isDir());
        EXPECT_EQ(service.DriveType(cd + "/"), VolumeKind::CdRom);
        EXPECT_EQ(service.DriveType(fake.basePath()), VolumeKind::NoRoot);
        EXPECT_TRUE(service.HasData(disk));
        EXPECT_FALSE(service.HasData(floppy));
        fake.setHasData(floppy, true);
        EXPECT_TRUE(service.HasData(floppy));
        EXPECT_EQ(service.VolumeOf(cd + "/bin/pictaro")->root, cd);
        // The fake adds no "/" of its own, so a path outside its volumes has none.
        EXPECT_FALSE(service.VolumeOf(fake.basePath() + "/elsewhere"));

        Volumes::setService(nullptr);
        EXPECT_EQ(&Volumes::service(), machine);
        // Installed again so that the destructor has something to undo; after the null above, the
        // last check would pass without it.
        Volumes::setService(&fake);
    } // the fake uninstalls itself
    EXPECT_EQ(&Volumes::service(), machine);
}
