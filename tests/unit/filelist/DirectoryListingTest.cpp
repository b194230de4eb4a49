/*
 * Checks how a real folder becomes DirEntry records with fa* attribute bits, and which of those
 * ShowsEntry lets into a list. The listing tests build a temporary folder and gather what
 * EnumerateDirectory hands to its callback in a map keyed by name, then compare attributes, sizes
 * and times. The rule tests touch no disk: they make DirEntry values by hand and run them through
 * a table. The read-only test may fork a child that gives up root, so its result comes back as an
 * exit status.
 */
#include "filelist/model/DirectoryListing.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The map makes the order in which the folder yields its entries irrelevant. The count is checked
// before the assignment, so a name reported twice fails instead of silently replacing the first.
std::map<QString, DirEntry> enumerate(const QString &folder)
{
    std::map<QString, DirEntry> entries;
    EXPECT_TRUE(EnumerateDirectory(folder, [&](const DirEntry &entry) {
        EXPECT_EQ(entries.count(entry.name), 0u) << entry.name.toStdString();
        entries[entry.name] = entry;
    }));
    return entries;
}

// resize sets the length without writing data. The ASSERT macros return from this helper alone, so
// the calling test goes on after a failure here.
void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

TEST(EnumerateDirectory, GivesEveryEntryWithItsAttributes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    writeFile(dir.filePath("setup.exe"), 5);
    writeFile(dir.filePath(".profile"), 0);
    // Sizes beyond 32 bits come whole (a sparse file takes no room).
    writeFile(dir.filePath("huge.img"), 5'000'000'000LL);
    ASSERT_TRUE(root.mkdir("sub"));
    ASSERT_TRUE(root.mkdir(".cache"));
    // A pipe is neither a file nor a folder. Opening it for reading would block for want of a
    // writer, so the listing has to work from its metadata.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("sub"), dir.filePath("link-to-sub")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    // A name that is not valid UTF-8 comes through as its bytes.
    const QByteArray oddName("caf\xe9.exe");
    const QString odd = DecodeFileName(oddName);
    // The path is joined as bytes, so creating the file does not depend on decoding its name. The
    // guard below points into this array, which must therefore be declared first; the guard itself
    // comes after dir, so the file is gone before the folder is removed.
    const QByteArray oddPath = EncodeFileName(dir.path()) + '/' + oddName;
    // QTemporaryDir cannot remove it by itself.
    const std::unique_ptr<const char, void (*)(const char *)> removeOdd(oddPath.constData(),
                                                                         [](const char *path) { ::unlink(path); });
    {
        const int fd = ::open(oddPath.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }

    const auto entries = enumerate(dir.path());
    // A leading dot means hidden, except for "." and "..". A link takes the attributes of its
    // target, and one without a target counts as a system entry, like the pipe.
    const std::map<QString, unsigned> expected = {
        {".", faDirectory},
        {"..", faDirectory},
        {"setup.exe", faArchive},
        {".profile", faArchive | faHidden},
        {"huge.img", faArchive},
        {"sub", faDirectory},
        {".cache", faDirectory | faHidden},
        {"pipe", faSysFile},
        {"link-to-sub", faDirectory},
        {"dangling", faSysFile},
        {odd, faArchive},
    };
    // Equal sizes together with each expected name being found leave no room for an unexpected
    // entry.
    ASSERT_EQ(entries.size(), expected.size());
    for (const auto &[name, attributes] : expected) {
        ASSERT_EQ(entries.count(name), 1u) << name.toStdString();
        // Read-only depends on who runs the test; it has a test of its own.
        EXPECT_EQ(entries.at(name).attributes & ~unsigned(faReadOnly), attributes) << name.toStdString();
    }
    EXPECT_EQ(entries.at("setup.exe").size, 5);
    // Cut to 32 bits this would be 5,000,000,000 - 4,294,967,296 = 705,032,704.
    EXPECT_EQ(entries.at("huge.img").size, 5'000'000'000LL);
    EXPECT_EQ(entries.at("sub").size, 0);
    EXPECT_EQ(entries.at(odd).size, 1);
    EXPECT_EQ(EncodeFileName(odd), oddName);

    const QDateTime modified = entries.at("setup.exe").modified();
    EXPECT_EQ(modified.timeSpec(), Qt::LocalTime);
    // A second of slack allows for fractions that one of the two times may have dropped.
    EXPECT_LE(qAbs(modified.secsTo(QFileInfo(dir.filePath("setup.exe")).lastModified())), 1);
}

TEST(EnumerateDirectory, MarksWhatTheUserMayNotWriteReadOnly)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("locked"), 1);
    writeFile(dir.filePath("open"), 1);
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner));
    if (geteuid() != 0) {
        const auto entries = enumerate(dir.path());
        EXPECT_TRUE(entries.at("locked").attributes & faReadOnly);
        EXPECT_FALSE(entries.at("open").attributes & faReadOnly);
        return;
    }
    // The superuser may write every file: the listing is made by a child
    // that has become the files' owner, the user "nobody".
    constexpr uid_t kNobody = 65534;
    // QTemporaryDir opens its folder to the owner alone, so the child could not list it without
    // this.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    for (const char *name : {"locked", "open"})
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(name)).constData(), kNobody, kNobody), 0);
    // A process cannot take root back after the setuid below, so the change is made in a child and
    // the remaining tests keep their rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setuid comes last because the two calls before it need the privilege it gives up.
        // Emptying the group list drops the groups inherited from root.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(1);
        const auto entries = enumerate(dir.path());
        // The counts come before at(), which throws for a missing name. Failures recorded in the
        // child stay in its memory, and _exit skips destructors, so the child does not delete the
        // folder the parent still owns.
        const bool right = entries.count("locked") && entries.count("open")
                           && (entries.at("locked").attributes & faReadOnly)
                           && !(entries.at("open").attributes & faReadOnly);
        ::_exit(right ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no meaningful exit status, so this is settled first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: could not become nobody; 2: wrong attributes";
}

TEST(EnumerateDirectory, AMissingFolderGivesNothing)
{
    QTemporaryDir dir;
    int calls = 0;
    EXPECT_FALSE(EnumerateDirectory(dir.filePath("missing"), [&](const DirEntry &) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(FileTypeSet, NumbersItsValuesByBit)
{
    EXPECT_EQ(FileAttributes{FileAttribute::Normal}.bits(), 64);
    using enum FileAttribute;
    // Seven values on bits 0 to 6 add up to 127; two values sharing a bit would give less.
    EXPECT_EQ((FileAttributes{ReadOnly, Hidden, System, VolumeId, Directory, Archive, Normal}.bits()), 127);
    EXPECT_EQ((FileAttributes{VolumeId, Directory}.without(VolumeId).without(Directory)), FileAttributes{});
}

struct ShowCase {
    const char *what;
    DirEntry entry;
    FileAttributes fileType;
    bool foldersShown;
    bool shown;
};

// The masks are the same for each row, so a row's result turns on the entry, the attribute set and
// whether folders are shown. "Setup.EXE" passes "*.exe" only if the name is lower-cased before
// matching, as MatchesFileMask itself heeds case.
TEST(ShowsEntry, AppliesTheFolderAttributeAndNameTests)
{
    const DirEntry exe{"Setup.EXE", faArchive};
    const DirEntry hiddenExe{".x.exe", faArchive | faHidden};
    const DirEntry lockedExe{"ro.exe", faArchive | faReadOnly};
    const DirEntry device{"tty.exe", faSysFile};
    const DirEntry text{"readme.txt", faArchive};
    const DirEntry folder{"sub", faDirectory};
    const DirEntry hiddenFolder{".git", faDirectory | faHidden};
    const DirEntry dot{".", faDirectory};
    const DirEntry dotDot{"..", faDirectory};
    // The name would match the mask, so only the attribute can keep this entry out.
    const DirEntry label{"label.exe", faVolumeID};
    const FileAttributes all{FileAttribute::Normal};

    const ShowCase cases[] = {
        {"a matching file", exe, all, false, true},
        {"a file that does not match", text, all, false, false},
        {"hidden and system files by default", hiddenExe, all, false, true},
        {"a device by default", device, all, false, true},
        {"folders only when shown", folder, all, false, false},
        {"a folder need not match", folder, all, true, true},
        {"never '.'", dot, all, true, false},
        {"'..' with folders", dotDot, all, true, true},
        {"never a volume label", label, all, true, false},
        {"empty set: nothing", exe, FileAttributes{}, true, false},
        {"empty set: no folder", folder, FileAttributes{}, true, false},
        {"hidden only: hidden file", hiddenExe, FileAttributes{FileAttribute::Hidden}, true, true},
        {"hidden only: plain file", exe, FileAttributes{FileAttribute::Hidden}, true, false},
        {"hidden only: hidden folder", hiddenFolder, FileAttributes{FileAttribute::Hidden}, true, true},
        {"hidden only: plain folder", folder, FileAttributes{FileAttribute::Hidden}, true, false},
        {"read-only only", lockedExe, FileAttributes{FileAttribute::ReadOnly}, false, true},
        {"read-only only: writable file", exe, FileAttributes{FileAttribute::ReadOnly}, false, false},
        {"system only", device, FileAttributes{FileAttribute::System}, false, true},
        {"archive takes regular files", exe, FileAttributes{FileAttribute::Archive}, false, true},
        {"directory in the set does not admit folders", folder, FileAttributes{FileAttribute::Directory}, true, false},
    };
    for (const ShowCase &c : cases) {
        // ".*" for the hidden files: "*.exe" jumps to their first dot.
        const ListingRules rules{{QStringLiteral("*.exe"), QStringLiteral(".*")}, c.foldersShown, c.fileType};
        EXPECT_EQ(ShowsEntry(rules, c.entry), c.shown) << c.what;
    }
}

} // namespace
