/*
 * Checks how settings are parsed, looked up and written back, down to the exact bytes of the file.
 * The fixture's tests put raw bytes on disk, call a `SettingsFile` on that path and compare the
 * raw bytes again, so that a reader and a writer sharing one mistake cannot hide it. Failed writes
 * must raise an exception and leave the earlier content whole, with no extra file beside it. Cases
 * that need another user or a file size limit run in a child, which hands its outcome back as text
 * for the test to compare.
 */
#include "platform/gui/Colors.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/SettingsFile.h"

#include "InChild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one in a comparison.
QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A failed ASSERT returns from this helper alone: the test is marked as failed but goes on
    // running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Gives the name only; nothing is created on disk, so a test can start without a settings
    // file.
    QString path(const QString &name = QStringLiteral("pictaro.INI")) const
    {
        return dir.filePath(name);
    }
    // Each test gets a new fixture and so an empty folder, which is removed with its content when
    // the test ends.
    QTemporaryDir dir;
};

} // namespace

TEST(ParseSettingsInteger, ValueForms)
{
    // No row expects 12345 as a parsed value, so getting it back shows that the text was refused.
    constexpr int D = 12345;
    // Written as unsigned, this is 0x80000001 or 2147483649; taking 4294967296 (2 to the 32nd)
    // from it gives -2147483647. Values from 2147483648 to 4294967295 are accepted and wrap in
    // this way, and larger ones give the default.
    const int desktop = DesktopColorNumber;
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"255", 255},
        {"-5", -5},
        {"+7", 7},
        {"007", 7}, // decimal, not octal
        {"  42\t", 42},
        {"$00FF00", 0x00FF00},
        {"$ff", 255},
        {"0xFF", 255},
        {"0XfF", 255},
        {"-$10", -16},
        {"0x00000000FF", 255}, // leading zeros are not significant bits
        // One 32-bit number in its four spellings.
        {"-2147483647", desktop},
        {"0x80000001", desktop},
        {"$80000001", desktop},
        {"2147483649", desktop},
        {"4294967295", -1},
        {"0xFFFFFFFF", -1},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        // Not a 32-bit number: the default.
        {"4294967296", D},
        {"-2147483649", D},
        {"0x100000000", D},
        {"99999999999999999999999999", D},
        {"", D},
        {"   ", D},
        {"abc", D},
        {"12abc", D},
        {"1 2", D},
        {"1.5", D},
        {"$", D},
        {"0x", D},
        {"-", D},
        {"--1", D},
        {"0x-1", D},
        {"$FG", D},
        {"\xd9\xa3", D}, // a digit of another script
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding as UTF-8 matters for the last row, whose two bytes become one character: a
        // digit in Unicode terms, but not one of 0 to 9.
        EXPECT_EQ(ParseSettingsInteger(QString::fromUtf8(c.text), D), c.expected);
    }
}

TEST_F(SettingsFileTest, ReadsKeysOfSectionsWithoutRegardToCaseOrBlanks)
{
    writeBytes(path(), "Bgc1=1\n"               // before any section: no key of one
                       "; [Options] a comment\n"
                       "[ options ]\n"
                       "  BGC1 =  0xFF  \n"
                       ";Bgc2=3\n"
                       "#Bgc2=4\n"
                       "Empty=\n"
                       "no equals sign\n"
                       "[Other]\n"
                       "Bgc2=5\n"
                       "[OPTIONS]\n"
                       "bgc2=$00FF00\n"
                       "Bgc1=7\n"
                       "Name = two words \n");
    const SettingsFile ini(path());
    // Bgc1 stands in two sections named Options, first as 0xFF and later as 7: the first one found
    // counts.
    EXPECT_EQ(ini.readInteger("Options", "Bgc1", -1), 0xFF);
    EXPECT_EQ(ini.readInteger("options", "bgc2", -1), 0x00FF00); // second [Options] section
    // A key with an empty value exists, so the string read gives "" and not its default. The
    // integer read falls back, because "" is not a number.
    EXPECT_EQ(ini.readInteger("Options", "Empty", -1), -1);
    EXPECT_EQ(ini.readString("Options", "Empty", "x"), "");
    EXPECT_EQ(ini.readString("Options", "Name", "x"), "two words");
    EXPECT_EQ(ini.readInteger("Options", "Missing", -1), -1);
    EXPECT_EQ(ini.readInteger("Missing", "Bgc1", -1), -1);
    // A line without an equals sign is skipped, not taken as a key with an empty value.
    EXPECT_EQ(ini.readString("Options", "no equals sign", "x"), "x");
    // With no file to read, every lookup gives its default and nothing is thrown, so a first run
    // needs no special case.
    EXPECT_EQ(SettingsFile(path("absent.INI")).readInteger("Options", "Bgc1", -1), -1);
    EXPECT_EQ(SettingsFile(dir.path()).readInteger("Options", "Bgc1", -1), -1); // a folder

    // A byte-order mark, as editors on Windows write one, is not part of the first line.
    writeBytes(path(), "\xEF\xBB\xBF[Options]\r\nBgc1=12\r\n");
    // The same object as above sees the new bytes, so a read must not answer from content kept
    // since construction. The carriage return is not part of the value either, or "12\r" would
    // have to be treated as a blank-ended number.
    EXPECT_EQ(ini.readInteger("Options", "Bgc1", -1), 12);
}

TEST_F(SettingsFileTest, FirstRunWritesBothColoursAndReadsThemBack)
{
    // Constructing on a missing file is allowed; the first write creates it together with the
    // section.
    SettingsFile ini(path());
    ini.writeInteger("Options", "Bgc1", DesktopColorNumber);
    ini.writeInteger("Options", "Bgc2", DesktopColorNumber);
    EXPECT_EQ(readBytes(path()), "[Options]\nBgc1=-2147483647\nBgc2=-2147483647\n");
    EXPECT_EQ(ini.readInteger("Options", "Bgc1", 0), DesktopColorNumber);
    EXPECT_EQ(ini.readInteger("Options", "Bgc2", 0), DesktopColorNumber);

    // The names match in any case, but the file keeps the spelling it already has. The number is
    // written in decimal, 0x0000FF as 255.
    ini.writeInteger("OPTIONS", "bgc1", 0x0000FF);
    EXPECT_EQ(readBytes(path()), "[Options]\nBgc1=255\nBgc2=-2147483647\n");
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pictaro.INI"});
}

TEST_F(SettingsFileTest, StringsRoundTrip)
{
    SettingsFile ini(path());
    // The value holds the characters that mark comments, sections and keys. It survives only if
    // the line is split at its first equals sign and nothing after that is taken as a comment.
    ini.writeString("Paths", "Last", QStringLiteral("/home/zoë/My Icons; [x] = y"));
    ini.writeString("Paths", "Blank", "  padded  ");
    EXPECT_EQ(ini.readString("paths", "last", ""), QStringLiteral("/home/zoë/My Icons; [x] = y"));
    EXPECT_EQ(ini.readString("Paths", "Blank", "x"), "padded"); // blanks around a value are not kept
}

TEST_F(SettingsFileTest, WritingChangesOnlyTheOneLine)
{
    // Every row writes the value 5, and `after` is the whole file expected, so a change to any
    // other byte shows.
    const struct {
        const char *name;
        QByteArray before;
        const char *section;
        const char *key;
        QByteArray after;
    } cases[] = {
        {"new file", {}, "Options", "Bgc1", "[Options]\nBgc1=5\n"},
        {"value replaced, key and spacing kept, trailing blanks dropped",
         "; colours\n[Options]\nOther = a b \n  bgc1 =\t-1  \nBgc2=2\n",
         "OPTIONS", "BGC1",
         "; colours\n[Options]\nOther = a b \n  bgc1 =\t5\nBgc2=2\n"},
        {"empty value filled", "[Options]\nBgc1=\n", "Options", "Bgc1", "[Options]\nBgc1=5\n"},
        {"new key after the section's last key, before the blank and comment that lead on",
         "[Options]\nBgc2=2\n\n; window\n[Window]\nLeft=3\n", "Options", "Bgc1",
         "[Options]\nBgc2=2\nBgc1=5\n\n; window\n[Window]\nLeft=3\n"},
        {"new key in a section that has none", "[Options]\n;Bgc1=9\n", "Options", "Bgc1",
         "[Options]\nBgc1=5\n;Bgc1=9\n"},
        {"new key after a last line without a line break", "[Options]\nBgc2=2", "Options", "Bgc1",
         "[Options]\nBgc2=2\nBgc1=5\n"},
        {"empty section at the end without a line break", "[Options]", "Options", "Bgc1",
         "[Options]\nBgc1=5\n"},
        {"new section after a blank line", "[Window]\nLeft=3", "Options", "Bgc1",
         "[Window]\nLeft=3\n\n[Options]\nBgc1=5\n"},
        {"new section; a key outside any section is not the key", "Bgc1=9\n\n", "Options", "Bgc1",
         "Bgc1=9\n\n[Options]\nBgc1=5\n"},
        {"line breaks of the file followed", "[Options]\r\nBgc2=2\r\n", "Options", "Bgc1",
         "[Options]\r\nBgc2=2\r\nBgc1=5\r\n"},
        {"other bytes kept as they are", "[Caf\xe9]\nx=\xff\xfe\n[Options]\nBgc1=1\n", "Options",
         "Bgc1", "[Caf\xe9]\nx=\xff\xfe\n[Options]\nBgc1=5\n"},
        // As Windows editors save UTF-8: the mark stays, the section is found.
        {"byte-order mark before the section", "\xEF\xBB\xBF[Options]\r\nBgc1=1\r\nBgc2=2\r\n", "Options",
         "Bgc1", "\xEF\xBB\xBF[Options]\r\nBgc1=5\r\nBgc2=2\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", "Options", "Bgc1", "\xEF\xBB\xBF[Options]\nBgc1=5\n"},
        {"byte-order mark before another section", "\xEF\xBB\xBF[Window]\nLeft=3\n", "Options", "Bgc1",
         "\xEF\xBB\xBF[Window]\nLeft=3\n\n[Options]\nBgc1=5\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        // A null `before` means no file at all, which is not the same as an empty one. The file of
        // the previous row is removed first so that it cannot stand in for it.
        if (!c.before.isNull())
            writeBytes(path(), c.before);
        SettingsFile(path()).writeInteger(c.section, c.key, 5);
        EXPECT_EQ(readBytes(path()), c.after);
    }
}

TEST_F(SettingsFileTest, NamesAndValuesTheFormatCannotHoldAreRefused)
{
    const QByteArray original = "[Options]\nBgc1=1\n";
    writeBytes(path(), original);
    SettingsFile ini(path());
    // Each of these would read back as something else: key "A=B" with value 1 becomes key A with
    // value "B=1", ";Bgc1" becomes a comment, and the line break in "1\n[Evil]" would open a new
    // section.
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"", "Bgc1", "1"},       {"Opt]ions", "Bgc1", "1"}, {"Opt\nions", "Bgc1", "1"},
        {"Options", "", "1"},    {"Options", "A=B", "1"},   {"Options", "[Bgc1", "1"},
        {"Options", ";Bgc1", "1"}, {"Options", "Bgc1", "1\n[Evil]"}, {"Options", "Bgc1", "1\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), Exception);
        // Checked after every row, since a refusal has to come before the file is touched.
        EXPECT_EQ(readBytes(path()), original);
    }
}

TEST_F(SettingsFileTest, UnwritablePlacesRaiseUnableToWriteWithThePath)
{
    writeBytes(path("plain"), "not a folder");
    QDir(dir.path()).mkdir("folder");
    writeBytes(path("folder/inside"), "kept");
    const QString targets[] = {
        path("missing/pictaro.INI"), // folder does not exist
        path("plain/pictaro.INI"),   // "folder" is a file
        path("folder"),              // the file is a folder
    };
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Caught by hand because the message is checked as well as the type: it has to name the
        // full path that failed.
        try {
            SettingsFile(target).writeInteger("Options", "Bgc1", 1);
            ADD_FAILURE() << "no exception";
        } catch (const EIniFileException &e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + target);
        }
    }
    EXPECT_EQ(readBytes(path("plain")), "not a folder");
    EXPECT_EQ(readBytes(path("folder/inside")), "kept");
}

// The settings file of a user whose folder does not let them make new files
// is written in place; one they may not write or read is left alone. Run as
// root, the saves are made by an unprivileged user in a child, so that
// permission bits mean something.
TEST_F(SettingsFileTest, PermissionsDecideHowTheFileIsWritten)
{
    // Root passes permission checks whatever the mode says, so the modes below would prove nothing
    // without a change of user.
    const bool root = ::geteuid() == 0;
    const QByteArray original = "[Options]\nBgc1=1\n";
    const auto prepare = [&](const QString &file, mode_t mode) {
        writeBytes(file, original);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        if (root) {
            // The unprivileged user has to own the files, as the modes used here grant rights to
            // the owner alone.
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), inchild::Nobody, inchild::Nobody), 0);
        }
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    prepare(path("read-only.INI"), 0400);
    prepare(path("write-only.INI"), 0200);
    prepare(path("locked/pictaro.INI"), 0600);
    // The outer folder is open to everyone, so making and renaming files there would work. The
    // refusals for the read-only and write-only files therefore come from the files' own modes.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Set after the file inside is made, because mode 0555 lets an ordinary user add no entry.
    // Saving the file there is then possible only in place.
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked")).constData(), 0555), 0);

    const std::string report = inchild::Run([&] {
        if (root && !inchild::BecomeUser(inchild::Nobody))
            return std::string("cannot become another user");
        // A file that cannot be read gives the defaults, and is not replaced
        // by one holding only the new key.
        std::string outcomes = std::to_string(SettingsFile(path("write-only.INI")).readInteger("Options", "Bgc1", -1)) + "\n";
        // The order of these names is the order of the lines in the expected report, after the -1
        // of the read above.
        for (const char *name : {"read-only.INI", "write-only.INI", "locked/pictaro.INI", "locked/new.INI"})
            outcomes += inchild::Outcome([&] { SettingsFile(path(name)).writeInteger("Options", "Bgc1", 2); }) + "\n";
        return outcomes;
    });
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
    EXPECT_EQ(report, "-1\n"
                      "threw Unable to write to " + path("read-only.INI").toStdString() + "\n"
                      "threw Unable to write to " + path("write-only.INI").toStdString() + "\n"
                      "saved\n"
                      "threw Unable to write to " + path("locked/new.INI").toStdString() + "\n");
    // Mode 0200 lets the owner write but not read, so without this an ordinary user could not
    // compare the content.
    ASSERT_EQ(::chmod(QFile::encodeName(path("write-only.INI")).constData(), 0600), 0);
    EXPECT_EQ(readBytes(path("read-only.INI")), original);
    EXPECT_EQ(readBytes(path("write-only.INI")), original);
    EXPECT_EQ(readBytes(path("locked/pictaro.INI")), "[Options]\nBgc1=2\n");
    // The refused new.INI must not exist, nor any temporary file.
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pictaro.INI"});
}

// The window's exit on a full disk once turned a user's whole file into its
// last key. A file size limit in a child stands for the full disk.
TEST_F(SettingsFileTest, FullDiskIsAnErrorAndKeepsTheWholeFile)
{
    const QByteArray original = "[Options]\nBgc1=255\nBgc2=-2147483647\n\n[Mine]\nNote=written by hand\n";
    // The file has 65 bytes. Replacing -2147483647 by 65280 shortens it by 6 to 59, so the last
    // limit, 55, still cuts the new content near its end; the other two stop it at once or within
    // the second line.
    for (const rlim_t limit : {rlim_t(0), rlim_t(16), rlim_t(original.size() - 10)}) {
        SCOPED_TRACE(limit);
        writeBytes(path(), original);
        const std::string outcome = inchild::Run([&] {
            // Set inside the child, so that the test itself can still write the original bytes for
            // the next round.
            inchild::LimitFileSize(limit);
            return inchild::Outcome([&] { SettingsFile(path()).writeInteger("Options", "Bgc2", 65280); });
        });
        EXPECT_EQ(outcome, "threw Unable to write to " + path().toStdString());
        EXPECT_EQ(readBytes(path()), original);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pictaro.INI"});
    }
}

TEST_F(SettingsFileTest, NameThatIsNotUtf8IsReadAndWrittenUnderItsBytes)
{
    // The byte e9 followed by a dot is not valid UTF-8, so the name has to come through the
    // conversion to a QString and back unchanged.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xe9.INI";
    const QString name = DecodeFileName(bytes);
    SettingsFile ini(name);
    ini.writeInteger("Options", "Bgc1", 1);
    ini.writeInteger("Options", "Bgc2", 2); // the first key is read back and kept
    EXPECT_EQ(ini.readInteger("Options", "Bgc1", -1), 1);
    // Opened by its raw bytes, which proves the name on disk without relying on the conversion
    // under test.
    const int fd = ::open(bytes.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char content[64] = {};
    // Reading one byte less than the zeroed buffer holds keeps a zero at the end, where the
    // QByteArray made from it stops.
    EXPECT_GT(::read(fd, content, sizeof content - 1), 0);
    ::close(fd);
    EXPECT_EQ(QByteArray(content), "[Options]\nBgc1=1\nBgc2=2\n");
    ::unlink(bytes.constData()); // Qt's removal of the folder cannot name it
}

TEST_F(SettingsFileTest, APipeNamedLikeTheFileIsNeitherReadNorReplaced)
{
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    EXPECT_EQ(SettingsFile(path()).readInteger("Options", "Bgc1", -1), -1); // does not block
    EXPECT_THROW(SettingsFile(path()).writeInteger("Options", "Bgc1", 2), EIniFileException);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // Still a pipe: the refused save did not put a regular file in its place.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
