/*
 * Checks which folder a save dialog is offered and which file name is suggested in it. The folder
 * is picked from candidates through a predicate passed in, so a set of writable paths stands in
 * for the disk; the names are derived from path strings alone.
 */
#include "app/model/SavePlace.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SavePlace, TheFolderIsTheFirstThatCanBeWrittenTo)
{
    const QString last = QStringLiteral("/home/me/work"), pictures = QStringLiteral("/home/me/Pictures"),
                  home = QStringLiteral("/home/me");
    struct Case {
        const char *what;
        std::set<QString> writable;
        QString lastSaved;
        QString expected;
    };
    // The order of preference is last folder, Pictures, home. Home is the last resort and is
    // returned even when the predicate refuses it.
    const Case cases[] = {
        {"where the user last saved", {last, pictures, home}, last, last},
        {"nothing saved yet", {last, pictures, home}, QString(), pictures},
        {"the last folder is gone or read-only", {pictures, home}, last, pictures},
        {"no Pictures folder", {home}, QString(), home},
        {"nothing writable: home all the same", {}, last, home},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveFolder(c.lastSaved, pictures, home,
                             [&](const QString &folder) { return c.writable.count(folder) > 0; }),
                  c.expected);
    }
}

TEST(SavePlace, NamesComeFromWhatIsSaved)
{
    // The index counts from zero but the name from one, so index 3 gives -4.
    EXPECT_EQ(IconSaveName(QStringLiteral("/usr/lib/wine/shell32.dll"), 3), QStringLiteral("shell32-4"));
    // Only the last suffix is dropped.
    EXPECT_EQ(IconSaveName(QStringLiteral("/x/setup.tar.exe"), 0), QStringLiteral("setup.tar-1"));
    EXPECT_EQ(IconSaveName(QString(), -1), QStringLiteral("icon"));
    // Nothing stands before the only dot, so the fallback name is used, without a number.
    EXPECT_EQ(IconSaveName(QStringLiteral("/x/.hidden"), 0), QStringLiteral("icon"));
    EXPECT_EQ(IconSaveName(QStringLiteral("/x/a\\b\x01.dll"), 1), QStringLiteral("a_b_-2"));
    EXPECT_EQ(CollectionSaveName(QStringLiteral("mine.ics")), QStringLiteral("mine"));
    EXPECT_EQ(CollectionSaveName(QString()), QStringLiteral("icons"));
}

} // namespace
