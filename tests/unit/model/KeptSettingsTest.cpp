/*
 * Checks that settings come back unchanged from an INI file, and that the folder a file dialog
 * opens in follows the user. Each settings test works in its own temporary directory, so no file
 * carries over to the next; the file is written by hand or with Write, then compared with what
 * Read returns. The dialog folder test touches no disk, and its result depends on the order of its
 * calls.
 */
#include "app/model/DialogFolder.h"
#include "app/model/KeptSettings.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KeptSettings, FirstStartHasNoFile)
{
    QTemporaryDir dir;
    // A missing file gives an empty optional, which the caller can tell apart from settings that
    // were read.
    EXPECT_FALSE(KeptSettings::Read(dir.filePath(QStringLiteral("pictaro.INI"))));
}

// The file's own spellings: hexadecimal colours in two notations, and a
// window place missing its height, which keeps no place at all.
TEST(KeptSettings, ReadsTheFileAsWrittenByHand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictaro.INI"));
    ASSERT_TRUE(fixtures::WriteFile(path, "[Options]\nBgc1=0xFF\nBgc2=$00FF00\n"
                                          "[Window]\nLeft=10\nTop=20\nWidth=700\nMaximized=1\n"
                                          "[Browser]\nFolder=/tmp/icons\n"));
    const std::optional<KeptSettings> kept = KeptSettings::Read(path);
    ASSERT_TRUE(kept);
    // 0xFF fills only the lowest byte, which is red; $00FF00 fills the middle one, green.
    EXPECT_EQ(kept->extractedBackground, QColor(Qt::red)); // 0x00BBGGRR
    EXPECT_EQ(kept->libraryBackground, QColor(Qt::green));
    EXPECT_FALSE(kept->windowPlace);
    EXPECT_EQ(kept->folder, QStringLiteral("/tmp/icons"));
}

TEST(KeptSettings, WhatIsWrittenReadsBackAndOtherLinesStay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictaro.INI"));
    ASSERT_TRUE(fixtures::WriteFile(path, "; mine\n[Other]\nKey=1\n"));
    KeptSettings kept;
    // Three different bytes, so that red and blue swapped on the way out or back would show.
    kept.extractedBackground = QColor(0x56, 0x34, 0x12);
    kept.windowPlace = QRect(-5, 30, 800, 600);
    kept.maximized = true;
    kept.folder = QStringLiteral("/home/a b");
    kept.Write(path);

    const std::optional<KeptSettings> read = KeptSettings::Read(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->extractedBackground, QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(read->libraryBackground, DesktopColor());
    EXPECT_EQ(read->windowPlace, QRect(-5, 30, 800, 600));
    EXPECT_TRUE(read->maximized);
    EXPECT_EQ(read->folder, QStringLiteral("/home/a b"));
    // What Write adds comes after the lines already there, so the foreign comment and section stay
    // at the top.
    EXPECT_TRUE(fixtures::ReadFile(path).startsWith("; mine\n[Other]\nKey=1\n"));
}

// A folder whose name holds a line break would break the file: the one kept
// before stays.
TEST(KeptSettings, AFolderThatCannotBeALineIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictaro.INI"));
    KeptSettings kept;
    kept.folder = QStringLiteral("/old");
    kept.Write(path);
    // Written as it stands, this value would end its line after /new and open another [Options]
    // section.
    kept.folder = QStringLiteral("/new\n[Options]");
    kept.Write(path);
    EXPECT_EQ(KeptSettings::Read(path)->folder, QStringLiteral("/old"));
}

TEST(DialogFolder, OpensWhereTheUserWentUntilTheBrowserMoves)
{
    DialogFolder folder;
    EXPECT_EQ(folder.OpenIn(QStringLiteral("/a")), QStringLiteral("/a"));
    // The folder of the chosen file, /b, is offered while the browser still shows /a; once it
    // shows /c, the choice no longer counts.
    folder.Chosen(QStringLiteral("/b/set.ics"), QStringLiteral("/a"));
    EXPECT_EQ(folder.OpenIn(QStringLiteral("/a")), QStringLiteral("/b"));
    EXPECT_EQ(folder.OpenIn(QStringLiteral("/c")), QStringLiteral("/c"));
}

} // namespace
