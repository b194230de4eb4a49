/*
 * Checks how icon collections are saved, recognised and read back: 766-byte icon records one after
 * another, followed by a 13-byte trailer. Icons made from seeds go out through SaveCollectionFile
 * and come back through iconsOf, which classifies the path first and walks the records only if the
 * file is a collection. Other tests write damaged or foreign files byte by byte and look at the
 * resulting kind, or at the type and text of the exception. Each test works in a temporary folder
 * of its own.
 */
#include "icons/Collection.h"
#include "icons/qt/PictureImage.h"
#include "icons/FileKind.h"

#include "support/IconFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

namespace {

// The tests rely on a seed giving the same picture each time: they call this again to get the
// bytes they expect.
IconGraphic extracted(int seed)
{
    IconGraphic icon;
    icon.SetImage(IconImageOf(fixtures::ColourfulIcon(seed)));
    return icon;
}

QByteArray trailer()
{
    return fixtures::Trailer();
}

QByteArray readAll(const QString &path)
{
    return fixtures::ReadFile(path);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(fixtures::WriteFile(path, bytes));
}

// A file that cannot be read throws, while a readable file of another kind gives an empty list, so
// callers can tell the two apart.
std::vector<QByteArray> iconsOf(const QString &path)
{
    std::vector<QByteArray> records;
    // This object holds the open collection, so it has to live until the walk is over.
    const ClassifiedFile file = ClassifyFile(path);
    file.throwFailure();
    if (file.kind == FileKind::Collection)
        ForEachCollectionIcon(*file.collection, [&](const IconGraphic &icon) { records.push_back(icon.RecordBytes()); });
    return records;
}

// gtest makes a new fixture object for each test, so no test sees another's files.
class Collection : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(Collection, ThreeIconsSaveAndLoadBack)
{
    // The empty graphic sits in the middle on purpose: leaving it out must close the gap, so
    // icons[2] becomes record 1.
    const std::vector<IconGraphic> icons = {extracted(1), IconGraphic(), extracted(2), extracted(3)};
    const QString file = path("three.ics");
    EXPECT_EQ(SaveCollectionFile(file, icons), 3); // the empty graphic is left out

    const QByteArray bytes = readAll(file);
    // Three records and the trailer: 3 x 766 + 13 = 2311.
    ASSERT_EQ(bytes.size(), 2311);
    EXPECT_EQ(bytes.right(13), QByteArray("Icons.ics    "));
    EXPECT_EQ(bytes.left(766), icons[0].RecordBytes());

    const auto records = iconsOf(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], icons[2].RecordBytes());
    EXPECT_EQ(records[2], bytes.mid(2 * 766, 766));
}

TEST_F(Collection, TrailerAloneIsAnEmptyCollection)
{
    const QString file = path("empty.ics");
    EXPECT_EQ(SaveCollectionFile(file, {}), 0);
    EXPECT_EQ(readAll(file), trailer());
    EXPECT_TRUE(iconsOf(file).empty());
    EXPECT_EQ(ClassifyFile(file).kind, FileKind::Collection);
}

TEST_F(Collection, TrailerTest)
{
    struct Case {
        const char *name;
        QByteArray tail;
        bool passes;
    };
    // The first nine bytes must be exactly "Icons.ics", case included, and the last four are free.
    // Tails with a zero byte state their length, as QByteArray would otherwise stop at the zero.
    const std::vector<Case> cases = {
        {"as written", "Icons.ics    ", true},
        {"other last four bytes", "Icons.icsXY\x01\xFF", true},
        {"zero right after the extension", QByteArray("Icons.ics\0\0\0\0", 13), true},
        {"upper-case trailer", "ICONS.ICS    ", false},
        {"upper-case extension", "Icons.ICS    ", false},
        {"other extension", "Icons.ico    ", false},
        {"cut by a zero byte", QByteArray("Icons.ic\0    ", 13), false},
        {"blanks before the extension", "Icons .ics   ", false},
    };
    const QByteArray records = extracted(4).RecordBytes() + extracted(5).RecordBytes();
    for (const Case &c : cases) {
        QByteArray bytes = records + c.tail;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(HasCollectionTrailer(buffer, ".ics"), c.passes) << c.name;
    }
}

TEST_F(Collection, NameExtensionIsLowerCasedByTheCaller)
{
    const QString file = path("ICONS.ICS");
    ASSERT_EQ(SaveCollectionFile(file, std::vector<IconGraphic>{extracted(1)}), 1);
    EXPECT_EQ(LowerCaseExtension(file), ".ics");
    EXPECT_EQ(iconsOf(file).size(), 1u);

    // A dot in a folder's name does not start an extension, and of several extensions only the
    // last counts.
    EXPECT_EQ(LowerCaseExtension("/some.folder/name"), "");
    EXPECT_EQ(LowerCaseExtension("archive.tar.GZ"), ".gz");
}

TEST_F(Collection, ShortOrMissingFilesFailLikeTheClassLibrary)
{
    const QString tenBytes = path("short.ics");
    // Ten bytes are fewer than the trailer's 13, so the read comes up short.
    writeFile(tenBytes, "0123456789");
    try {
        // ClassifyFile itself reports trouble as a kind and a stored failure; throwFailure turns
        // that into the exception.
        ClassifyFile(tenBytes).throwFailure();
        FAIL() << "a 10-byte file passed";
    } catch (const EReadError &error) {
        EXPECT_EQ(error.Message(), "Stream read error");
    }

    const QString missing = path("missing.ics");
    try {
        ClassifyFile(missing).throwFailure();
        FAIL() << "a missing file opened";
    } catch (const EFOpenError &error) {
        EXPECT_EQ(error.Message(), "Cannot open file " + missing);
    }
}

// What every caller takes a path for: the trailer decides, never the
// extension alone; nothing unreadable is a collection, and nothing that is
// not a regular file is opened.
TEST_F(Collection, WhichFilesAreCollections)
{
    ASSERT_EQ(SaveCollectionFile(path("icons.ics"), std::vector<IconGraphic>{extracted(1)}), 1);
    ASSERT_EQ(SaveCollectionFile(path("EMPTY.ICS"), std::vector<IconGraphic>{}), 0);
    // Calendar files use the same extension. This one is long enough to hold a trailer but ends
    // differently, so it goes to the engine.
    writeFile(path("calendar.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    writeFile(path("short.ics"), "Icons");
    // The reverse case: a correct trailer under another extension is no collection either, so both
    // have to fit.
    writeFile(path("records.ico"), extracted(1).RecordBytes() + trailer());
    ASSERT_TRUE(QDir(path("folder.ics")).mkpath("."));
    // Opening a pipe for reading waits for a writer, so the kind has to be settled before any
    // open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ics")).constData(), 0600), 0);

    const struct {
        const char *name;
        FileKind kind;
    } cases[] = {
        {"icons.ics", FileKind::Collection},    {"EMPTY.ICS", FileKind::Collection},
        {"calendar.ics", FileKind::EngineFile}, {"records.ico", FileKind::EngineFile},
        {"short.ics", FileKind::Unopenable},    {"missing.ics", FileKind::Unopenable},
        {"missing.exe", FileKind::Unopenable},  {"folder.ics", FileKind::Special},
        {"pipe.ics", FileKind::Special},
    };
    for (const auto &c : cases) {
        const ClassifiedFile file = ClassifyFile(path(c.name));
        EXPECT_EQ(file.kind, c.kind) << c.name;
        EXPECT_EQ(IsCollectionFile(path(c.name)), c.kind == FileKind::Collection) << c.name;
        // Only what cannot be read carries why, as the window shows it.
        EXPECT_EQ(bool(file.failure), !file.readable()) << c.name;
    }
    // A collection comes open at its first record.
    const ClassifiedFile icons = ClassifyFile(path("icons.ics"));
    ASSERT_TRUE(icons.collection);
    // Checking the trailer reads at the end of the file, so the position must be back at 0 before
    // the collection is handed over.
    EXPECT_EQ(icons.collection->read(IconRecordSize), extracted(1).RecordBytes());
    EXPECT_THROW(ClassifyFile(path("short.ics")).throwFailure(), EReadError);
    EXPECT_THROW(ClassifyFile(path("pipe.ics")).throwFailure(), EFOpenError);
}

TEST_F(Collection, WrongTrailerLoadsNothing)
{
    const QString file = path("wrong.ics");
    // The extension fits and the file is readable, so the wrong trailer leads to an empty list and
    // not to an exception.
    writeFile(file, extracted(1).RecordBytes() + "Icons.xyz    ");
    EXPECT_TRUE(iconsOf(file).empty());
}

// A record that does not load is dropped and the next one follows without a
// gap; a record that loads but cannot be drawn still counts as an icon.
TEST_F(Collection, DamagedRecordsAreSkipped)
{
    const QByteArray first = extracted(1).RecordBytes();
    QByteArray wrongType = extracted(2).RecordBytes();
    // The 16-bit type field at offset 2 of an icon file is 1 for icons; 2 means a cursor, so the
    // record is refused on loading.
    fixtures::Put16(wrongType, 2, 2);
    QByteArray undecodable = extracted(3).RecordBytes();
    // The bitmap header follows the 6-byte file header and one 16-byte directory entry, hence
    // offset 22. No bitmap header is 7 bytes long, so the picture cannot be decoded.
    fixtures::Put32(undecodable, 22, 7); // bitmap header size
    const QByteArray last = extracted(4).RecordBytes();

    const QString file = path("damaged.ics");
    // After four whole records 500 + 13 = 513 bytes remain, too few for another 766-byte record,
    // so the stray bytes yield nothing.
    writeFile(file, first + wrongType + undecodable + last + QByteArray(500, 'x') + trailer());
    int records = 0;
    const ClassifiedFile opened = ClassifyFile(file);
    ASSERT_EQ(opened.kind, FileKind::Collection);
    // The raw reader counts records without judging them, so the wrong type is included here; the
    // icon walk below gives three.
    EXPECT_EQ(ReadCollectionRecords(*opened.collection, [&](const QByteArray &) { ++records; }), 4);
    EXPECT_EQ(iconsOf(file), (std::vector<QByteArray>{first, undecodable, last}));
}

TEST_F(Collection, FileThatCannotBeCreated)
{
    const QString file = path("no/such/folder/x.ics");
    try {
        SaveCollectionFile(file, std::vector<IconGraphic>{extracted(1)});
        FAIL() << "saved into a missing folder";
    } catch (const EFCreateError &error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + file);
    }
}

// Writing fails half-way (here: the process may not write files larger than
// 1000 bytes). The earlier file stays as it was and nothing is left behind.
TEST_F(Collection, FailedSaveKeepsTheEarlierFile)
{
    const QString file = path("kept.ics");
    const std::vector<IconGraphic> before = {extracted(1)};
    ASSERT_EQ(SaveCollectionFile(file, before), 1);
    const QByteArray earlier = readAll(file);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // One icon takes 766 + 13 = 779 bytes and three take 2311, so 1000 stops the second save
    // part-way. Only the soft limit is lowered, because a process may raise that again without
    // privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<IconGraphic> three = {extracted(1), extracted(2), extracted(3)};
    // EXPECT and not ASSERT: returning here would leave the limit and the ignored signal in force
    // for later tests.
    EXPECT_THROW(SaveCollectionFile(file, three), EWriteError);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(readAll(file), earlier);
    // The listing also shows that no partly written file stays beside the old one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"kept.ics"});
}

TEST_F(Collection, StoredRecordOfAnotherLengthIsWrittenAsItsPicture)
{
    IconGraphic wholeFile;
    // The stored record is 766 + 100 = 866 bytes long. Copied as it is, it would shift each later
    // record, since readers step through the file 766 bytes at a time.
    wholeFile.LoadRecord(extracted(6).RecordBytes() + QByteArray(100, '\0'));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteCollection(buffer, std::vector<IconGraphic>{wholeFile}), 1);
    EXPECT_EQ(buffer.data().size(), 766 + 13);
    IconGraphic written;
    written.LoadRecord(buffer.data().left(766));
    EXPECT_EQ(written.Image().color(), wholeFile.Image().color());
}

} // namespace
