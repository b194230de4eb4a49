// The file list's model without a widget: the selection's bookkeeping against
// a plain set, the single-selection rule and changes taken from a view, the
// order of captions in several collations, letter case, and listing a folder
// whose names are not all UTF-8.

#include "filelist/model/FileList.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "support/FakeVolumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <set>

namespace {

// Every question RowSelection answers, asked of it and of a std::set.
void expectSame(const RowSelection &selection, const std::set<int> &expected, int rows)
{
    ASSERT_EQ(selection.count(), int(expected.size()));
    ASSERT_EQ(selection.first(), expected.empty() ? -1 : *expected.begin());
    std::vector<int> walked;
    // next looks strictly after the given row and returns -1 at the end, so starting from -1 finds
    // row 0 too.
    for (int row = selection.next(-1); row >= 0; row = selection.next(row))
        walked.push_back(row);
    ASSERT_EQ(walked, std::vector<int>(expected.begin(), expected.end()));
    std::vector<std::pair<int, int>> runs;
    // Rebuilds the runs from the sorted set, both ends inclusive: rows 3, 4 and 7 become (3,4) and
    // (7,7).
    for (int row : expected) {
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    ASSERT_EQ(selection.runs(), runs);
    // The loop includes -1 and rows, one step outside at either end, which must answer false.
    for (int row = -1; row <= rows; ++row)
        ASSERT_EQ(selection.contains(row), expected.count(row) == 1) << row;
}

TEST(RowSelection, AgreesWithASetAcrossWordAndSummaryBoundaries)
{
    // Sizes around one word (64 rows) and one summary word (64 x 64 rows).
    for (const int rows : {0, 1, 63, 64, 65, 4095, 4096, 4097, 9000}) {
        SCOPED_TRACE(rows);
        RowSelection selection;
        selection.reset(rows);
        std::set<int> expected;
        // A fixed seed for each size makes a failure repeatable.
        std::mt19937 random(unsigned(rows) + 7);
        // Avoids a remainder by zero when there are no rows; the loop below then leaves the
        // selection alone.
        const auto anyRow = [&] { return rows == 0 ? 0 : int(random() % unsigned(rows)); };
        // The rows at the edges first, then a mix of selecting and unselecting
        // that leaves long empty stretches between selected rows.
        for (int row : {0, rows - 1, 63, 64, 4095, 4096, -1, rows}) {
            const bool inRange = row >= 0 && row < rows;
            // insert runs only for a row in range, and returns false for one already there. With
            // 64 rows, rows - 1 and 63 are the same row, so the second set must report no change.
            EXPECT_EQ(selection.set(row, true), inRange && expected.insert(row).second);
        }
        expectSame(selection, expected, rows);
        for (int step = 0; step < 3000; ++step) {
            const int row = anyRow();
            const bool select = random() % 3 == 0;
            // Worked out before the set is altered, since set must return whether the row's state
            // really changed.
            const bool changes = select ? expected.count(row) == 0 : expected.count(row) == 1;
            if (rows > 0) {
                ASSERT_EQ(selection.set(row, select), changes);
                if (select)
                    expected.insert(row);
                else
                    expected.erase(row);
            }
            // A full comparison visits each row, so it is made only at every 500th step.
            if (step % 500 == 0)
                expectSame(selection, expected, rows);
        }
        expectSame(selection, expected, rows);
        // Unselecting the first row again and again moves the first along.
        while (!expected.empty()) {
            // The row is known to be selected, so set must return true. first then has to skip the
            // emptied words to reach the next selected row, or give -1 after the last.
            ASSERT_TRUE(selection.set(*expected.begin(), false));
            expected.erase(expected.begin());
            ASSERT_EQ(selection.first(), expected.empty() ? -1 : *expected.begin());
        }
        expectSame(selection, expected, rows);
    }
}

TEST(RowSelection, SelectingAndWalkingTwentyThousandRows)
{
    constexpr int rows = 20000;
    RowSelection selection;
    selection.reset(rows);
    for (int row = 0; row < rows; ++row)
        selection.set(row, true);
    EXPECT_EQ(selection.count(), rows);
    // Neighbouring rows must join into one run even where they lie in different words.
    EXPECT_EQ(selection.runs(), (std::vector<std::pair<int, int>>{{0, rows - 1}}));
    int walked = 0;
    for (int row = selection.first(); row >= 0; row = selection.next(row))
        ++walked;
    EXPECT_EQ(walked, rows);

    // A new listing starts with nothing selected.
    selection.reset(5);
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(selection.first(), -1);
    // Row 19999 was selected before the reset and now lies past the end; a leftover bit must not
    // show through.
    EXPECT_FALSE(selection.contains(rows - 1));
}

// Name and caption start out equal and the kind keeps its default, which the ordering tests below
// expect to sort as a file.
std::vector<FileItem> itemsNamed(std::initializer_list<const char *> names)
{
    std::vector<FileItem> items;
    for (const char *name : names) {
        FileItem item;
        item.name = item.caption = QString::fromUtf8(name);
        items.push_back(item);
    }
    return items;
}

TEST(FileList, SelectsOneOrManyAndReportsWhatChanged)
{
    FileList list;
    list.assign(itemsNamed({"a", "b", "c", "d"}));
    // The result lists the rows whose state changed, in ascending order. It is empty when the call
    // changes nothing, which lets a caller repaint just those rows.
    EXPECT_EQ(list.setSelected(2, true, true), std::vector<int>{2});
    EXPECT_EQ(list.setSelected(0, true, true), std::vector<int>{0});
    EXPECT_EQ(list.setSelected(0, true, true), std::vector<int>{}); // already selected
    EXPECT_EQ(list.selection().count(), 2);

    // Without MultiSelect a new row takes the place of every other one.
    EXPECT_EQ(list.setSelected(3, true, false), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(list.selection().count(), 1);
    // Unselecting works without MultiSelect as well and leaves nothing selected.
    EXPECT_EQ(list.setSelected(3, false, false), std::vector<int>{3});
    // Row 9 is past the four items, so it is ignored rather than stored.
    EXPECT_EQ(list.setSelected(9, true, true), std::vector<int>{});

    // A view's change: runs selected and unselected, each changed row once,
    // in list order; rows past the end are left out.
    list.setSelected(1, true, true);
    // Only row 1 is selected beforehand. Row 3 lies in two of the runs but is reported once, rows
    // 4 to 6 do not exist, and row 1 is unselected, which leaves 0, 2 and 3.
    EXPECT_EQ(list.applyChange({{2, 3}, {0, 0}, {3, 6}}, {{1, 1}}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.selection().runs(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 3}}));

    // New items: none selected.
    list.assign(itemsNamed({"x"}));
    EXPECT_EQ(list.selection().count(), 0);
    EXPECT_EQ(list.count(), 1);
}

// Takes the items by value, so one unsorted list can be sorted afresh for each locale.
QStringList captionsSorted(std::vector<FileItem> items, const QLocale &locale)
{
    SortByCaption(items, locale);
    QStringList captions;
    for (const FileItem &item : items)
        captions.append(item.caption);
    return captions;
}

TEST(SortByCaption, LowerCaseFirstAmongNamesThatDifferOnlyInCase)
{
    const std::vector<FileItem> items =
        itemsNamed({"SETUP.EXE", "b.exe", "Setup.Exe", "setup.exe", "Z.exe", "a2.exe", "A.exe", "C.exe", "c.exe",
                    "sETUP.EXE"});
    // Letters are compared without case first; only a tie looks at case, from the left.
    // "sETUP.EXE" precedes "Setup.Exe" because its first letter is lower case, however many
    // capitals follow, and "Setup.Exe" precedes "SETUP.EXE" at the second letter. "A.exe" before
    // "a2.exe" shows that the dot is compared and not skipped.
    const QStringList expected{"A.exe",     "a2.exe",    "b.exe",     "c.exe",     "C.exe",
                               "setup.exe", "sETUP.EXE", "Setup.Exe", "SETUP.EXE", "Z.exe"};
    // Locales differ in how they rank case and punctuation, yet the order must come out the same
    // in these three.
    for (const QLocale &locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        EXPECT_EQ(captionsSorted(items, locale), expected) << locale.name().toStdString();
    }
}

TEST(SortByCaption, ParentThenFoldersThenFiles)
{
    std::vector<FileItem> items = itemsNamed({"b.exe", " Zeta", " alpha", " ..", "A.exe"});
    for (FileItem &item : items) {
        if (item.caption == QLatin1String(" .."))
            item.kind = FileItemKind::Parent;
        else if (item.caption.startsWith(QLatin1Char(' ')))
            item.kind = FileItemKind::Folder;
    }
    // The kind ranks before the caption. Among the folders " alpha" precedes " Zeta", which a
    // comparison by character code would turn round.
    EXPECT_EQ(captionsSorted(items, QLocale::c()), (QStringList{" ..", " alpha", " Zeta", "A.exe", "b.exe"}));

    // CharCase can make captions alike: the names order them, lower case
    // first too.
    std::vector<FileItem> alike = itemsNamed({"SETUP.EXE", "SETUP.EXE", "SETUP.EXE"});
    // The names start in an order that is wrong on purpose: a stable sort that looked only at the
    // equal captions would leave them as they are and fail below.
    alike[0].name = QStringLiteral("SETUP.EXE");
    alike[1].name = QStringLiteral("setup.exe");
    alike[2].name = QStringLiteral("Setup.exe");
    SortByCaption(alike, QLocale::c());
    EXPECT_EQ(alike[0].name, QStringLiteral("setup.exe"));
    EXPECT_EQ(alike[1].name, QStringLiteral("Setup.exe"));
    EXPECT_EQ(alike[2].name, QStringLiteral("SETUP.EXE"));
}

TEST(LetterCase, OneHelperForCaptionsAndOrder)
{
    // The lone byte E9 is not valid UTF-8 here, while C3 A9 is a proper accented letter.
    // Upper-casing must leave both alone and change the ASCII letters only.
    const QString odd = DecodeFileName(QByteArray("caf\xe9-\xc3\xa9.exe"));
    EXPECT_EQ(ApplyCharCase(odd, LetterCase::Upper), DecodeFileName(QByteArray("CAF\xe9-\xc3\xa9.EXE")));
    EXPECT_EQ(ApplyCharCase(QStringLiteral("Setup.Exe"), LetterCase::Lower), QStringLiteral("setup.exe"));
    EXPECT_EQ(ApplyCharCase(QStringLiteral("Setup.Exe"), LetterCase::Normal), QStringLiteral("Setup.Exe"));

    // A negative result puts the first argument first, so lower case counts as the smaller.
    EXPECT_LT(CompareLetterCase(QStringLiteral("setup"), QStringLiteral("Setup")), 0);
    EXPECT_LT(CompareLetterCase(QStringLiteral("Setup"), QStringLiteral("SETUP")), 0);
    EXPECT_GT(CompareLetterCase(QStringLiteral("SETUP"), QStringLiteral("setup")), 0);
    EXPECT_EQ(CompareLetterCase(QStringLiteral("Setup"), QStringLiteral("Setup")), 0);
    // The order does tell accented letters apart by case, although ApplyCharCase does not convert
    // them.
    EXPECT_LT(CompareLetterCase(QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00c9t\u00e9")), 0);
    EXPECT_EQ(CaseBlind(QStringLiteral("SeTuP")), CaseBlind(QStringLiteral("setup")));
}

// A file made by its bytes, as Qt's own classes cannot name it; removed
// again by its bytes, which QTemporaryDir cannot do.
class FileByBytes {
public:
    explicit FileByBytes(const QByteArray &path) : m_path(path)
    {
        // O_EXCL makes a file that already exists a failure instead of reusing it. EXPECT is used
        // because the ASSERT macros cannot return from a constructor.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_GE(fd, 0) << path.constData();
        ::close(fd);
    }
    ~FileByBytes() { ::unlink(m_path.constData()); }
    // A copy would unlink the same path a second time, so each object stays the sole owner of its
    // file.
    FileByBytes(const FileByBytes &) = delete;
    FileByBytes &operator=(const FileByBytes &) = delete;

private:
    QByteArray m_path;
};

TEST(ListFolder, KeepsNamesAsTheirBytes)
{
    // Declared before the files, so it is destroyed after them and finds the folder without the
    // name it cannot remove.
    QTemporaryDir dir;
    const QByteArray folder = EncodeFileName(dir.path());
    const FileByBytes odd(folder + "/caf\xe9.exe");
    const FileByBytes plain(folder + "/plain.exe");
    const FileByBytes notes(folder + "/notes.txt");

    std::vector<FileItem> items;
    // The mask drops notes.txt, which leaves two items. LetterCase::Upper may change the captions
    // only; the names must keep the case they have on disk.
    ListFolder(dir.path(), {{{QStringLiteral("*.exe")}, false, FileAttributes{FileAttribute::Normal}}, LetterCase::Upper},
               items);
    SortByCaption(items, QLocale::c());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(EncodeFileName(items[0].name), QByteArray("caf\xe9.exe"));
    EXPECT_EQ(EncodeFileName(items[0].caption), QByteArray("CAF\xe9.EXE"));
    // The replacement character is for display alone: the original byte is lost in it, so a path
    // has to be built from the name.
    EXPECT_EQ(DisplayFileName(items[0].caption), QStringLiteral("CAF\ufffd.EXE"));
    // The path built from the name opens the file on disk.
    EXPECT_EQ(::access(EncodeFileName(AddBackslash(dir.path()) + items[0].name).constData(), F_OK), 0);
    EXPECT_EQ(items[1].name, QStringLiteral("plain.exe"));
    EXPECT_TRUE(items[1].isFile());
}

TEST(ListFolder, AVolumeRootLeadsUpToTheDriveList)
{
    FakeVolumes volumes;
    const QString disk = volumes.add(QStringLiteral("disk"), VolumeKind::Fixed);
    const QString stick = volumes.add(QStringLiteral("stick"), VolumeKind::Removable);
    // The fake volumes are put in place before the first listing, so that the disk folder counts
    // as a volume root there.
    Volumes::setService(&volumes);
    ASSERT_TRUE(QDir(disk).mkdir(QStringLiteral("sub")));
    // "sub" has no dot and would fail "*.*"; it is listed because folders need not match the mask.
    const ListingOptions options{{{QStringLiteral("*.*")}, true, FileAttributes{FileAttribute::Normal}}, LetterCase::Normal};

    std::vector<FileItem> items;
    ListFolder(disk, options, items);
    SortByCaption(items, QLocale::c());
    ASSERT_EQ(items.size(), 2u);
    // The way up is offered even though this folder is the root of a volume, and "." gets no item
    // of its own.
    EXPECT_EQ(items[0].caption, QStringLiteral(" .."));
    EXPECT_EQ(items[0].kind, FileItemKind::Parent);
    EXPECT_EQ(items[1].caption, QStringLiteral(" sub"));

    // A folder that cannot be read: the way up alone.
    items.clear();
    // Registered as a root first and deleted afterwards, so the listing meets a volume whose
    // folder has gone.
    volumes.addRoot(disk + QStringLiteral("/gone"), VolumeKind::Fixed);
    ASSERT_TRUE(QDir(disk + QStringLiteral("/gone")).removeRecursively());
    ListFolder(disk + QStringLiteral("/gone"), options, items);
    // Enumerating a missing folder yields no entries, so the parent item cannot depend on "..",
    // and the user still has a way out.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, FileItemKind::Parent);

    const std::vector<FileItem> drives = ListDrives();
    // A lower bound, since the extra root registered above may be listed as well.
    ASSERT_GE(drives.size(), 2u);
    for (const FileItem &drive : drives) {
        EXPECT_EQ(drive.kind, FileItemKind::Drive);
        EXPECT_EQ(drive.caption, QLatin1Char(' ') + drive.name);
    }
    EXPECT_TRUE(IsVolumeRoot(stick));
    // Lying inside a volume does not make a folder a root.
    EXPECT_FALSE(IsVolumeRoot(disk + QStringLiteral("/sub")));
}

} // namespace
