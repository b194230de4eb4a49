// Files handed to the window from outside: names on the command line, as a
// file manager's "Open with" gives them, and files dropped from a file
// manager onto the panels, next to the window's own dragging of icons.

#include "support/TestMain.h"

#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "foldertree/FolderTree.h"
#include "filelist/FileListView.h"
#include "messages/MessageBoxes.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "support/FakeVolumes.h"
#include "support/FileDrops.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

using fixtures::ProgramWithSolidIcons;

// The caption the tests give the application in init(); the window appends " - " and a
// collection's name to it, so the title checks build on this constant.
const QString Title = QStringLiteral("Pictaro 1.0");

// QVERIFY leaves only the function it stands in, so a failed write marks the test as failed but
// the caller still runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(fixtures::WriteFile(path, bytes));
}

// Builds the bytes of a collection with one solid record per colour, in the order given. That
// order is what colours() later compares, so a test can tell which records arrived and in what
// sequence.
QByteArray collectionOf(const QList<QRgb> &colours)
{
    QList<QByteArray> records;
    for (QRgb colour : colours)
        records << fixtures::SolidRecord(colour);
    return fixtures::CollectionFile(records);
}

// The fixtures' icons are filled with a single colour, so one pixel is enough to tell which icon
// this is.
QRgb centreOf(const IconGraphic &icon)
{
    return icon.Image().color().pixel(16, 16);
}

using FileDrops::DragAnswer;
using FileDrops::urlsOf;

} // namespace

// Runs a real MainWindow against faked services and a faked disk, and checks the outcome by icon
// colours, captions and recorded message boxes. init() lays out the files and the application's
// settings, then a test calls start() with the names to open, and may follow it with drag() for
// drops. Nothing may touch form() before start(), since the window is created there. colours()
// reads a panel back in display order, which works because the fixture files use distinct solid
// colours.
class TestOpenFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeVolumes> m_volumes;
    QString m_disk;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainWindow> m_form;
    // Files whose names Qt cannot remove with the temporary folder.
    QList<QByteArray> m_byteNames;

    MainWindow &form() { return *m_form; }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }
    QString progs() const { return m_disk + QStringLiteral("/progs"); }
    QString prog(const QString &name) const { return progs() + QLatin1Char('/') + name; }

    // The window as the program starts it: names handed over first, then
    // shown; returns once the start-up has run.
    void start(const QStringList &files)
    {
        // The names go in before the window is shown, as on a real launch. The title check polls
        // until the caption no longer begins with "Icons", handling events meanwhile; then pending
        // events are flushed and the reading runs are waited for, so icon counts checked
        // afterwards are final.
        m_form = std::make_unique<MainWindow>();
        m_form->OpenFiles(files);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTRY_VERIFY(!m_form->windowTitle().startsWith(QStringLiteral("Icons")));
        QCoreApplication::processEvents();
        m_form->Runs().WaitForRuns();
    }

    QList<QRgb> colours(PanelKind panel) const
    {
        QList<QRgb> result;
        for (IconId id : m_form->workspace().Panel(panel).VisibleIcons())
            result << centreOf(m_form->workspace().Icons().Icon(id));
        return result;
    }

    // With `drop` false the drag is only held over the target, which shows whether it would be
    // accepted; with true it is also released there. The default offers copy, move and link, so
    // the answer's action shows which one the window picks.
    DragAnswer drag(QWidget *target, const QList<QUrl> &urls, bool drop,
                    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
    {
        return FileDrops::drag(*m_form, target, urls, drop, actions);
    }

private slots:
    void init()
    {
        // The fakes are shared between tests, so message boxes recorded by an earlier one must go
        // before the counts here mean anything.
        FakeServices::current().reset();
        m_volumes = std::make_unique<FakeVolumes>();
        m_disk = m_volumes->add(QStringLiteral("disk"), 3);
        // A bare pointer is handed over and m_volumes stays the owner. It has to be in place
        // before start() creates the window.
        Volumes::setService(m_volumes.get());
        QDir().mkpath(progs());
        writeBytes(prog("three.exe"), ProgramWithSolidIcons({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
        writeBytes(prog("two.dll"), ProgramWithSolidIcons({qRgb(9, 9, 9), qRgb(99, 99, 99)}));
        writeBytes(prog("readme.txt"), "Nothing to see here.\n");
        writeBytes(prog("first.ics"), collectionOf({qRgb(1, 1, 1), qRgb(2, 2, 2)}));
        writeBytes(prog("second.ics"), collectionOf({qRgb(3, 3, 3)}));
        // Has the extension of a collection but holds calendar text, so it shows that the
        // extension alone does not make a file a collection.
        writeBytes(prog("calendar.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");

        m_home = std::make_unique<QTemporaryDir>();
        // The program is made to believe it lives in a temporary folder, and its INI file is
        // written beside that path, so each test begins with the same empty options.
        PictaroApplication::setExecutablePath(m_home->filePath(QStringLiteral("pictaro")));
        PictaroApplication::setTitle(Title);
        writeBytes(m_home->filePath(QStringLiteral("pictaro.INI")), "[Options]\n");
        // Lets the relative name "progs/two.dll" resolve to the file in progs().
        QDir::setCurrent(m_disk);
    }

    void cleanup()
    {
        // The window goes first, while the volumes it was started with still exist. The byte-named
        // files are unlinked before the volumes are released, and the exchange leaves the list
        // empty for the next test.
        m_form.reset();
        for (const QByteArray &name : std::exchange(m_byteNames, {}))
            ::unlink(name.constData());
        m_volumes.reset();
        SetScreenCursor(ScreenCursorShape::Default);
    }

    // Collections go to the library as "Add collection" puts them there, in
    // the order named, the caption naming the last; every other file is
    // extracted afresh; the browser shows the first file's folder.
    void namedFilesOpenAsTheCommandsWould()
    {
        // The kinds are interleaved on purpose: the library gets 2 + 1 = 3 icons, the extracted
        // panel 3 + 2 = 5, each in the order named. calendar.ics yields nothing, and since other
        // files gave icons no message appears.
        start({prog("first.ics"), prog("three.exe"), prog("calendar.ics"), prog("second.ics"), prog("two.dll")});
        QCOMPARE(colours(PanelKind::Library), QList<QRgb>({qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3)}));
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - second.ics"));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 3 Icons"));
        QCOMPARE(colours(PanelKind::Extracted), QList<QRgb>({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                                             qRgb(9, 9, 9), qRgb(99, 99, 99)}));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 5 Icons"));
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
        QCOMPARE(form().controls().FolderBox->Directory(), progs());
        QCOMPARE(form().controls().FileView->Directory(), progs());
        QCOMPARE(boxes().requests.size(), 0);
    }

    // Qt Test calls this before init() has made the disk for the row, so rows hold bare names and
    // "%1" for the folder; the test fills in both.
    void namedFilesGiveTheCommandsErrors_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("extracted");
        QTest::newRow("nothing with icons")
            << QStringList{"readme.txt", "calendar.ics"} << QStringList{"No icons found !"} << 0 << 0;
        QTest::newRow("a missing file alone")
            << QStringList{"gone.exe"} << QStringList{"Cannot open file %1/gone.exe"} << 0 << 0;
        // Compare with the row before: a missing program is passed over silently when another file
        // gives icons, while the next row shows that a missing collection is reported even so.
        QTest::newRow("a missing file among others")
            << QStringList{"gone.exe", "three.exe"} << QStringList{} << 0 << 3;
        QTest::newRow("a collection that is gone, then one that is there")
            << QStringList{"gone.ics", "second.ics"} << QStringList{"Cannot open file %1/gone.ics"} << 1 << 0;
        QTest::newRow("a name relative to the current folder")
            << QStringList{"progs/two.dll"} << QStringList{} << 0 << 2;
    }

    void namedFilesGiveTheCommandsErrors()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, messages);
        QFETCH(int, library);
        QFETCH(int, extracted);
        // Names are changed in place to full paths, except the one starting with "progs/", which
        // must stay relative to test the current folder.
        for (QString &name : names)
            if (!name.startsWith(QLatin1String("progs/")))
                name = prog(name);
        start(names);
        QStringList shown;
        for (const auto &request : boxes().requests)
            shown << request.firstLine();
        for (QString &message : messages)
            message.replace(QLatin1String("%1"), progs());
        // Comparing whole lists also catches a message too many or out of order.
        QCOMPARE(shown, messages);
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), library);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), extracted);
        // A busy cursor must not be left behind, even when opening ended in an error.
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    // A folder named is shown in the browser and nothing is extracted.
    void aFolderNamedIsShown()
    {
        start({progs(), prog("second.ics")});
        QCOMPARE(form().controls().FolderBox->Directory(), progs());
        QCOMPARE(form().controls().FileView->Directory(), progs());
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), 1);
        QCOMPARE(boxes().requests.size(), 0);
    }

    // A folder the tree does not show (hidden) is still listed.
    void aHiddenFolderIsListed()
    {
        QDir().mkpath(m_disk + QStringLiteral("/.hidden"));
        writeBytes(m_disk + QStringLiteral("/.hidden/two.dll"), ProgramWithSolidIcons({qRgb(9, 9, 9)}));
        start({m_disk + QStringLiteral("/.hidden/two.dll")});
        QCOMPARE(form().controls().FileView->Directory(), m_disk + QStringLiteral("/.hidden"));
        // The tree stays at the disk, the hidden folder's parent, while the file list goes into
        // the folder itself.
        QCOMPARE(form().controls().FolderBox->Directory(), m_disk);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 1);
    }

    // Dropped on the extracted panel, files are added after what it holds,
    // collections by their records; the drop is a copy, so the file manager
    // keeps its files.
    void filesDroppedOnTheExtractedPanelAreAdded()
    {
        // Two icons are there before the drop, so 2 + 3 from three.exe + 1 from second.ics makes
        // 6; readme.txt adds none and, among files with icons, causes no message.
        start({prog("two.dll")});
        const DragAnswer answer =
            drag(form().controls().ExtractedView->viewport(), urlsOf({prog("three.exe"), prog("second.ics"), prog("readme.txt")}), true);
        QVERIFY(answer.accepted);
        QCOMPARE(answer.action, Qt::CopyAction);
        QCOMPARE(colours(PanelKind::Extracted), QList<QRgb>({qRgb(9, 9, 9), qRgb(99, 99, 99), qRgb(255, 0, 0),
                                                             qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(3, 3, 3)}));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 6 Icons"));
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), 0);

        // Held but not released, so these drags add nothing and the count is still 6 at the end.
        // The cast gives both list elements the same pointer type.
        for (QWidget *target : {static_cast<QWidget *>(form().controls().ExtractedCaption), form().controls().ExtractedView->viewport()})
            QVERIFY(drag(target, urlsOf({prog("three.exe")}), false).accepted);
        QCOMPARE(boxes().requests.size(), 0);
        // The same text file dropped alone does bring the message, as nothing in the drop had
        // icons.
        drag(form().controls().ExtractedView, urlsOf({prog("readme.txt")}), true);
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, QStringLiteral("No icons found !"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 6);
    }

    // The library takes collections only, known by their extension while the
    // drag is held and by their trailer once dropped.
    void collectionsDroppedOnTheLibraryAreAdded()
    {
        start({});
        QWidget *library = form().controls().LibraryView->viewport();
        QVERIFY(!drag(library, urlsOf({prog("three.exe"), prog("readme.txt")}), false).accepted);
        // The extension fits, but the address is not a local file.
        QVERIFY(!drag(library, {QUrl(QStringLiteral("https://example.org/icons.ics"))}, false).accepted);
        // One fitting name is enough for the drag to be accepted. Of the four files only the two
        // real collections are added, and three.exe is not sent to the extracted panel instead.
        const DragAnswer answer =
            drag(library, urlsOf({prog("first.ics"), prog("calendar.ics"), prog("three.exe"), prog("second.ics")}), true);
        QVERIFY(answer.accepted);
        QCOMPARE(answer.action, Qt::CopyAction);
        QCOMPARE(colours(PanelKind::Library), QList<QRgb>({qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3)}));
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - second.ics"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 0);
        QCOMPARE(boxes().requests.size(), 0);
    }

    // A drag that may only move would have the file manager delete what it
    // dragged: it is refused.
    void aDragThatCanOnlyMoveIsRefused()
    {
        start({});
        // Released as well as held, so the empty panel checked next proves the refusal holds
        // through the drop.
        QVERIFY(!drag(form().controls().ExtractedView->viewport(), urlsOf({prog("three.exe")}), true, Qt::MoveAction).accepted);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 0);
    }

    // A name that is not UTF-8 comes percent-encoded in the drop and on the
    // command line as bytes; both reach the file.
    void namesThatAreNotUtf8ReachTheirFiles()
    {
        // Paths are built as bytes and the files made with POSIX calls, because a QString cannot
        // carry these names unchanged: a lone 0xE9 or 0xFF is not valid UTF-8.
        const QByteArray folder = EncodeFileName(progs());
        for (const char *name : {"/caf\xe9.exe", "/\xff.ics"}) {
            const QByteArray path = folder + name;
            const QByteArray bytes = QByteArray(name).endsWith(".ics") ? collectionOf({qRgb(4, 4, 4)})
                                                                       : ProgramWithSolidIcons({qRgb(5, 5, 5)});
            // Noted before the file is created, so cleanup() removes it even if a check below
            // fails.
            m_byteNames << path;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        start({DecodeFileName(folder + "/\xff.ics")});
        QCOMPARE(colours(PanelKind::Library), QList<QRgb>({qRgb(4, 4, 4)}));
        // The byte that cannot be shown as text appears in the caption as the replacement
        // character, though the file itself was found.
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - \uFFFD.ics"));

        // The slashes are kept and the name is appended already encoded: %E9 is the single byte on
        // disk, whereas the UTF-8 letter would be %C3%A9. fromEncoded takes the string as encoded,
        // so the percent sign is not escaped again.
        const QUrl url = QUrl::fromEncoded(QByteArray("file://") + folder.toPercentEncoding("/") + "/caf%E9.exe");
        QVERIFY(drag(form().controls().ExtractedView->viewport(), {url}, true).accepted);
        QCOMPARE(colours(PanelKind::Extracted), QList<QRgb>({qRgb(5, 5, 5)}));
    }
};

PICTARO_GUI_TEST_MAIN(TestOpenFiles)
#include "OpenFilesTest.moc"
