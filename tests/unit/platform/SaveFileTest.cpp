#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/InterruptCleanup.h"

#include "InChild.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QIODevice>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <vector>
#include <unistd.h>

using fixtures::ReadFile;
using fixtures::WriteFile;

namespace {

// An image through the atomic writer, as the window saves its bitmaps.
void SaveImageAtomically(const QString &fileName, const QImage &image, const char *format, SaveBatch *batch = nullptr)
{
    SaveFileAtomically(fileName, [&](QIODevice &device) {
        if (!image.save(&device, format))
            throw EWriteError();
    }, batch);
}

// The names in `folder`, hidden ones too, as their bytes: a temporary file
// left behind shows here.
QList<QByteArray> Entries(const QString &folder)
{
    QList<QByteArray> names;
    DIR *listing = ::opendir(EncodeFileName(folder).constData());
    if (!listing)
        return {"<no folder>"};
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Status(const QString &path)
{
    struct stat status {};
    if (::lstat(EncodeFileName(path).constData(), &status) != 0)
        status.st_ino = 0;
    return status;
}

// Bytes that do not compress, so that a PNG of them is as large as they are.
QImage Noise(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    return image;
}

// `count` records of 766 bytes, each numbered, so that a record out of place
// or missing shows.
QByteArray Records(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        QByteArray record = QByteArray::number(i).leftJustified(766, char('a' + i % 26));
        bytes += record;
    }
    return bytes;
}

class SaveFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("target")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SaveFileTest, ContentOfManySmallWritesAndOfAWriterThatFillsInItsHeaderLast)
{
    const QByteArray records = Records(500); // several blocks
    SaveFileAtomically(path(), [&](QIODevice &device) {
        ASSERT_EQ(device.write("HEADER??"), 8);
        for (qsizetype at = 0; at < records.size(); at += 766)
            ASSERT_EQ(device.write(records.mid(at, 766)), 766);
        ASSERT_TRUE(device.seek(6));
        ASSERT_EQ(device.write("OK"), 2);
        ASSERT_TRUE(device.seek(device.size()));
        ASSERT_EQ(device.write("END"), 3);
    });
    EXPECT_EQ(ReadFile(path()), "HEADEROK" + records + "END");

    SaveBytesAtomically(path(), "short");
    EXPECT_EQ(ReadFile(path()), "short");
    SaveBytesAtomically(path(), {});
    EXPECT_EQ(ReadFile(path()), "");
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"target"});

    // A file that can be made again is as whole and in place, new or
    // replacing another, with nothing left beside it.
    SaveBytesAtomically(path("cache"), records, Durability::Content);
    EXPECT_EQ(ReadFile(path("cache")), records);
    SaveBytesAtomically(path("cache"), "again", Durability::Content);
    EXPECT_EQ(ReadFile(path("cache")), "again");
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"cache", "target"}));
}

// A full disk at any point of a save, shown by a file size limit in a child:
// the save is an error, the earlier file stays byte for byte, and nothing is
// left beside it.
// A writer that declines (a command that found nothing to save) leaves
// every case as it was: no new file, the earlier one untouched, also when it
// would have been written in place, and nothing left beside them.
TEST_F(SaveFileTest, DeclinedSaveLeavesEverythingAsItWas)
{
    ASSERT_TRUE(WriteFile(path("earlier"), "earlier bytes"));
    ASSERT_TRUE(WriteFile(path("linked"), "linked bytes"));
    ASSERT_EQ(::link(EncodeFileName(path("linked")).constData(), EncodeFileName(path("second name")).constData()), 0);
    const QList<QByteArray> before = Entries(dir.path());
    for (const char *name : {"new", "earlier", "linked"}) {
        const bool saved = SaveFileAtomicallyUnlessDeclined(path(name), [](QIODevice &device) {
            device.write("half of something");
            return false;
        });
        EXPECT_FALSE(saved) << name;
    }
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_EQ(ReadFile(path("earlier")), "earlier bytes");
    EXPECT_EQ(ReadFile(path("second name")), "linked bytes");
    EXPECT_TRUE(SaveFileAtomicallyUnlessDeclined(path("new"), [](QIODevice &device) { return device.write("x") == 1; }));
    EXPECT_EQ(ReadFile(path("new")), "x");
}

TEST_F(SaveFileTest, FullDiskIsAnErrorAndKeepsTheEarlierFile)
{
    const QByteArray records = Records(2000);
    const QImage noise = Noise(300);
    const struct {
        const char *name;
        rlim_t limit;
        std::function<void(const QString &)> save;
    } cases[] = {
        {"records, the disk full after a few blocks", 200 * 1024,
         [&](const QString &to) {
             SaveFileAtomically(to, [&](QIODevice &device) {
                 for (qsizetype at = 0; at < records.size(); at += 766)
                     if (device.write(records.mid(at, 766)) != 766)
                         throw EWriteError();
             });
         }},
        {"a writer that ignores its failed writes", 200 * 1024,
         [&](const QString &to) {
             SaveFileAtomically(to, [&](QIODevice &device) { device.write(records); });
         }},
        {"less than a block, failing only at the final flush", 1000,
         [&](const QString &to) { SaveBytesAtomically(to, records.left(10000)); }},
        {"a PNG picture", 64 * 1024, [&](const QString &to) { SaveImageAtomically(to, noise, "png"); }},
        {"a bitmap", 64 * 1024, [&](const QString &to) { SaveImageAtomically(to, noise, "bmp"); }},
        {"a file that can be made again, its name not waited for", 1000,
         [&](const QString &to) { SaveBytesAtomically(to, records.left(10000), Durability::Content); }},
        {"in a batch", 200 * 1024,
         [&](const QString &to) {
             SaveBatch batch;
             SaveBytesAtomically(to, records, &batch);
             batch.Finish();
         }},
    };
    const QByteArray earlier = QByteArray("earlier content\n").repeated(100);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(path(), earlier));
        const std::string outcome = inchild::Run([&] {
            inchild::LimitFileSize(c.limit);
            return inchild::Outcome([&] { c.save(path()); });
        });
        EXPECT_EQ(outcome, "threw Stream write error");
        EXPECT_EQ(ReadFile(path()), earlier);
        EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"target"});
    }
}

TEST_F(SaveFileTest, ImagesThatCannotBeWrittenAreErrors)
{
    ASSERT_TRUE(WriteFile(path(), "earlier"));
    EXPECT_THROW(SaveImageAtomically(path(), QImage(), "png"), EWriteError);
    EXPECT_THROW(SaveImageAtomically(path(), Noise(4), "no such format"), EWriteError);
    EXPECT_EQ(ReadFile(path()), "earlier");
    SaveImageAtomically(path(), Noise(4), "png");
    EXPECT_EQ(QImage(path()).pixel(3, 3), Noise(4).pixel(3, 3));
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"target"});
}

TEST_F(SaveFileTest, FailuresKeepTheEarlierFileAndSayWhich)
{
    ASSERT_TRUE(WriteFile(path(), "earlier"));
    // An exception of the writer travels on as it is.
    EXPECT_THROW(SaveFileAtomically(path(), [](QIODevice &device) {
                     device.write("half");
                     throw std::runtime_error("encoder gave up");
                 }),
                 std::runtime_error);
    EXPECT_EQ(ReadFile(path()), "earlier");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(EncodeFileName(path("pipe")).constData(), 0600), 0);
    const QString cannotCreate[] = {
        path("missing/file"), // no such folder
        path("folder"),       // a folder
        path("pipe"),         // a pipe: refused without opening (which would block)
        path("target/inside"),
        path("folder/"),
    };
    for (const QString &target : cannotCreate) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(inchild::Outcome([&] { SaveBytesAtomically(target, "new"); }),
                  "threw Cannot create file " + target.toStdString());
    }
    EXPECT_EQ(ReadFile(path()), "earlier");
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"folder", "pipe", "target"}));
}

TEST_F(SaveFileTest, PermissionsOfTheEarlierFileOrOfTheUmask)
{
    const mode_t previousMask = ::umask(022);
    SaveBytesAtomically(path("new"), "new");
    EXPECT_EQ(Status(path("new")).st_mode & 07777, 0644u);

    ASSERT_TRUE(WriteFile(path(), "earlier"));
    ASSERT_EQ(::chmod(EncodeFileName(path()).constData(), 0604), 0);
    SaveBytesAtomically(path(), "replaced");
    EXPECT_EQ(Status(path()).st_mode & 07777, 0604u);
    EXPECT_EQ(ReadFile(path()), "replaced");
    // Bits the umask takes from a new file come back from the earlier one.
    ASSERT_EQ(::chmod(EncodeFileName(path()).constData(), 0666), 0);
    SaveBytesAtomically(path(), "again");
    EXPECT_EQ(Status(path()).st_mode & 07777, 0666u);
    ::umask(previousMask);
}

TEST_F(SaveFileTest, HardLinkedFileKeepsItsInodeAndEveryNameSeesTheNewContent)
{
    ASSERT_TRUE(WriteFile(path("a"), QByteArray("earlier, longer than the new content\n").repeated(300)));
    ASSERT_EQ(::link(EncodeFileName(path("a")).constData(), EncodeFileName(path("b")).constData()), 0);
    const ino_t inode = Status(path("a")).st_ino;

    for (const QByteArray &content : {Records(200), QByteArray("shorter")}) { // grows, then shrinks
        SaveBytesAtomically(path("a"), content);
        EXPECT_EQ(Status(path("a")).st_ino, inode);
        EXPECT_EQ(Status(path("a")).st_nlink, 2u);
        EXPECT_EQ(ReadFile(path("a")), content);
        EXPECT_EQ(ReadFile(path("b")), content);
    }
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"a", "b"}));
}

// A real full disk (a small file system of the child's own) while the new
// content is written into a hard-linked file: its earlier bytes come back.
TEST_F(SaveFileTest, FullDiskWhileWritingInPlacePutsTheEarlierBytesBack)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk"));
    const QString a = path("disk/a");
    const QString b = path("disk/b");
    const QByteArray earlier = QByteArray("earlier\n").repeated(1024); // 2 pages
    const std::string report = inchild::Run([&]() -> std::string {
        // 16 pages: the new content, staged beside it and the earlier copy,
        // leave too few for the file to grow.
        const std::string problem = inchild::MountSmallDisk(EncodeFileName(path("disk")), 64 * 1024);
        if (!problem.empty())
            return "skip: " + problem;
        if (!WriteFile(a, earlier) || ::link(EncodeFileName(a).constData(), EncodeFileName(b).constData()) != 0)
            return "cannot set up";
        const ino_t inode = Status(a).st_ino;
        std::string result = inchild::Outcome([&] { SaveBytesAtomically(a, Records(52)); });
        if (ReadFile(a) != earlier || ReadFile(b) != earlier || Status(a).st_size != earlier.size())
            result += ", earlier content lost";
        if (Status(a).st_ino != inode)
            result += ", inode changed";
        if (Entries(path("disk")) != QList<QByteArray>{"a", "b"})
            result += ", other files left";
        // Content that fits is still written in place.
        result += "; " + inchild::Outcome([&] { SaveBytesAtomically(a, "fits"); });
        if (ReadFile(b) != "fits")
            result += ", not written in place";
        return result;
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "threw Stream write error; saved");
}

TEST_F(SaveFileTest, SymbolicLinkIsWrittenThroughAndStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    ASSERT_TRUE(WriteFile(path("real/file"), "earlier"));
    ASSERT_EQ(::symlink("real/file", EncodeFileName(path("link")).constData()), 0);
    ASSERT_EQ(::symlink("real/absent", EncodeFileName(path("dangling")).constData()), 0);

    SaveBytesAtomically(path("link"), "through the link");
    EXPECT_TRUE(S_ISLNK(Status(path("link")).st_mode));
    EXPECT_EQ(ReadFile(path("real/file")), "through the link");
    SaveBytesAtomically(path("dangling"), "made at the link's target");
    EXPECT_TRUE(S_ISLNK(Status(path("dangling")).st_mode));
    EXPECT_EQ(ReadFile(path("real/absent")), "made at the link's target");
    EXPECT_EQ(Entries(path("real")), (QList<QByteArray>{"absent", "file"}));

    ASSERT_EQ(::symlink("loop", EncodeFileName(path("loop")).constData()), 0);
    EXPECT_THROW(SaveBytesAtomically(path("loop"), "x"), EFCreateError);
}

// In a shared folder (sticky, anyone may write) a link is followed only when
// the writer or the folder's owner made it: a link another user planted
// there is refused by name, and the file it points at stays.
TEST_F(SaveFileTest, LinkPlantedByAnotherUserInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    const uid_t Us = ::geteuid();
    const uid_t Other = inchild::Nobody;
    const struct {
        const char *name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a shared folder", 01777, Us, Other, false},
        {"the writer's own link there", 01777, Us, Us, true},
        {"the folder owner's link", 01777, Other, Other, true},
        {"a folder anyone may write into but not sticky", 0777, Us, Other, true},
        {"a sticky folder only its owner may write into", 01755, Us, Other, true},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QString::number(number++));
        ASSERT_TRUE(QDir().mkpath(folder + "/shared"));
        const QByteArray shared = EncodeFileName(folder + "/shared");
        ASSERT_EQ(::chmod(shared.constData(), c.folderMode), 0);
        ASSERT_EQ(::chown(shared.constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_TRUE(WriteFile(folder + "/mine", "the writer's own file"));
        const QByteArray link = shared + "/out";
        ASSERT_EQ(::symlink("../mine", link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), c.linkOwner, c.linkOwner), 0);
        std::string outcome = "saved";
        try {
            SaveBytesAtomically(folder + "/shared/out", "new");
        } catch (const EFCreateError &error) {
            outcome = (error.Message() + ": " + error.Reason()).toStdString();
        }
        if (c.followed) {
            EXPECT_EQ(outcome, "saved");
            EXPECT_EQ(ReadFile(folder + "/mine"), "new");
        } else {
            EXPECT_EQ(outcome, "Cannot create file " + (folder + "/shared/out").toStdString() + ": the link "
                                   + link.toStdString() + " was made by another user in a shared folder");
            EXPECT_EQ(ReadFile(folder + "/mine"), "the writer's own file");
        }
        EXPECT_TRUE(S_ISLNK(Status(folder + "/shared/out").st_mode));
    }

    // A link of the writer's own that leads to a planted one is refused at
    // the planted one.
    ASSERT_EQ(::symlink(EncodeFileName(path("0/shared/out")).constData(), EncodeFileName(path("mine too")).constData()), 0);
    EXPECT_THROW(SaveBytesAtomically(path("mine too"), "new"), EFCreateError);
    EXPECT_EQ(ReadFile(path("0/mine")), "the writer's own file");
}

// Replacing a file keeps its access list and its other extended attributes,
// and its permission bits (which with an access list hold its mask).
TEST_F(SaveFileTest, AccessListAndExtendedAttributesOfTheEarlierFileStay)
{
    ASSERT_TRUE(WriteFile(path(), "earlier"));
    const QByteArray file = EncodeFileName(path());
    ASSERT_EQ(::chmod(file.constData(), 0640), 0);
    const char *note = "user.pictaro.note";
    const bool userAttributes = ::setxattr(file.constData(), note, "kept", 4, 0) == 0;
    // A user nobody may read and write the file, its group nothing.
    const bool accessLists = std::system(("setfacl -m u:65534:rw,g::- '" + file + "' 2>/dev/null").constData()) == 0;
    if (!userAttributes && !accessLists)
        GTEST_SKIP() << "the file system keeps no extended attributes here";
    const auto attribute = [](const QByteArray &at, const char *name) {
        QByteArray value(4096, '\0');
        const ssize_t n = ::getxattr(at.constData(), name, value.data(), std::size_t(value.size()));
        return n < 0 ? QByteArray("<none>") : value.left(n);
    };
    const QByteArray accessList = attribute(file, "system.posix_acl_access");
    const mode_t mode = Status(path()).st_mode;
    const ino_t inode = Status(path()).st_ino;

    SaveBytesAtomically(path(), "replaced");
    EXPECT_EQ(ReadFile(path()), "replaced");
    EXPECT_NE(Status(path()).st_ino, inode) << "replaced, not written in place";
    EXPECT_EQ(Status(path()).st_mode, mode);
    if (userAttributes) {
        EXPECT_EQ(attribute(file, note), "kept");
    }
    if (accessLists) {
        EXPECT_EQ(attribute(file, "system.posix_acl_access"), accessList);
    }
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"target"});

    // An attribute the earlier file lacked does not appear.
    ASSERT_TRUE(WriteFile(path("plain"), "earlier"));
    SaveBytesAtomically(path("plain"), "replaced");
    EXPECT_EQ(attribute(EncodeFileName(path("plain")), "system.posix_acl_access"), "<none>");
}

TEST_F(SaveFileTest, FileOfAnotherUserKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_TRUE(WriteFile(path(), "earlier"));
    ASSERT_EQ(::chown(EncodeFileName(path()).constData(), inchild::Nobody, inchild::Nobody), 0);
    const ino_t inode = Status(path()).st_ino;
    SaveBytesAtomically(path(), "saved by root");
    EXPECT_EQ(Status(path()).st_uid, inchild::Nobody);
    EXPECT_EQ(Status(path()).st_gid, inchild::Nobody);
    EXPECT_EQ(Status(path()).st_ino, inode);
    EXPECT_EQ(ReadFile(path()), "saved by root");
}

// Run as root, the save is made by an unprivileged user in a child, so that
// the folder's permission bits mean something.
TEST_F(SaveFileTest, WritableFileInAFolderThatIsNotIsSavedInPlace)
{
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString file = path("locked/file");
    ASSERT_TRUE(WriteFile(file, QByteArray("earlier\n").repeated(100)));
    const QByteArray folder = EncodeFileName(path("locked"));
    ASSERT_EQ(::chmod(EncodeFileName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    if (root) {
        ASSERT_EQ(::chown(EncodeFileName(file).constData(), inchild::Nobody, inchild::Nobody), 0);
    }
    const ino_t inode = Status(file).st_ino;

    const std::string report = inchild::Run([&] {
        if (root && !inchild::BecomeUser(inchild::Nobody))
            return std::string("cannot become another user");
        return inchild::Outcome([&] { SaveBytesAtomically(file, "shorter, in place"); }) + "; "
               + inchild::Outcome([&] { SaveBytesAtomically(path("locked/new"), "x"); });
    });
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(report, "saved; threw Cannot create file " + path("locked/new").toStdString());
    EXPECT_EQ(ReadFile(file), "shorter, in place");
    EXPECT_EQ(Status(file).st_ino, inode);
    EXPECT_EQ(Entries(path("locked")), QList<QByteArray>{"file"});
}

TEST_F(SaveFileTest, BatchWritesEveryFileAndFinishesOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("pictures"));
    {
        SaveBatch batch;
        for (int i = 0; i < 20; ++i)
            SaveImageAtomically(path(QStringLiteral("pictures/%1.png").arg(i)), Noise(i + 1), "png", &batch);
        SaveBytesAtomically(path("index"), "20 pictures", &batch);
        SaveBytesAtomically(path("index"), "20 pictures, saved again", &batch);
        EXPECT_NO_THROW(batch.Finish());
        EXPECT_NO_THROW(batch.Finish()); // empty now

        SaveBytesAtomically(path("after"), "in the reused batch", &batch);
    } // dropped without Finish: the file is there all the same
    EXPECT_EQ(Entries(path("pictures")).size(), 20);
    EXPECT_EQ(QImage(path("pictures/19.png")), Noise(20).convertToFormat(QImage(path("pictures/19.png")).format()));
    EXPECT_EQ(ReadFile(path("index")), "20 pictures, saved again");
    EXPECT_EQ(ReadFile(path("after")), "in the reused batch");
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"after", "index", "pictures"}));
}

TEST_F(SaveFileTest, NameThatIsNotUtf8IsWrittenUnderItsBytes)
{
    const QByteArray name = "caf\xe9.ico";
    const QString fileName = DecodeFileName(EncodeFileName(dir.path()) + '/' + name);
    SaveBytesAtomically(fileName, "first");
    SaveBytesAtomically(fileName, "replaced");
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{name});
    const int fd = ::open((EncodeFileName(dir.path()) + '/' + name).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[16] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 8);
    ::close(fd);
    EXPECT_EQ(QByteArray(buffer), "replaced");
    ::unlink((EncodeFileName(dir.path()) + '/' + name).constData()); // Qt's removal of the folder cannot name it
}

} // namespace

// A temporary name still needed when SIGINT, SIGTERM or SIGHUP arrives is
// removed, and the program ends with 128 + the signal.
TEST(InterruptCleanup, SignalsRemoveRegisteredNamesAndExit)
{
    QTemporaryDir dir;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QByteArray kept = QFile::encodeName(dir.filePath("kept"));
        const QByteArray removed = QFile::encodeName(dir.filePath(".removed.tmp"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const QByteArray &name : {kept, removed})
                ::close(::open(name.constData(), O_WRONLY | O_CREAT, 0600));
            { const RemovedOnInterrupt released(kept); } // no longer needs removing
            const RemovedOnInterrupt registered(removed);
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"kept"});
        QFile::remove(dir.filePath("kept"));
    }
}

// A signal that comes while other threads are saving removes the names they
// are making as well: none is made after the signal's cleanup has looked.
TEST(InterruptCleanup, SignalsRemoveNamesThatOtherThreadsAreMaking)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    constexpr int Savers = 6;
    for (int i = 0; i < Savers; ++i)
        WriteFile(folder + QStringLiteral("/%1.png").arg(i), "earlier");
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallInterruptCleanup(); // as the tool does at its start
            // Each thread replaces its own file again and again, so that
            // every save passes through a hidden name.
            std::vector<std::thread> savers;
            for (int i = 0; i < Savers; ++i)
                savers.emplace_back([&folder, i] {
                    const QString name = folder + QStringLiteral("/%1.png").arg(i);
                    for (;;)
                        SaveBytesAtomically(name, "replaced");
                });
            (void)!::write(started[1], "s", 1);
            for (std::thread &saver : savers)
                saver.join();
            ::_exit(0);
        }
        ::close(started[1]);
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        ::kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        for (const QByteArray &name : Entries(folder))
            ASSERT_TRUE(name.endsWith(".png") && !name.startsWith('.')) << name.toStdString();
    }
}
