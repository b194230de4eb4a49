// The file list: what it lists under masks, options, attribute sets and letter
// case; its columns; the Directory, Drive and FileMask setters with their
// notifications and the shared guard; the drive list; selection tracking and
// the linked edit; double clicks and the buttons that act; renaming in place;
// names that are not UTF-8; twenty thousand files selected and walked; icons
// that come after the listing, and those cancelled when the list moves on.

#include "filelist/FileListView.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "fileicons/SystemIcons.h"
#include "support/FakeVolumes.h"
#include "support/ResourceWriters.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList captions(const FileListView &box)
{
    QStringList result;
    for (FileListItem *item = box.GetNextItem(nullptr, false); item; item = box.GetNextItem(item, false))
        result.append(item->Caption());
    return result;
}

FileListItem *itemByCaption(const FileListView &box, const QString &caption)
{
    for (int i = 0; i < box.ItemCount(); ++i) {
        if (box.Item(i)->Caption() == caption)
            return box.Item(i);
    }
    return nullptr;
}

// How many rows the view shows selected, from its ranges (asking row by row
// would cost rows x ranges).
qsizetype viewSelectedRows(const FileListView &box)
{
    qsizetype rows = 0;
    for (const QItemSelectionRange &range : box.selectionModel()->selection())
        rows += range.height();
    return rows;
}

// Counts the icons asked for and the folders cancelled; answers with the
// icons of `known`, or none.
class CountingIcons : public ISystemIconService {
public:
    QStringList asked;
    QStringList cancelled;
    QHash<QString, QIcon> known;
    QIcon Icon(const QString &path, SystemIconSize) override
    {
        asked.append(path);
        return known.value(path);
    }
    QString TypeName(const QString &path) override { return FallbackTypeName(path); }
    void CancelFolder(const QString &folder) override { cancelled.append(folder); }
};

QIcon solidIcon(QRgb colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromRgba(colour));
    return QIcon(pixmap);
}

QRgb centreOf(const QVariant &decoration)
{
    const QImage image = decoration.value<QIcon>().pixmap(16, 16).toImage();
    return image.isNull() ? 0 : image.pixel(8, 8);
}

// The rows whose icons the model said changed, in order.
QList<int> iconRows(const QSignalSpy &spy)
{
    QList<int> rows;
    for (const QList<QVariant> &signal : spy) {
        const auto roles = signal[2].value<QList<int>>();
        if (roles.contains(Qt::DecorationRole))
            rows.append(signal[0].toModelIndex().row());
    }
    return rows;
}

// Makes an empty file by the bytes of its path, which Qt's classes cannot
// always name.
void makeFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    ::close(fd);
}

QStringList selectedCaptions(const FileListView &box)
{
    QStringList result;
    for (FileListItem *item = box.GetNextItem(nullptr, true); item; item = box.GetNextItem(item, true))
        result.append(item->Caption());
    return result;
}

} // namespace

class FileListViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsMatchingEntriesFoldersFirst();
    void sortsByCaptionLowerCaseFirst_data();
    void sortsByCaptionLowerCaseFirst();
    void masksFilterTheFolder_data();
    void masksFilterTheFolder();
    void aFolderInTheMaskBecomesTheDirectory();
    void anEmptyMaskListsNothingAndKeepsTheEntries();
    void fileTypeSetsFilterByAttribute_data();
    void fileTypeSetsFilterByAttribute();
    void charCaseChangesCaptionsNotNames();

    void columnsFollowTheViewOptions_data();
    void columnsFollowTheViewOptions();
    void reportColumnsHoldSizeTypeAndTime();

    void directorySetterCases();
    void directoryGuardStopsAssignmentsWhileNotifying();
    void dirListLinkFollowsAndEndsWithTheList();

    void aVolumeRootOffersParentThenTheDriveList();
    void driveSetter();

    void selectionIsTrackedInFileNameAndTheEdit();
    void aRefillKeepsTheEditText();
    void theViewShowsTheSelectionTheListHolds();
    void theSelectionBandCoversTheWholeRow();
    void twentyThousandFilesSelectedAndWalked();
    void enterInTheLinkedEditAppliesTheMask();

    void doubleClickChangesFolderOrOpensTheFile();
    void doubleClickActsOnTheSelectedItem();
    void onlyTheLeftAndRightButtonsAct();

    void aNameThatIsNotUtf8KeepsItsBytes();
    void aFolderThatCannotBeReadSaysSo();

    void renameInPlace();
    void renameNeverReplacesAFile();
    void renameRefusesUnsafeNames_data();
    void renameRefusesUnsafeNames();
    void renameIsOffWhileReadOnlyAndForFolders();

    void iconsAreAskedOnlyForDrawnRows();
    void ownIconsComeAfterTheListing();
    void iconsThatComeRedrawTheirRowsInView();
    void leavingAFolderCancelsItsIconsToCome();

private:
    // A fixed disk volume; `m_folder` is a sub-folder of it (not a root).
    std::unique_ptr<FakeVolumes> m_volumes;
    QString m_disk;
    QString m_folder;
    std::unique_ptr<FileListView> m_box;

    FileListView &box() { return *m_box; }
    void showBox();
    void doubleClick(FileListItem *item);
    QPoint pointOf(FileListItem *item);
    // Types `text` into the item's name editor and presses Enter; `meanwhile`
    // runs between the two.
    QString finishEdit(FileListItem *item, const QString &text, const std::function<void()> &meanwhile = {});
};

void FileListViewTest::init()
{
    FakeServices::current().reset();
    m_volumes = std::make_unique<FakeVolumes>();
    m_disk = m_volumes->add(QStringLiteral("disk"), VolumeKind::Fixed);
    Volumes::setService(m_volumes.get());
    m_folder = m_disk + QStringLiteral("/win");
    QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/sub")));
    for (const char *name : {"setup.exe", "SETUP2.EXE", "a.b.exe", "readme", "x.ico", "x.icl", "x.ic", "x.icon",
                             "lib.dll", "data.qqzz"})
        writeFile(m_folder + QLatin1Char('/') + QLatin1String(name));
    m_box = std::make_unique<FileListView>();
}

void FileListViewTest::cleanup()
{
    m_box.reset();
    m_volumes.reset();
}

void FileListViewTest::showBox()
{
    box().resize(430, 400);
    box().show();
    QVERIFY(QTest::qWaitForWindowExposed(&box()));
}

void FileListViewTest::doubleClick(FileListItem *item)
{
    QVERIFY(item);
    QTest::mouseDClick(box().viewport(), Qt::LeftButton, {}, pointOf(item));
}

// The middle of the item's row in the viewport, scrolled into view.
QPoint FileListViewTest::pointOf(FileListItem *item)
{
    const QModelIndex index = box().model()->index(item->Index(), 0);
    box().scrollTo(index);
    return box().visualRect(index).center();
}

// Edits the caption in place as a user does, and returns the caption after.
QString FileListViewTest::finishEdit(FileListItem *item, const QString &text, const std::function<void()> &meanwhile)
{
    const int index = item->Index();
    item->EditCaption();
    QPointer<QLineEdit> editor = box().viewport()->findChild<QLineEdit *>();
    if (!editor)
        return QStringLiteral("<no editor>");
    editor->setText(text);
    if (meanwhile)
        meanwhile();
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor from its event loop.
    if (!QTest::qWaitFor([&] { return editor.isNull(); }))
        return QStringLiteral("<editor still open>");
    return box().Item(index)->Caption();
}

void FileListViewTest::aFolderThatCannotBeReadSaysSo()
{
    box().SetFileMask(QStringLiteral("*.*"));
    box().SetDirectory(m_folder);
    showBox();
    QVERIFY(box().UnreadableText().isEmpty());

    // The folder goes while it is listed: listed again, it says why it shows
    // nothing, in the list itself.
    QVERIFY(QDir(m_folder).removeRecursively());
    box().FillFileList();
    QCOMPARE(box().ItemCount(), 0);
    QCOMPARE(box().UnreadableText(), QStringLiteral("This folder cannot be read: No such file or directory."));
    const QImage drawn = box().viewport()->grab().toImage();
    const QColor ground = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
    bool written = false;
    for (int y = 0; y < 30 * drawn.devicePixelRatio() && !written; ++y)
        for (int x = 0; x < drawn.width() && !written; ++x)
            written = drawn.pixelColor(x, y) != ground;
    QVERIFY(written);

    // A folder that can be read again is listed without the word.
    QVERIFY(QDir().mkpath(m_folder));
    box().FillFileList();
    QVERIFY(box().UnreadableText().isEmpty());
}

void FileListViewTest::listsMatchingEntriesFoldersFirst()
{
    QDir(m_folder).mkdir(QStringLiteral("b.dir"));
    box().SetFileMask(QStringLiteral("*.exe;*.ic?"));
    box().SetDirectory(m_folder);

    // Folders need not match; ".." comes from the folder itself, "." never.
    QCOMPARE(captions(box()), (QStringList{" ..", " b.dir", " sub", "setup.exe", "SETUP2.EXE", "x.ic", "x.icl",
                                           "x.ico"}));
    QCOMPARE(box().FileCount(), 8);
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(box().Drive(), m_disk);
}

void FileListViewTest::sortsByCaptionLowerCaseFirst_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void FileListViewTest::sortsByCaptionLowerCaseFirst()
{
    // Without regard to letter case first; names that differ only in letter
    // case with lower case first, as the user's collation orders them.
    QFETCH(QLocale, locale);
    const QString folder = m_disk + QStringLiteral("/order");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Zeta")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/alpha")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/ALPHA")));
    for (const char *name : {"b.exe", "Z.exe", "a2.exe", "A.exe", "C.exe", "c.exe", "SETUP.EXE", "Setup.Exe",
                             "setup.exe"})
        writeFile(folder + QLatin1Char('/') + QLatin1String(name));

    const QLocale saved;
    QLocale::setDefault(locale);
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(folder);
    QLocale::setDefault(saved);
    QCOMPARE(captions(box()), (QStringList{" ..", " alpha", " ALPHA", " Zeta", "A.exe", "a2.exe", "b.exe", "c.exe",
                                           "C.exe", "setup.exe", "Setup.Exe", "SETUP.EXE", "Z.exe"}));
}

void FileListViewTest::masksFilterTheFolder_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("*.* wants a dot") << "*.*"
                                     << QStringList{"a.b.exe", "data.qqzz", "lib.dll", "setup.exe", "SETUP2.EXE",
                                                    "x.ic",    "x.icl",     "x.ico",   "x.icon"};
    QTest::newRow("* takes all") << "*"
                                 << QStringList{"a.b.exe", "data.qqzz", "lib.dll", "readme", "setup.exe",
                                                "SETUP2.EXE", "x.ic", "x.icl", "x.ico", "x.icon"};
    QTest::newRow("a blank starts the second pattern") << "*.exe; *.dll" << QStringList{"setup.exe", "SETUP2.EXE"};
    QTest::newRow("upper-case mask, one entry per file") << "*.EXE;SETUP*.*;*.exe"
                                                         << QStringList{"setup.exe", "SETUP2.EXE"};
}

void FileListViewTest::masksFilterTheFolder()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetDirectory(m_folder);
    box().SetFileMask(mask);
    QCOMPARE(captions(box()), expected);
    QCOMPARE(box().FileCount(), expected.size());
    QCOMPARE(box().FileMask(), mask);
}

void FileListViewTest::aFolderInTheMaskBecomesTheDirectory()
{
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetDirectory(m_disk);
    int changes = 0;
    connect(&box(), &FileListView::directoryChanged, this, [&] { ++changes; });

    box().SetFileMask(m_folder + QStringLiteral("/*.EXE"));
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(box().MaskList(), QStringList{"*.exe"});
    QCOMPARE(captions(box()), (QStringList{"setup.exe", "SETUP2.EXE"}));
    QCOMPARE(changes, 1);

    // Only the last piece's folder counts.
    box().SetFileMask(m_disk + QStringLiteral("/*.exe;*.dll"));
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(box().MaskList(), (QStringList{"*.exe", "*.dll"}));
    QCOMPARE(captions(box()), (QStringList{"lib.dll", "setup.exe", "SETUP2.EXE"}));
    QCOMPARE(changes, 1);

    // The same folder again still lists under the new patterns.
    box().SetFileMask(m_folder + QStringLiteral("/*.dll"));
    QCOMPARE(captions(box()), QStringList{"lib.dll"});
}

void FileListViewTest::anEmptyMaskListsNothingAndKeepsTheEntries()
{
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetDirectory(m_folder);
    box().SetFileMask(QStringLiteral("*.dll"));
    writeFile(m_folder + QStringLiteral("/new.dll"));

    box().SetFileMask(QString());
    QCOMPARE(captions(box()), QStringList{"lib.dll"});
    box().FillFileList();
    QCOMPARE(captions(box()), QStringList{"lib.dll"});
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);

    box().SetFileMask(QStringLiteral("*.dll"));
    QCOMPARE(captions(box()), (QStringList{"lib.dll", "new.dll"}));
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
}

void FileListViewTest::fileTypeSetsFilterByAttribute_data()
{
    QTest::addColumn<quint8>("fileType");
    QTest::addColumn<quint8>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("default: hidden and system entries too")
        << FileAttributes{FileAttribute::Normal}.bits() << FileAttributes{FileAttribute::Normal}.bits()
        << QStringList{" ..", " .cache", " sub", ".hidden", "pipe", "plain"};
    QTest::newRow("volume label and directory are dropped: nothing")
        << FileAttributes{FileAttribute::VolumeId, FileAttribute::Directory}.bits() << quint8(0) << QStringList{};
    QTest::newRow("hidden: files and folders that are")
        << FileAttributes{FileAttribute::Hidden}.bits() << FileAttributes{FileAttribute::Hidden}.bits()
        << QStringList{" .cache", ".hidden"};
    QTest::newRow("system: the pipe") << FileAttributes{FileAttribute::System}.bits()
                                      << FileAttributes{FileAttribute::System}.bits() << QStringList{"pipe"};
    QTest::newRow("archive: regular files") << FileAttributes{FileAttribute::Archive, FileAttribute::Directory}.bits()
                                            << FileAttributes{FileAttribute::Archive}.bits()
                                            << QStringList{".hidden", "plain"};
}

void FileListViewTest::fileTypeSetsFilterByAttribute()
{
    QFETCH(quint8, fileType);
    QFETCH(quint8, stored);
    QFETCH(QStringList, expected);
    const QString folder = m_disk + QStringLiteral("/attr");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/.cache")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    writeFile(folder + QStringLiteral("/.hidden"));
    writeFile(folder + QStringLiteral("/plain"));
    QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);

    box().SetFileMask(QStringLiteral("*"));
    box().SetDirectory(folder);
    box().SetFileType(FileAttributes::fromBits(fileType));
    QCOMPARE(box().FileType().bits(), stored);
    QCOMPARE(captions(box()), expected);
}

void FileListViewTest::charCaseChangesCaptionsNotNames()
{
    box().SetFileMask(QStringLiteral("setup.exe"));
    box().SetDirectory(m_folder);
    box().SetCharCase(LetterCase::Upper);
    QCOMPARE(captions(box()), (QStringList{" ..", " SUB", "SETUP.EXE"}));

    // The caption is how the name is shown; the file is still "setup.exe",
    // which is what FileName and a double click must find on this system.
    itemByCaption(box(), QStringLiteral("SETUP.EXE"))->SetSelected(true);
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/setup.exe"));

    box().SetCharCase(LetterCase::Lower);
    QCOMPARE(captions(box()), (QStringList{" ..", " sub", "setup.exe"}));
    box().SetFileMask(QStringLiteral("SETUP2.EXE"));
    QCOMPARE(captions(box()), (QStringList{" ..", " sub", "setup2.exe"}));
}

void FileListViewTest::columnsFollowTheViewOptions_data()
{
    QTest::addColumn<quint8>("options");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("icons only") << ViewOptionSet{ViewOption::ShowIcons}.bits() << QStringList{"Name"} << QList<int>{125};
    QTest::newRow("all") << kAllViewOptions.bits() << QStringList{"Name", "Size", "Type", "Date Time"}
                         << QList<int>{125, 60, 125, 100};
    QTest::newRow("type and time") << ViewOptionSet{ViewOption::ShowType, ViewOption::ShowTime}.bits()
                                   << QStringList{"Name", "Type", "Date Time"} << QList<int>{125, 125, 100};
}

void FileListViewTest::columnsFollowTheViewOptions()
{
    QFETCH(quint8, options);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, widths);
    box().SetViewOptions(ViewOptionSet{ViewOption::ShowFolders}); // a change either way
    box().SetViewOptions(ViewOptionSet::fromBits(options));
    showBox();

    QStringList shownNames;
    QList<int> shownWidths;
    for (int column = 0; column < box().model()->columnCount(); ++column) {
        shownNames.append(box().model()->headerData(column, Qt::Horizontal).toString());
        shownWidths.append(box().header()->sectionSize(column));
        const bool isSize = shownNames.last() == QLatin1String("Size");
        QCOMPARE(bool(box().Columns()[std::size_t(column)].alignment & Qt::AlignRight), isSize);
    }
    QCOMPARE(shownNames, names);
    QCOMPARE(shownWidths, widths);
}

void FileListViewTest::reportColumnsHoldSizeTypeAndTime()
{
    writeFile(m_folder + QStringLiteral("/five.qqzz"), "12345");
    box().SetFileMask(QStringLiteral("*.qqzz"));
    box().SetDirectory(m_folder);

    const QStringList parent = itemByCaption(box(), QStringLiteral(" .."))->SubItems();
    const QStringList folder = itemByCaption(box(), QStringLiteral(" sub"))->SubItems();
    const QStringList file = itemByCaption(box(), QStringLiteral("five.qqzz"))->SubItems();
    QCOMPARE(parent.size(), 3);
    QCOMPARE(parent[0], QStringLiteral("0"));
    QCOMPARE(folder[0], QStringLiteral("0"));
    QCOMPARE(file[0], QStringLiteral("5"));
    QVERIFY(!folder[1].isEmpty());
    QCOMPARE(file[1], QStringLiteral(".qqzz File"));
    QCOMPARE(file[2], DateTimeToStr(QFileInfo(m_folder + QStringLiteral("/five.qqzz")).lastModified()));
    QVERIFY(!file[2].isEmpty());
    // The view shows the same texts.
    const QModelIndex size = box().model()->index(itemByCaption(box(), QStringLiteral("five.qqzz"))->Index(), 1);
    QCOMPARE(size.data().toString(), QStringLiteral("5"));

    // Only the columns switched on, in order.
    box().SetViewOptions({ViewOption::ShowIcons, ViewOption::ShowFolders, ViewOption::ShowTime});
    QCOMPARE(itemByCaption(box(), QStringLiteral("five.qqzz"))->SubItems(), QStringList{file[2]});
}

void FileListViewTest::directorySetterCases()
{
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*.dll"));
    int changes = 0;
    connect(&box(), &FileListView::directoryChanged, this, [&](const QString &directory) {
        QCOMPARE(directory, box().Directory());
        ++changes;
    });

    box().SetDirectory(m_folder + QStringLiteral("/sub/.."));
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(changes, 1);

    // The same text: nothing happens, not even a new listing.
    writeFile(m_folder + QStringLiteral("/new.dll"));
    box().SetDirectory(m_folder);
    QCOMPARE(changes, 1);
    QCOMPARE(captions(box()), QStringList{"lib.dll"});

    // The same folder written otherwise: notified and listed again.
    box().SetDirectory(m_folder + QLatin1Char('/'));
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(changes, 2);
    QCOMPARE(captions(box()), (QStringList{"lib.dll", "new.dll"}));

    // A volume root keeps its "/"... (here the fake volume has none, so the
    // root folder of this machine stands in).
    box().SetDirectory(QStringLiteral("/"));
    QCOMPARE(box().Directory(), QStringLiteral("/"));

    // Empty: emptied without notice or listing.
    box().SetDirectory(m_folder);
    const int before = changes;
    box().SetDirectory(QString());
    QCOMPARE(box().Directory(), QString());
    QCOMPARE(changes, before);
    QCOMPARE(captions(box()), (QStringList{"lib.dll", "new.dll"}));
    QCOMPARE(box().Drive(), m_disk);

    // A folder that cannot be read lists nothing and says nothing.
    box().SetDirectory(m_folder + QStringLiteral("/missing"));
    QCOMPARE(box().ItemCount(), 0);
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
}

void FileListViewTest::directoryGuardStopsAssignmentsWhileNotifying()
{
    FileListView other;
    other.SetDirectory(m_disk);
    QStringList seen;
    const QMetaObject::Connection echo = connect(&box(), &FileListView::directoryChanged, this, [&] {
        QVERIFY(FileListView::DirectoryGuard());
        seen.append(box().Directory());
        // Both assignments come back while the guard is up and are ignored.
        box().SetDirectory(m_disk);
        other.SetDirectory(m_folder);
    });
    box().SetDirectory(m_folder);
    QCOMPARE(seen, QStringList{m_folder});
    QCOMPARE(box().Directory(), m_folder);
    QCOMPARE(other.Directory(), m_disk);
    QVERIFY(!FileListView::DirectoryGuard());

    // A handler that fails: its error reaches the exception handler, and the
    // guard is down again.
    disconnect(echo);
    QStringList errors;
    PictaroApplication::setExceptionHandler([&](const Exception &error) { errors << error.Message(); });
    connect(&box(), &FileListView::directoryChanged, this,
            CatchingExceptions([] { throw std::runtime_error("handler failed"); }));
    box().SetDirectory(m_disk);
    PictaroApplication::setExceptionHandler(nullptr);
    QCOMPARE(errors, QStringList{"handler failed"});
    QVERIFY(!FileListView::DirectoryGuard());
    other.SetDirectory(m_folder);
    QCOMPARE(other.Directory(), m_folder);
}

void FileListViewTest::dirListLinkFollowsAndEndsWithTheList()
{
    QStringList told;
    auto list = std::make_unique<QObject>();
    box().SetDirList(list.get(), [&](const QString &directory) {
        told.append(directory);
        box().SetDirectory(m_disk); // a folder list answering back is ignored
    });
    QCOMPARE(box().DirList(), list.get());
    box().SetDirectory(m_folder);
    QCOMPARE(told, QStringList{m_folder});
    QCOMPARE(box().Directory(), m_folder);

    list.reset();
    QCOMPARE(box().DirList(), nullptr);
    box().SetDirectory(m_disk);
    QCOMPARE(told.size(), 1);

    // While loading, neither the list nor the handler hears of it.
    int changes = 0;
    connect(&box(), &FileListView::directoryChanged, this, [&] { ++changes; });
    box().SetLoading(true);
    box().SetDirectory(m_folder);
    box().SetLoading(false);
    QCOMPARE(changes, 0);
    QCOMPARE(box().Directory(), m_folder);
}

void FileListViewTest::aVolumeRootOffersParentThenTheDriveList()
{
    const QString cd = m_volumes->add(QStringLiteral("cdrom"), VolumeKind::CdRom);
    m_volumes->add(QStringLiteral("gone"), VolumeKind::NoRoot);
    writeFile(m_disk + QStringLiteral("/root.exe"));
    writeFile(cd + QStringLiteral("/disc.exe"));
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_disk + QLatin1Char('/'));
    showBox();

    // One ".." at a root, in place of the one the folder has.
    QCOMPARE(box().Directory(), m_disk);
    QCOMPARE(captions(box()), (QStringList{" ..", " win", "root.exe"}));
    QCOMPARE(box().FileCount(), 3);

    int dblClicks = 0;
    connect(&box(), &FileListView::fileDoubleClicked, this, [&] { ++dblClicks; });
    box().SetViewOptions(kAllViewOptions.without(ViewOption::ChangeDir));
    doubleClick(itemByCaption(box(), QStringLiteral(" ..")));
    QCOMPARE(box().Directory(), m_disk);
    QCOMPARE(dblClicks, 1);

    box().SetViewOptions(kAllViewOptions);
    doubleClick(itemByCaption(box(), QStringLiteral(" ..")));
    QCOMPARE(captions(box()), (QStringList{" " + m_volumes->basePath() + "/cdrom", " " + m_disk}));
    QCOMPARE(box().Directory(), QString());
    QCOMPARE(box().FileCount(), 3);
    QCOMPARE(box().Drive(), m_disk);
    QVERIFY(box().Item(0)->SubItems().isEmpty());
    QCOMPARE(dblClicks, 1);

    doubleClick(itemByCaption(box(), QLatin1Char(' ') + cd));
    QCOMPARE(box().Directory(), cd);
    QCOMPARE(box().Drive(), cd);
    QCOMPARE(captions(box()), (QStringList{" ..", "disc.exe"}));
    QCOMPARE(dblClicks, 1);

    // Without folders there is no way up, and no drive list.
    box().SetViewOptions({ViewOption::ShowIcons, ViewOption::ChangeDir});
    QCOMPARE(captions(box()), QStringList{"disc.exe"});
    box().SetDrive(QString());
    QCOMPARE(captions(box()), QStringList{"disc.exe"});
}

void FileListViewTest::driveSetter()
{
    const QString stick = m_volumes->add(QStringLiteral("stick"), VolumeKind::Removable);
    writeFile(stick + QStringLiteral("/on-stick.exe"));
    box().SetFileMask(QStringLiteral("*.exe")); // lists the current folder
    const QStringList current = captions(box());
    QCOMPARE(box().Drive(), QString());
    box().SetDrive(QString()); // no drive yet: nothing
    QCOMPARE(captions(box()), current);

    box().SetDrive(stick);
    QCOMPARE(box().Directory(), stick);
    QCOMPARE(box().Drive(), stick);
    QCOMPARE(captions(box()), (QStringList{" ..", "on-stick.exe"}));

    box().SetDirectory(m_folder);
    QCOMPARE(box().Drive(), m_disk);
    box().SetDrive(m_disk); // the drive it is on: stays in the folder
    QCOMPARE(box().Directory(), m_folder);

    box().SetDrive(QString());
    QCOMPARE(captions(box()), (QStringList{" " + m_disk, " " + stick}));
    QCOMPARE(box().Drive(), m_disk);
}

void FileListViewTest::selectionIsTrackedInFileNameAndTheEdit()
{
    QLineEdit edit;
    box().SetFileEdit(&edit);
    box().SetMultiSelect(true);
    box().SetFileMask(QStringLiteral("*.exe;*.dll"));
    box().SetDirectory(m_folder);

    QStringList fileNamesSeen;
    QList<FileListItem *> itemsSeen;
    connect(&box(), &FileListView::itemChanged, this, [&](FileListItem *item, ItemChange change) {
        QCOMPARE(change, ItemChange::State);
        fileNamesSeen.append(box().FileName());
        itemsSeen.append(item);
    });

    FileListItem *setup = itemByCaption(box(), QStringLiteral("setup.exe"));
    FileListItem *lib = itemByCaption(box(), QStringLiteral("lib.dll"));
    setup->SetSelected(true);
    QCOMPARE(fileNamesSeen, QStringList{m_folder + "/setup.exe"}); // up to date when itemChanged is emitted
    QCOMPARE(itemsSeen, QList<FileListItem *>{setup});
    QCOMPARE(edit.text(), QStringLiteral("setup.exe"));

    // Several selected: the first in list order counts.
    lib->SetSelected(true);
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/lib.dll"));
    QCOMPARE(box().SelCount(), 2);
    QCOMPARE(selectedCaptions(box()), (QStringList{"lib.dll", "setup.exe"}));
    QCOMPARE(box().Selected(), lib);

    // A folder, or nothing: the edit shows the mask, FileName stays.
    lib->SetSelected(false);
    setup->SetSelected(false);
    QCOMPARE(edit.text(), QStringLiteral("*.exe;*.dll"));
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/setup.exe"));
    itemByCaption(box(), QStringLiteral(" sub"))->SetSelected(true);
    QCOMPARE(edit.text(), QStringLiteral("*.exe;*.dll"));
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/setup.exe"));
    QCOMPARE(box().Selected()->Caption(), QStringLiteral(" sub"));

    // Select all: one change per item.
    box().FillFileList();
    itemsSeen.clear();
    box().selectAll();
    QCOMPARE(itemsSeen.size(), box().ItemCount());
    QCOMPARE(box().SelCount(), box().ItemCount());

    // Without MultiSelect, selecting one item unselects the other.
    box().SetMultiSelect(false);
    box().FillFileList();
    itemByCaption(box(), QStringLiteral("setup.exe"))->SetSelected(true);
    box().Item(0)->SetSelected(true);
    QCOMPARE(box().SelCount(), 1);
}

void FileListViewTest::aRefillKeepsTheEditText()
{
    // A new listing drops the selection, but it is no change of an item: no
    // notification, and the edit keeps the name last shown.
    QLineEdit edit;
    box().SetFileEdit(&edit);
    box().SetMultiSelect(true);
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    itemByCaption(box(), QStringLiteral("setup.exe"))->SetSelected(true);
    QCOMPARE(edit.text(), QStringLiteral("setup.exe"));

    int changes = 0;
    connect(&box(), &FileListView::itemChanged, this, [&] { ++changes; });
    box().FillFileList();
    QCOMPARE(box().SelCount(), 0);
    QCOMPARE(box().Selected(), nullptr);
    QCOMPARE(changes, 0);
    QCOMPARE(edit.text(), QStringLiteral("setup.exe"));
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/setup.exe"));

    // So does a new folder or mask; the next change of an item echoes again.
    box().SetDirectory(m_folder + QStringLiteral("/sub"));
    QCOMPARE(edit.text(), QStringLiteral("setup.exe"));
    box().SetFileMask(QStringLiteral("*.dll"));
    QCOMPARE(edit.text(), QStringLiteral("setup.exe"));
    box().Item(0)->SetSelected(true);
    box().Item(0)->SetSelected(false);
    QCOMPARE(edit.text(), QStringLiteral("*.dll"));
    QCOMPARE(changes, 2);
}

void FileListViewTest::theSelectionBandCoversTheWholeRow()
{
    // As the main window has it: one name column, narrower than the list.
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*"));
    box().SetDirectory(m_folder);
    showBox();
    FileListItem *lib = itemByCaption(box(), QStringLiteral("lib.dll"));
    FileListItem *readme = itemByCaption(box(), QStringLiteral("readme"));
    lib->SetSelected(true);
    QVERIFY(box().header()->length() < box().viewport()->width() - 20);

    const QImage shot = box().viewport()->grab().toImage();
    const int past = box().viewport()->width() - 5;
    const QColor band = shot.pixelColor(past, pointOf(lib).y());
    QCOMPARE(band, shot.pixelColor(box().header()->length() - 5, pointOf(lib).y()));
    QVERIFY(band != shot.pixelColor(past, pointOf(readme).y()));
}

void FileListViewTest::theViewShowsTheSelectionTheListHolds()
{
    // As the main window has it: a click on a selected item edits nothing.
    box().SetMultiSelect(true);
    box().SetReadOnly(true);
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*"));
    box().SetDirectory(m_folder);
    const auto viewRows = [&] { return viewSelectedRows(box()); };
    FileListItem *lib = itemByCaption(box(), QStringLiteral("lib.dll"));
    FileListItem *readme = itemByCaption(box(), QStringLiteral("readme"));
    FileListItem *setup = itemByCaption(box(), QStringLiteral("setup.exe"));

    // Items selected by the program show before the next paint, also when
    // the first showing builds the columns anew.
    lib->SetSelected(true);
    showBox();
    QTRY_COMPARE(viewRows(), 1);
    readme->SetSelected(true);
    QTRY_COMPARE(viewRows(), 2);
    QVERIFY(box().selectionModel()->isSelected(box().model()->index(readme->Index(), 0)));

    // A click with Ctrl adds to what the list holds, even straight after a
    // change the view has not shown yet.
    setup->SetSelected(true);
    QTest::mouseClick(box().viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(box().Item(0)));
    QCOMPARE(selectedCaptions(box()), (QStringList{"a.b.exe", "lib.dll", "readme", "setup.exe"}));
    QCOMPARE(viewRows(), 4);

    // A plain click leaves one; clearing leaves none, in the list too.
    QTest::mouseClick(box().viewport(), Qt::LeftButton, {}, pointOf(setup));
    QCOMPARE(selectedCaptions(box()), QStringList{"setup.exe"});
    lib->SetSelected(true);
    box().clearSelection();
    QCOMPARE(box().SelCount(), 0);
    QCOMPARE(viewRows(), 0);

    // Ctrl+A in the view: every item, one change each.
    int changes = 0;
    connect(&box(), &FileListView::itemChanged, this, [&] { ++changes; });
    box().setFocus();
    QTest::keyClick(&box(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box().SelCount(), box().ItemCount());
    QCOMPARE(changes, box().ItemCount());
}

void FileListViewTest::twentyThousandFilesSelectedAndWalked()
{
    constexpr int files = 20000;
    const QString folder = m_disk + QStringLiteral("/many");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray base = EncodeFileName(folder);
    for (int i = 0; i < files; ++i)
        makeFile(base + "/file" + QByteArray::number(i) + (i % 2 ? ".exe" : ".dll"));

    // As the main window has the list.
    box().SetMultiSelect(true);
    box().SetReadOnly(true);
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*.exe;*.dll"));
    box().SetDirectory(folder);
    showBox();
    QCOMPARE(box().ItemCount(), files);
    QCOMPARE(box().FileCount(), files);

    // Select all as the main window does it, item by item: one change each,
    // and FileName the first item's all along.
    int changes = 0;
    QSet<QString> fileNames;
    connect(&box(), &FileListView::itemChanged, this, [&] {
        ++changes;
        fileNames.insert(box().FileName());
    });
    for (FileListItem *item = box().GetNextItem(nullptr, false); item; item = box().GetNextItem(item, false))
        item->SetSelected(true);
    QCOMPARE(changes, files);
    QCOMPARE(fileNames, QSet<QString>{folder + QLatin1Char('/') + box().Item(0)->Name()});
    QCOMPARE(box().SelCount(), files);
    QTRY_COMPARE(viewSelectedRows(box()), qsizetype(files));

    // Every other one unselected: the walk finds the rest in list order.
    for (int i = 0; i < files; i += 2)
        box().Item(i)->SetSelected(false);
    QCOMPARE(box().SelCount(), files / 2);
    QCOMPARE(box().Selected(), box().Item(1));
    int walked = 0;
    int previous = -1;
    for (FileListItem *item = box().GetNextItem(nullptr, true); item; item = box().GetNextItem(item, true)) {
        QVERIFY(item->Index() > previous && item->Index() % 2 == 1);
        previous = item->Index();
        ++walked;
    }
    QCOMPARE(walked, files / 2);
    QTRY_COMPARE(viewSelectedRows(box()), qsizetype(files / 2));

    // And all unselected, as "Unselect all" does.
    for (FileListItem *item = box().GetNextItem(nullptr, false); item; item = box().GetNextItem(item, false))
        item->SetSelected(false);
    QCOMPARE(box().SelCount(), 0);
    QCOMPARE(box().GetNextItem(nullptr, true), nullptr);
}

void FileListViewTest::enterInTheLinkedEditAppliesTheMask()
{
    QLineEdit edit;
    QSignalSpy returns(&edit, &QLineEdit::returnPressed);
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetDirectory(m_folder);
    box().SetFileEdit(&edit);
    QCOMPARE(box().FileEdit(), &edit);

    edit.setText(QStringLiteral("*.DLL"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(box().FileMask(), QStringLiteral("*.DLL"));
    QCOMPARE(captions(box()), QStringList{"lib.dll"});
    QCOMPARE(returns.count(), 0); // swallowed

    // Other keys pass; an edit let go answers Enter by itself again.
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.text(), QStringLiteral("*.DLLx"));
    box().SetFileEdit(nullptr);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(returns.count(), 1);
    QCOMPARE(box().FileMask(), QStringLiteral("*.DLL"));

    // A destroyed edit ends the link.
    {
        QLineEdit shortLived;
        box().SetFileEdit(&shortLived);
    }
    QCOMPARE(box().FileEdit(), nullptr);
    box().Item(0)->SetSelected(true);
}

void FileListViewTest::doubleClickChangesFolderOrOpensTheFile()
{
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    int dblClicks = 0;
    connect(&box(), &FileListView::fileDoubleClicked, this, [&] { ++dblClicks; });
    auto &opened = FakeServices::current().desktop.requests;

    // A folder with ViewOption::ChangeDir: into it, and no fileDoubleClicked.
    doubleClick(itemByCaption(box(), QStringLiteral(" sub")));
    QCOMPARE(box().Directory(), m_folder + QStringLiteral("/sub"));
    QCOMPARE(dblClicks, 0);
    doubleClick(itemByCaption(box(), QStringLiteral(" ..")));
    QCOMPARE(box().Directory(), m_folder);

    // A file with ViewOption::OpenFile: opened, then fileDoubleClicked.
    doubleClick(itemByCaption(box(), QStringLiteral("setup.exe")));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_folder + QStringLiteral("/setup.exe"))});
    QCOMPARE(dblClicks, 1);

    // Without ViewOption::OpenFile and ViewOption::ChangeDir, as the main window has it: only
    // fileDoubleClicked, for a file and a folder alike.
    box().SetViewOptions({ViewOption::ShowIcons, ViewOption::ShowFolders});
    doubleClick(itemByCaption(box(), QStringLiteral("setup.exe")));
    doubleClick(itemByCaption(box(), QStringLiteral(" sub")));
    QCOMPARE(dblClicks, 3);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(box().Directory(), m_folder);

    // Nothing selected (a click on empty space): fileDoubleClicked alone.
    box().clearSelection();
    QTest::mouseDClick(box().viewport(), Qt::LeftButton, {}, QPoint(5, box().viewport()->height() - 5));
    QCOMPARE(dblClicks, 4);
}

void FileListViewTest::doubleClickActsOnTheSelectedItem()
{
    box().SetMultiSelect(true);
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    QStringList namesAtDblClick;
    connect(&box(), &FileListView::fileDoubleClicked, this, [&] { namesAtDblClick.append(box().FileName()); });

    // Two files selected; a double click on the second keeps both selected
    // (Ctrl held) and acts on the first in list order.
    FileListItem *first = itemByCaption(box(), QStringLiteral("setup.exe"));
    FileListItem *second = itemByCaption(box(), QStringLiteral("SETUP2.EXE"));
    first->SetSelected(true);
    const QPoint at = box().visualRect(box().model()->index(second->Index(), 0)).center();
    QTest::mouseClick(box().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mouseDClick(box().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(box().Selected(), first);
    QCOMPARE(FakeServices::current().desktop.requests,
             QList<QUrl>{QUrl::fromLocalFile(m_folder + QStringLiteral("/setup.exe"))});
    QCOMPARE(namesAtDblClick.size(), 1);
}

void FileListViewTest::onlyTheLeftAndRightButtonsAct()
{
    box().SetMultiSelect(true);
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    int dblClicks = 0;
    int changes = 0;
    connect(&box(), &FileListView::fileDoubleClicked, this, [&] { ++dblClicks; });
    connect(&box(), &FileListView::itemChanged, this, [&] { ++changes; });
    FileListItem *setup = itemByCaption(box(), QStringLiteral("setup.exe"));
    FileListItem *other = itemByCaption(box(), QStringLiteral("SETUP2.EXE"));
    setup->SetSelected(true);
    changes = 0;

    // The middle button neither replaces the selection nor extracts.
    QTest::mouseClick(box().viewport(), Qt::MiddleButton, {}, pointOf(other));
    QTest::mouseDClick(box().viewport(), Qt::MiddleButton, {}, pointOf(other));
    QCOMPARE(selectedCaptions(box()), QStringList{"setup.exe"});
    QCOMPARE(changes, 0);
    QCOMPARE(dblClicks, 0);

    // A right double click selects, as a right click does, but opens nothing.
    QTest::mouseDClick(box().viewport(), Qt::RightButton, {}, pointOf(other));
    QCOMPARE(selectedCaptions(box()), QStringList{"SETUP2.EXE"});
    QCOMPARE(dblClicks, 0);

    // The left double click is the one that acts.
    QTest::mouseDClick(box().viewport(), Qt::LeftButton, {}, pointOf(setup));
    QCOMPARE(dblClicks, 1);
    QCOMPARE(selectedCaptions(box()), QStringList{"setup.exe"});
}

void FileListViewTest::aNameThatIsNotUtf8KeepsItsBytes()
{
    const QByteArray folder = EncodeFileName(m_folder);
    const QByteArray odd = "caf\xe9.exe";
    const QByteArray renamedOdd = "caf\xe9-2.exe";
    // QTemporaryDir cannot remove such names: they go by their bytes.
    const auto removeOdd = qScopeGuard([&] {
        ::unlink((folder + '/' + odd).constData());
        ::unlink((folder + '/' + renamedOdd).constData());
    });
    makeFile(folder + '/' + odd);
    CountingIcons icons;
    SystemIcons::setService(&icons);
    const auto restoreIcons = qScopeGuard([] { SystemIcons::setService(nullptr); });

    box().SetFileMask(QStringLiteral("caf*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    QCOMPARE(box().ItemCount(), 3); // " ..", " sub" and the file
    FileListItem *item = box().Item(2);
    QCOMPARE(EncodeFileName(item->Name()), odd);
    // Shown readable; the bytes that are not UTF-8 as U+FFFD.
    const QModelIndex index = box().model()->index(item->Index(), 0);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("caf\ufffd.exe"));

    // Every path built from it names the file: its icon, FileName, opening.
    QTRY_VERIFY(icons.asked.contains(m_folder + QLatin1Char('/') + item->Name()));
    item->SetSelected(true);
    QCOMPARE(EncodeFileName(box().FileName()), folder + '/' + odd);
    doubleClick(item);
    const QList<QUrl> &opened = FakeServices::current().desktop.requests;
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened[0].toEncoded().endsWith("/caf%E9.exe"), opened[0].toEncoded().constData());
    QCOMPARE(opened[0].toEncoded(), QByteArray("file://") + folder.toPercentEncoding("/") + "/caf%E9.exe");

    // Renaming in place keeps the bytes the edit did not touch.
    item = box().Item(2);
    const QString renamed = QString(item->Caption()).replace(QStringLiteral(".exe"), QStringLiteral("-2.exe"));
    QCOMPARE(finishEdit(item, renamed), renamed);
    QCOMPARE(::access((folder + '/' + renamedOdd).constData(), F_OK), 0);
    QCOMPARE(::access((folder + '/' + odd).constData(), F_OK), -1);

    // A folder whose name is not UTF-8 is listed like any other.
    const QByteArray oddFolder = folder + "/d\xe9j\xe0";
    const auto removeFolder = qScopeGuard([&] {
        ::unlink((oddFolder + "/inside.exe").constData());
        ::rmdir(oddFolder.constData());
    });
    QCOMPARE(::mkdir(oddFolder.constData(), 0755), 0);
    makeFile(oddFolder + "/inside.exe");
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(DecodeFileName(oddFolder));
    QCOMPARE(EncodeFileName(box().Directory()), oddFolder);
    QCOMPARE(captions(box()), (QStringList{" ..", "inside.exe"}));
    box().Item(1)->SetSelected(true);
    QCOMPARE(EncodeFileName(box().FileName()), oddFolder + "/inside.exe");
}

void FileListViewTest::renameInPlace()
{
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    int textChanges = 0;
    connect(&box(), &FileListView::itemChanged, this,
            [&](FileListItem *, ItemChange change) { textChanges += change == ItemChange::Text; });

    FileListItem *item = itemByCaption(box(), QStringLiteral("setup.exe"));
    item->SetSelected(true);
    // The file's icon comes in while its new name is typed: the typing stays.
    const auto iconComes = [&] { emit SystemIcons::events().iconsChanged({m_folder + QStringLiteral("/setup.exe")}); };
    QCOMPARE(finishEdit(item, QStringLiteral("install.exe"), iconComes), QStringLiteral("install.exe"));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("/setup.exe")));
    QCOMPARE(readFile(m_folder + QStringLiteral("/install.exe")), QByteArray("x"));
    QCOMPARE(item->Name(), QStringLiteral("install.exe"));
    QCOMPARE(box().FileName(), m_folder + QStringLiteral("/install.exe"));
    QCOMPARE(textChanges, 1);
    QCOMPARE(box().ItemCount(), 4); // no listing follows

    // A file that vanished behind the list's back: the caption stays.
    QVERIFY(QFile::remove(m_folder + QStringLiteral("/install.exe")));
    QCOMPARE(finishEdit(item, QStringLiteral("again.exe")), QStringLiteral("install.exe"));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("/again.exe")));
    QCOMPARE(textChanges, 1);
}

void FileListViewTest::renameNeverReplacesAFile()
{
    box().SetFileMask(QStringLiteral("*.exe;*.dll"));
    box().SetDirectory(m_folder);
    showBox();
    writeFile(m_folder + QStringLiteral("/setup.exe"), "setup");
    writeFile(m_folder + QStringLiteral("/lib.dll"), "library");

    FileListItem *item = itemByCaption(box(), QStringLiteral("setup.exe"));
    QCOMPARE(finishEdit(item, QStringLiteral("lib.dll")), QStringLiteral("setup.exe"));
    QCOMPARE(readFile(m_folder + QStringLiteral("/setup.exe")), QByteArray("setup"));
    QCOMPARE(readFile(m_folder + QStringLiteral("/lib.dll")), QByteArray("library"));

    // Nor a folder.
    QCOMPARE(finishEdit(item, QStringLiteral("sub")), QStringLiteral("setup.exe"));
    QCOMPARE(readFile(m_folder + QStringLiteral("/setup.exe")), QByteArray("setup"));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/sub")).isDir());
}

void FileListViewTest::renameRefusesUnsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("into a sub-folder") << "sub/setup.exe";
    QTest::newRow("up a folder") << "../setup.exe";
    QTest::newRow("zero character") << QStringLiteral("set") + QChar(0) + QStringLiteral("up.bak");
}

void FileListViewTest::renameRefusesUnsafeNames()
{
    QFETCH(QString, name);
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    const QStringList before = QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    FileListItem *item = itemByCaption(box(), QStringLiteral("setup.exe"));
    QString text = name;
    box().RenameEditedFile(item, text);
    QCOMPARE(text, QStringLiteral("setup.exe"));
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(m_folder + QStringLiteral("/sub")).isEmpty());
    QVERIFY(!QFile::exists(m_disk + QStringLiteral("/setup.exe")));
}

void FileListViewTest::renameIsOffWhileReadOnlyAndForFolders()
{
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    const auto editable = [&](const QString &caption) {
        const QModelIndex index = box().model()->index(itemByCaption(box(), caption)->Index(), 0);
        return bool(box().model()->flags(index) & Qt::ItemIsEditable);
    };
    QVERIFY(editable(QStringLiteral("setup.exe")));
    QVERIFY(!editable(QStringLiteral(" sub")));
    QVERIFY(!editable(QStringLiteral(" ..")));

    // Renaming a folder through the hook fails too.
    QString text = QStringLiteral("renamed");
    box().RenameEditedFile(itemByCaption(box(), QStringLiteral(" sub")), text);
    QCOMPARE(text, QStringLiteral(" sub"));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/sub")).isDir());

    box().SetReadOnly(true);
    QVERIFY(!editable(QStringLiteral("setup.exe")));
    QCOMPARE(box().editTriggers(), QAbstractItemView::NoEditTriggers);
}

void FileListViewTest::iconsAreAskedOnlyForDrawnRows()
{
    for (int i = 0; i < 500; ++i)
        writeFile(m_folder + QStringLiteral("/many%1.exe").arg(i, 3, 10, QLatin1Char('0')));
    CountingIcons icons;
    SystemIcons::setService(&icons);

    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    QCOMPARE(box().ItemCount(), 502);
    QVERIFY(icons.asked.isEmpty()); // listing asks for none

    showBox();
    QTRY_VERIFY(!icons.asked.isEmpty());
    const QSet<QString> distinct(icons.asked.begin(), icons.asked.end());
    QVERIFY2(distinct.size() < 100, qPrintable(QString::number(distinct.size())));
    QVERIFY(icons.asked.contains(m_folder + QStringLiteral("/many000.exe")));
    SystemIcons::setService(nullptr);
}

void FileListViewTest::ownIconsComeAfterTheListing()
{
    // The desktop's own service, whose workers read the files.
    for (int i = 0; i < 3; ++i) {
        writeFile(m_folder + QStringLiteral("/red%1.ico").arg(i),
                  fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 24, 0xFFFF0000)}}));
    }
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("red*.ico"));
    box().SetDirectory(m_folder);
    QSignalSpy changed(box().model(), &QAbstractItemModel::dataChanged);
    showBox();
    QCOMPARE(box().ItemCount(), 3);

    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = box().model()->index(row, 0);
        QTRY_COMPARE(qRed(centreOf(index.data(Qt::DecorationRole))), 255);
        QCOMPARE(qGreen(centreOf(index.data(Qt::DecorationRole))), 0);
    }
    // Each row was drawn again as its icon came.
    QList<int> rows = iconRows(changed);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QCOMPARE(rows, (QList<int>{0, 1, 2}));
}

void FileListViewTest::iconsThatComeRedrawTheirRowsInView()
{
    for (int i = 0; i < 200; ++i)
        writeFile(m_folder + QStringLiteral("/many%1.exe").arg(i, 3, 10, QLatin1Char('0')));
    CountingIcons icons;
    SystemIcons::setService(&icons);
    const auto restoreIcons = qScopeGuard([] { SystemIcons::setService(nullptr); });
    box().SetViewOptions({ViewOption::ShowIcons});
    box().SetFileMask(QStringLiteral("many*.exe"));
    box().SetDirectory(m_folder);
    showBox();
    const QString first = m_folder + QStringLiteral("/many000.exe");
    const QString second = m_folder + QStringLiteral("/many001.exe");
    const QString outOfView = m_folder + QStringLiteral("/many199.exe");
    QTRY_VERIFY(icons.asked.contains(first));
    QVERIFY(!icons.asked.contains(outOfView));

    QSignalSpy changed(box().model(), &QAbstractItemModel::dataChanged);
    icons.known[first] = solidIcon(0xFF00FF00);
    icons.known[outOfView] = solidIcon(0xFF00FF00);
    emit SystemIcons::events().iconsChanged({first, outOfView, m_disk + QStringLiteral("/elsewhere.exe")});
    QCOMPARE(iconRows(changed), QList<int>{0});
    QCOMPARE(centreOf(box().model()->index(0, 0).data(Qt::DecorationRole)), 0xFF00FF00);
    icons.asked.clear();
    QTRY_VERIFY(icons.asked.contains(first)); // painted again
    QVERIFY(!icons.asked.contains(outOfView));

    // Hidden, the list draws nothing, and while icons are off, no row has one.
    changed.clear();
    box().hide();
    emit SystemIcons::events().iconsChanged({second});
    box().show();
    box().SetViewOptions({ViewOption::ShowSize});
    emit SystemIcons::events().iconsChanged({first});
    QCOMPARE(iconRows(changed), QList<int>{});
}

void FileListViewTest::leavingAFolderCancelsItsIconsToCome()
{
    CountingIcons icons;
    SystemIcons::setService(&icons);
    const auto restoreIcons = qScopeGuard([] { SystemIcons::setService(nullptr); });
    box().SetViewOptions(kAllViewOptions);
    box().SetFileMask(QStringLiteral("*.exe"));
    box().SetDirectory(m_folder);
    icons.cancelled.clear(); // whatever was listed before

    box().FillFileList(); // the same folder: its icons are still wanted
    box().SetFileMask(QStringLiteral("*.dll"));
    QVERIFY(icons.cancelled.isEmpty());

    box().SetDirectory(m_folder + QStringLiteral("/sub"));
    QCOMPARE(icons.cancelled, QStringList{m_folder + QLatin1Char('/')});
    box().SetDirectory(m_disk + QLatin1Char('/'));
    box().SetDrive(QString()); // the drive list
    QCOMPARE(icons.cancelled, (QStringList{m_folder + QLatin1Char('/'), m_folder + QStringLiteral("/sub/"),
                                           m_disk + QLatin1Char('/')}));
}

PICTARO_GUI_TEST_MAIN(FileListViewTest)
#include "FileListViewTest.moc"
