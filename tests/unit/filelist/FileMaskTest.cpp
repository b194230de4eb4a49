#include "filelist/model/FileMask.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

struct MatchCase {
    const char *mask;
    const char *name;
    bool matches;
};

// The matching rules by their consequences. Names are given as the list
// hands them over: lower-cased.
const MatchCase kMatchCases[] = {
    // "*.*" wants a dot; "*" alone takes anything.
    {"*.*", "readme", false},
    {"*.*", "readme.txt", true},
    {"*.*", "a.", true},
    {"*", "readme", true},
    {"*", ".hidden", true},
    // A "*" before the dot jumps to the name's first dot.
    {"*.exe", "setup.exe", true},
    {"*.exe", "a.b.exe", false},
    {"*.exe", "setup.exe.bak", false},
    {"*.exe", "setup.ex", false},
    {"*.exe", "setup", false},
    {"*abc.txt", "x.txt", true}, // what stands between "*" and "." is not checked
    {"ab*.txt", "abc.txt", true},
    {"ab*.txt", "ab.txt", true},
    {"ab*.txt", "a.txt", false},
    {"ab*.txt", "xbc.txt", false},
    // A "*" after the dot, or in a pattern without one, takes the rest.
    {"abc*", "abc", true},
    {"abc*", "abcdef", true},
    {"abc*", "ab", false},
    {"a.b*", "a.bcd.e", true},
    {"*.t*", "x.tar.gz", true},
    {"*.t*", "x.gz", false},
    // A trailing "?" may stand for no character.
    {"*.ic?", "x.ico", true},
    {"*.ic?", "x.icl", true},
    {"*.ic?", "x.ic", true},
    {"*.ic?", "x.icon", false},
    {"???", "a", true},
    {"???", "abc", true},
    {"???", "abcd", false},
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    // Exact names, and the dot of a pattern against a name without one.
    {"setup.exe", "setup.exe", true},
    {"setup.exe", "setup.exe2", false},
    {"*.", "abc", false},
    {"*.", "abc.", true},
    // Letter case is the caller's business: patterns and names come lower-cased.
    {"*.exe", "SETUP.EXE", false},
};

TEST(MatchesFileMask, FollowsTheOldWildcardRules)
{
    for (const MatchCase &c : kMatchCases) {
        EXPECT_EQ(MatchesFileMask(QString::fromUtf8(c.name), {QString::fromUtf8(c.mask)}), c.matches)
            << "mask " << c.mask << ", name " << c.name;
    }
}

TEST(MatchesFileMask, TriesEveryPatternAndSkipsEmptyOnes)
{
    const QStringList patterns = {QString(), QStringLiteral("*.exe"), QString(), QStringLiteral("*.dll")};
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("a.dll"), patterns));
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("a.exe"), patterns));
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("a.ocx"), patterns));
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("a"), {QString()}));
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("a"), {}));
}

struct SplitCase {
    const char *text;
    QStringList patterns;
    const char *directory;
};

TEST(SplitFileMask, SplitsLowerCasesAndKeepsTheLastFolderPart)
{
    const SplitCase cases[] = {
        {"*.ic?;*.exe;*.dll;*.ocx;*.cpl", {"*.ic?", "*.exe", "*.dll", "*.ocx", "*.cpl"}, ""},
        {"*.EXE;Setup.*", {"*.exe", "setup.*"}, ""},
        // Pieces are not trimmed: " *.dll" begins with a blank.
        {"*.exe; *.dll", {"*.exe", " *.dll"}, ""},
        // Empty pieces stay; a trailing ";" adds none.
        {";*.exe;;*.dll;", {"", "*.exe", "", "*.dll"}, ""},
        {";", {""}, ""},
        {"", {}, ""},
        // The folder part of the last piece counts, earlier ones are dropped.
        {"/mnt/win/Windows/*.EXE", {"*.exe"}, "/mnt/win/Windows/"},
        {"/a/*.exe;*.dll", {"*.exe", "*.dll"}, ""},
        {"*.exe;/b/*.dll", {"*.exe", "*.dll"}, "/b/"},
        {"sub/", {""}, "sub/"},
        {"/", {""}, "/"},
        // Only ASCII letters change case.
        {"ÄBC*.TXT", {"Äbc*.txt"}, ""},
    };
    for (const SplitCase &c : cases) {
        const SplitMask split = SplitFileMask(QString::fromUtf8(c.text));
        EXPECT_EQ(split.patterns, c.patterns) << "text " << c.text;
        EXPECT_EQ(split.directory, QString::fromUtf8(c.directory)) << "text " << c.text;
    }
}

TEST(SplitFileMask, CutsPiecesAt255Characters)
{
    const QString longPattern = QStringLiteral("*.") + QString(300, QLatin1Char('x'));

    // Without a ";": the first 255 characters.
    EXPECT_EQ(SplitFileMask(longPattern).patterns, QStringList{longPattern.left(255)});

    // After a ";" the rest is cut to 255 characters before it is split again,
    // so a pattern beyond them is lost.
    const QString tail = QString(250, QLatin1Char('a')) + QStringLiteral(";*.exe;*.dll");
    const SplitMask split = SplitFileMask(QStringLiteral("*.ico;") + tail);
    ASSERT_EQ(split.patterns.size(), 3);
    EXPECT_EQ(split.patterns[0], QStringLiteral("*.ico"));
    EXPECT_EQ(split.patterns[1], QString(250, QLatin1Char('a')));
    EXPECT_EQ(split.patterns[2], QStringLiteral("*.ex")); // 250 + ";" + "*.ex" is 255

    // The first piece before a ";" is not cut.
    const QString first = QString(400, QLatin1Char('b'));
    EXPECT_EQ(SplitFileMask(first + QStringLiteral(";*.exe")).patterns,
              (QStringList{first, QStringLiteral("*.exe")}));
}

} // namespace
