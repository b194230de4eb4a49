#include "icons/FileIcons.h"
#include "icons/FileKind.h"

#include "icons/IconExtractor.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

int iconsOf(const QString &path)
{
    IconExtractor extractor;
    int icons = 0;
    ForEachIconOfFile(extractor, path, [&](const IconGraphic &) { ++icons; });
    return icons;
}

// Anything but a regular file gives no icons and no error, whatever its name
// says; a FIFO must not even be opened, or the call would wait for a writer.
TEST(FileIcons, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    const QString pipeCollection = dir.filePath("pipe.ics");
    const QString pipeProgram = dir.filePath("pipe.exe");
    const QString folder = dir.filePath("folder.ics");
    ASSERT_EQ(::mkfifo(EncodeFileName(pipeCollection).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(EncodeFileName(pipeProgram).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString sound = dir.filePath("sound.ics");
    ASSERT_TRUE(fixtures::WriteFile(sound, fixtures::CollectionFile({fixtures::SolidRecord(qRgb(1, 2, 3))})));

    for (const QString &special : {pipeCollection, pipeProgram, folder}) {
        EXPECT_EQ(ClassifyFile(special).kind, FileKind::Special) << special.toStdString();
        EXPECT_EQ(iconsOf(special), 0) << special.toStdString();
    }
    EXPECT_EQ(ClassifyFile(sound).kind, FileKind::Collection);
    EXPECT_EQ(iconsOf(sound), 1);

    // A collection that is gone is still one that cannot be opened.
    const QString gone = dir.filePath("gone.ics");
    EXPECT_EQ(ClassifyFile(gone).kind, FileKind::Unopenable);
    EXPECT_THROW(iconsOf(gone), EFOpenError);
}

} // namespace
