#include "platform/Folders.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// What a folder holds, each entry as the tree and the tool's walk see it:
// folders and links to them are folders; a dangling link, a FIFO (never
// opened) and a file are not; a name that is not UTF-8 keeps its bytes.
TEST(Folders, EntriesAndWhichAreFolders)
{
    QTemporaryDir dir;
    const QByteArray root = EncodeFileName(dir.path()) + '/';
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(".hidden"));
    QFile file(dir.filePath("file.ico"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::symlink("sub", (root + "link to sub").constData()), 0);
    ASSERT_EQ(::symlink("gone", (root + "dangling").constData()), 0);
    ASSERT_EQ(::mkfifo((root + "pipe").constData(), 0600), 0);
    ASSERT_EQ(::mkdir((root + "caf\xe9").constData(), 0700), 0);

    const FolderContents contents = ReadFolder(dir.path(), true);
    EXPECT_EQ(contents.error, 0);
    std::map<QByteArray, bool> found;
    for (const FolderEntry &entry : contents.entries)
        found[entry.name] = entry.folder;
    const std::map<QByteArray, bool> expected = {
        {"sub", true},       {".hidden", true}, {"link to sub", true}, {"caf\xe9", true},
        {"file.ico", false}, {"dangling", false}, {"pipe", false},
    };
    EXPECT_EQ(found, expected);

    // Without asking, no entry is looked at.
    for (const FolderEntry &entry : ReadFolder(dir.path()).entries)
        EXPECT_FALSE(entry.folder) << entry.name.constData();

    const FolderContents missing = ReadFolder(dir.filePath("missing"));
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_TRUE(missing.entries.empty());
    EXPECT_EQ(ReadFolder(dir.filePath("file.ico")).error, ENOTDIR);
}
