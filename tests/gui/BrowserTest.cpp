// The file browser column working together (drive box, tree, mask box, file
// list) and extraction from the selected files into the extracted panel.

#include "support/TestMain.h"

#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "foldertree/FolderTree.h"
#include "foldertree/VolumeComboBox.h"
#include "filelist/FileListView.h"
#include "icons/Collection.h"
#include "messages/MessageBoxes.h"
#include "platform/gui/Cursor.h"
#include "support/BrowserInput.h"
#include "support/FakeVolumes.h"
#include "support/IconFixtures.h"
#include "support/PanelMouse.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

using fixtures::ProgramWithSolidIcons;

// A failed QVERIFY returns from this helper and marks the test as failed, but the calling test
// carries on with its next line. A later failure may therefore be just the result of a file that
// was not written.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(fixtures::WriteFile(path, bytes));
}

using fixtures::CollectionFile;
using fixtures::SolidRecord;

// Gives the captions in the order the list shows them, so comparing the whole result checks the
// sorting as well as the filtering.
QStringList captions(const FileListView *list)
{
    QStringList result;
    for (int i = 0; i < list->ItemCount(); ++i)
        result << list->Item(i)->Caption();
    return result;
}

} // namespace

// Each test runs against a new main window over two fake volumes and a temporary home folder, all
// built in init() and taken down in cleanup(). No test may count on files, masks or icons left by
// another. The actions go through the real widgets and commands, and the results are read from the
// widgets, the workspace and the recorded message boxes.
class TestBrowser : public QObject {
    Q_OBJECT

private:
    // Owned here, while Volumes holds a plain pointer to it, so it has to outlive the window and
    // be taken out of Volumes before it is destroyed.
    std::unique_ptr<FakeVolumes> m_volumes;
    // The root of the first volume. It also serves as HOME and as the current directory, so the
    // browser starts here.
    QString m_disk;
    QString m_stick;
    // Holds the settings file next to the pretended executable, apart from the volumes, so that it
    // does not turn up in the listings.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<MainWindow> m_form;

    MainWindow &form() { return *m_form; }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }
    QString progs() const { return m_disk + QStringLiteral("/progs"); }

    // Chooses the folder in the tree, as a user would, and lets the tree drive the file list. Just
    // the direct children of the drive's node are searched, so that node must already have been
    // filled. As in writeBytes, a failed check ends this helper and not the test that called it.
    void openProgs()
    {
        QTreeWidgetItem *drive = form().controls().FolderBox->DriveNodes().value(m_disk);
        QVERIFY(drive);
        QTreeWidgetItem *folder = nullptr;
        for (int i = 0; i < drive->childCount(); ++i)
            if (drive->child(i)->text(0) == QLatin1String("progs"))
                folder = drive->child(i);
        QVERIFY(folder);
        // The file list must have followed by the time this call returns, as the next check does
        // not wait.
        form().controls().FolderBox->setCurrentItem(folder);
        QCOMPARE(form().controls().FileView->Directory(), progs());
    }

    // Selects the files `names` with the mouse; none: "Unselect all".
    void select(const QStringList &names)
    {
        if (names.isEmpty())
            form().commands().unselectAllFiles->trigger();
        else
            QVERIFY(BrowserInput::selectFiles(form(), names));
    }

    // The centre pixel of the extracted panel's icon `index`.
    QRgb colourAt(std::size_t index) const
    {
        // The index counts in the panel's own icon order, from 0. Pixel (16, 16) is enough to tell
        // the icons apart because the fixtures fill a whole picture with one colour.
        const IconId icon = m_form->workspace().Panel(PanelKind::Extracted).Icons().at(index);
        return m_form->workspace().Icons().Icon(icon).Image().color().pixel(16, 16);
    }

    // Gives the cell positions in the same order as the panel's icons, so that index 7 is the
    // place of the eighth icon. CellOf() is dereferenced unchecked: an icon listed in the panel
    // must have a cell.
    QList<QPoint> iconPlaces() const
    {
        QList<QPoint> places;
        for (IconId icon : m_form->workspace().Panel(PanelKind::Extracted).Icons())
            places << *m_form->workspace().Panel(PanelKind::Extracted).CellOf(icon);
        return places;
    }

private slots:
    // The order matters: the volumes, the files on them, the settings, the current directory and
    // HOME must all be in place before the main window is built, as it lists its first folder
    // while starting up.
    void init()
    {
        // Clears what earlier tests recorded, so that the counts of message boxes start at zero.
        FakeServices::current().reset();
        m_volumes = std::make_unique<FakeVolumes>();
        m_disk = m_volumes->add(QStringLiteral("disk"), 3);
        m_stick = m_volumes->add(QStringLiteral("stick"), 2);
        Volumes::setService(m_volumes.get());
        QDir().mkpath(progs());
        // Distinct colours tell which file and which place in it an icon came from: green is the
        // second icon of three.exe, and (9, 9, 9) the first of two.dll.
        writeBytes(progs() + "/three.exe", ProgramWithSolidIcons({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
        writeBytes(progs() + "/two.dll", ProgramWithSolidIcons({qRgb(9, 9, 9), qRgb(99, 99, 99)}));
        writeBytes(progs() + "/readme.txt", "Nothing to see here.\n");
        writeBytes(m_stick + "/stick.ico", fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 8, qRgb(1, 2, 3))}}));

        m_home = std::make_unique<QTemporaryDir>();
        PictaroApplication::setExecutablePath(m_home->filePath(QStringLiteral("pictaro")));
        PictaroApplication::setTitle(QStringLiteral("Pictaro 1.0"));
        // A section without any keys: no folder is kept, which is what startupListsTheHomeFolder
        // relies on.
        writeBytes(m_home->filePath(QStringLiteral("pictaro.INI")), "[Options]\n");
        QDir::setCurrent(m_disk);
        qputenv("HOME", QFile::encodeName(m_disk));
        m_form = std::make_unique<MainWindow>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Typed keys and focus changes need an active window, not just a visible one, hence the
        // second wait.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->controls().MaskBox->setFocus();
        // Keeps events running until the title no longer begins with "Icons", so that no test
        // starts while that title still stands.
        QTRY_VERIFY(!m_form->windowTitle().startsWith(QStringLiteral("Icons")));
    }

    // Takes things down in reverse: the window goes first, while the volumes it may still use
    // exist, then the service pointer is cleared, and then the volumes are freed. The cursor is
    // set back because it is global, and a test that failed during a run could otherwise upset the
    // cursor checks of the next.
    void cleanup()
    {
        m_form.reset();
        Volumes::setService(nullptr);
        m_volumes.reset();
        SetScreenCursor(ScreenCursorShape::Default);
    }

    void startupListsTheHomeFolder()
    {
        // No folder kept in the settings: the browser starts at home.
        QCOMPARE(form().controls().FolderBox->Directory(), m_disk);
        QCOMPARE(form().controls().FileView->Directory(), m_disk);
        QCOMPARE(form().controls().VolumeBox->Drive(), m_disk);
        // The default mask. It lets "*.ic?" match both .ico and .ics files, and it leaves out
        // readme.txt, which is why several tests change the mask before they use that file.
        QCOMPARE(form().controls().FileView->FileMask(), QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl"));
    }

    void aFolderTypedIntoTheMaskBoxIsShownInTheTree()
    {
        QLineEdit *edit = form().controls().MaskBox->lineEdit();
        // Selecting the old text first makes the typed text replace it rather than add to it.
        edit->selectAll();
        // The text is split at its last part: the folder goes to the list, the tree and the drive
        // box, and "*.ico" becomes the filter. Here the folder is on the other volume, so the
        // drive box has to change too.
        QTest::keyClicks(form().controls().MaskBox, m_stick + QStringLiteral("/*.ico"));
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(form().controls().FileView->Directory(), m_stick);
        QCOMPARE(captions(form().controls().FileView), QStringList({"stick.ico"}));
        QCOMPARE(form().controls().FolderBox->Directory(), m_stick);
        QCOMPARE(form().controls().VolumeBox->Drive(), m_stick);

        // The way back crosses volumes again and ends in a subfolder, so the tree has to go
        // further than the root of a drive.
        edit->selectAll();
        QTest::keyClicks(form().controls().MaskBox, progs() + QStringLiteral("/*.txt"));
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(form().controls().FolderBox->Directory(), progs());
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt"}));
    }

    void aChosenFolderIsListedUnderTheMask()
    {
        openProgs();
        QCOMPARE(captions(form().controls().FileView), QStringList({"three.exe", "two.dll"}));
    }

    void theDriveBoxMovesTheTreeAndTheList()
    {
        // Set from code and not by a click; the tree and the list must follow this as well.
        form().controls().VolumeBox->setDrive(m_stick);
        QCOMPARE(form().controls().FolderBox->Directory(), m_stick);
        QCOMPARE(form().controls().FileView->Directory(), m_stick);
        QCOMPARE(captions(form().controls().FileView), QStringList({"stick.ico"}));
    }

    void typingAMaskFiltersOnlyOnEnter()
    {
        openProgs();
        QLineEdit *edit = form().controls().MaskBox->lineEdit();
        edit->selectAll();
        QTest::keyClicks(form().controls().MaskBox, QStringLiteral("*.txt"));
        QCOMPARE(form().controls().MaskBox->currentText(), QStringLiteral("*.txt"));
        // The box already shows the new mask, but the list still has the files of the old one
        // until Enter is pressed.
        QCOMPARE(captions(form().controls().FileView), QStringList({"three.exe", "two.dll"}));

        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt"}));
        // The box starts with two entries, the default mask and "*.*", so the first mask typed
        // becomes the third, at index 2.
        QCOMPARE(form().controls().MaskBox->count(), 3);
        QCOMPARE(form().controls().MaskBox->itemText(2), QStringLiteral("*.txt"));

        edit->selectAll();
        // Matches three.exe although the case differs. As a mask not yet in the box, it becomes
        // the fourth entry.
        QTest::keyClicks(form().controls().MaskBox, QStringLiteral("*.EXE"));
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(captions(form().controls().FileView), QStringList({"three.exe"}));
        QCOMPARE(form().controls().MaskBox->count(), 4);
        edit->selectAll();
        QTest::keyClicks(form().controls().MaskBox, QStringLiteral("*.TXT"));
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        // "*.TXT" differs from the kept "*.txt" in case alone, so it filters but adds no entry:
        // the count stays at 4.
        QCOMPARE(form().controls().MaskBox->count(), 4);
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt"}));
    }

    void pickingAMaskFiltersAtOnce()
    {
        openProgs();
        // "*.*" picked from the box's list with the mouse.
        QComboBox *box = form().controls().MaskBox;
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        // Row 1 is "*.*", after the default mask in row 0. The click goes to the viewport because
        // that is the part of an item view that receives the mouse, and visualRect() is given in
        // its coordinates.
        const QRect item = list->visualRect(box->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(form().controls().FileView->FileMask(), QStringLiteral("*.*"));
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt", "three.exe", "two.dll"}));
    }

    void theSelectionIsEchoedInTheMaskBox()
    {
        openProgs();
        select({"two.dll"});
        QCOMPARE(form().controls().MaskBox->currentText(), QStringLiteral("two.dll"));
        // The echo changes the text of the box and nothing else: the list keeps filtering by the
        // mask it had.
        QCOMPARE(form().controls().FileView->FileMask(), QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl"));
        select({"three.exe", "two.dll"});
        QCOMPARE(form().controls().MaskBox->currentText(), QStringLiteral("three.exe"));
        select({});
        // With nothing selected the box shows the mask in force again, so the echo has not lost
        // it.
        QCOMPARE(form().controls().MaskBox->currentText(), QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl"));

        // Enter in the mask box then applies the echoed name as a mask.
        select({"two.dll"});
        form().controls().MaskBox->setFocus();
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(captions(form().controls().FileView), QStringList({"two.dll"}));
    }

    void selectAllUnselectAllAndRefresh()
    {
        openProgs();
        form().commands().selectAllFiles->trigger();
        // Two and not three: readme.txt is in the folder but hidden by the mask, so it is not
        // selected.
        QCOMPARE(form().controls().FileView->SelCount(), 2);
        form().commands().unselectAllFiles->trigger();
        QCOMPARE(form().controls().FileView->SelCount(), 0);

        // Written after the folder was listed, so it takes the refresh to bring it into the list.
        writeBytes(progs() + "/added.exe", ProgramWithSolidIcons({qRgb(5, 5, 5)}));
        form().commands().refreshFiles->trigger();
        QCOMPARE(captions(form().controls().FileView), QStringList({"added.exe", "three.exe", "two.dll"}));
        form().commands().selectAllFiles->trigger();
        QCOMPARE(form().controls().FileView->SelCount(), 3);
    }

    void aDoubleClickExtractsTheIconsOfAFile()
    {
        openProgs();
        QVERIFY(BrowserInput::doubleClickFile(form(), QStringLiteral("three.exe")));
        // The extraction is a run that may go on after the double click has returned, so its
        // results may be checked only once it has ended.
        form().Runs().WaitForRuns();
        // The cells are 40 pixels apart after a margin of 8: 8, 8 + 40 = 48, 8 + 80 = 88.
        QCOMPARE(iconPlaces(), QList<QPoint>({{8, 8}, {48, 8}, {88, 8}}));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        QVERIFY(form().controls().ExtractedView->FrameShown());
        QCOMPARE(form().controls().ExtractedView->VertPosition(), 0);
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(colourAt(1), qRgb(0, 255, 0));
    }

    void severalFilesFollowEachOtherInListOrder()
    {
        openProgs();
        // The files are selected in the opposite of their list order. The three icons of three.exe
        // still come first, at 0 to 2, so index 3 must be the first of two.dll, (9, 9, 9).
        select({"two.dll", "three.exe"});
        form().commands().addIcons->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 5);
        QCOMPARE(colourAt(3), qRgb(9, 9, 9));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 5 Icons"));
    }

    void aFileWithoutIconsSaysSo()
    {
        openProgs();
        QVERIFY(BrowserInput::doubleClickFile(form(), QStringLiteral("three.exe")));
        form().Runs().WaitForRuns();
        BrowserInput::typeMask(form(), QStringLiteral("*.*"));
        QVERIFY(BrowserInput::doubleClickFile(form(), QStringLiteral("readme.txt")));
        form().Runs().WaitForRuns();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, QStringLiteral("No icons found !"));
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Information);
        // The icons of the run before stay when a file gives none.
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        QVERIFY(!form().controls().ExtractedView->FrameShown());

        // readme.txt is still selected. Unlike the double click, a new collection empties the
        // panel even though nothing is found to fill it, and it reports that with a second
        // message.
        form().commands().newCollection->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Size(), std::size_t(0));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted :"));
        QCOMPARE(boxes().requests.size(), 2);
    }

    void addingContinuesTheGridAndTheLibraryGivesWay()
    {
        writeBytes(progs() + "/seven.exe", ProgramWithSolidIcons(std::vector<QRgb>(7, qRgb(7, 7, 7))));
        openProgs();
        QVERIFY(BrowserInput::doubleClickFile(form(), QStringLiteral("seven.exe")));
        form().Runs().WaitForRuns();
        // Makes the library the current panel first, so that the check after the run shows that
        // adding icons moves back to the extracted panel.
        PanelMouse::clickBackground(form().controls().LibraryView);
        select({"two.dll"});
        form().commands().addIcons->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
        // Five icons fit in a row here. Index 7 is 5 + 2, so it is in the second row and third
        // column: x = 8 + 2 * 40 = 88, y = 8 + 40 = 48.
        QCOMPARE(iconPlaces()[7], QPoint(88, 48));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 9);
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), 0);
    }

    void collectionFilesGiveTheirRecords()
    {
        // One changed byte makes this record unusable. It stands between good ones to show that it
        // is passed over and the records after it are still read.
        QByteArray damaged = SolidRecord(qRgb(5, 5, 5));
        damaged[2] = 2;
        writeBytes(progs() + "/four.ics",
                   CollectionFile({SolidRecord(qRgb(1, 1, 1)), damaged, SolidRecord(qRgb(2, 2, 2)), SolidRecord(qRgb(3, 3, 3))}));
        writeBytes(progs() + "/UPPER.ICS", CollectionFile({SolidRecord(qRgb(4, 4, 4))}));
        openProgs();
        select({"four.ics", "UPPER.ICS"});
        BrowserInput::pressEnterInFileList(form());
        form().Runs().WaitForRuns();
        // Three good records of four.ics and one of UPPER.ICS, whose extension must be recognised
        // in capitals too. The places checked next show that the damaged record leaves no gap in
        // the grid.
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 4);
        QCOMPARE(iconPlaces(), QList<QPoint>({{8, 8}, {48, 8}, {88, 8}, {128, 8}}));
    }

    void aBrokenCollectionEndsTheRunAndKeepsWhatWasPlaced()
    {
        writeBytes(progs() + "/tiny.ics", "12345");
        openProgs();
        BrowserInput::typeMask(form(), QStringLiteral("*.*"));
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt", "three.exe", "tiny.ics", "two.dll"}));
        select({"three.exe", "tiny.ics", "two.dll"});
        // The run takes the files in list order: three.exe places its 3 icons, tiny.ics fails and
        // ends the run, and two.dll is never reached. Had the run gone on, there would be 5.
        form().commands().newCollection->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].firstLine(), QStringLiteral("Stream read error"));
        QVERIFY(boxes().requests[0].text.contains(QStringLiteral("tiny.ics is not a whole collection")));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        // The cursor must be back to normal after a run that failed, as after one that went well.
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    void aCollectionFailingAtTheEndLeavesEveryPlacedIconInReach_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("goneBeforeTheRun");
        QTest::addColumn<QString>("error");
        QTest::newRow("short") << QByteArray("12345") << false << QStringLiteral("Stream read error");
        // "%1" stands for the folder, which the test fills in: Qt Test calls this function before
        // init(), so the path of the disk is not known here yet.
        QTest::newRow("gone") << CollectionFile({SolidRecord(qRgb(1, 1, 1))}) << true
                              << QStringLiteral("Cannot open file %1/zz.ics");
    }

    void aCollectionFailingAtTheEndLeavesEveryPlacedIconInReach()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, goneBeforeTheRun);
        QFETCH(QString, error);
        writeBytes(progs() + "/seven.exe", ProgramWithSolidIcons(std::vector<QRgb>(7, qRgb(7, 7, 7))));
        // The name sorts after seven.exe, so the failure comes when all seven icons have been
        // placed.
        writeBytes(progs() + "/zz.ics", bytes);
        openProgs();
        select({"seven.exe", "zz.ics"});
        // Removed after it was selected, so the list still names it and the run meets a file that
        // no longer exists.
        if (goneBeforeTheRun)
            QVERIFY(QFile::remove(progs() + "/zz.ics"));
        form().commands().addIcons->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(boxes().requests.size(), 1);
        // arg() is used only where there is a place to fill, as Qt warns about a text without one.
        QCOMPARE(boxes().requests[0].firstLine(), error.contains("%1") ? error.arg(progs()) : error);
        QVERIFY2(boxes().requests[0].text.contains(QStringLiteral("\n\nzz.ics ")),
                 qPrintable(boxes().requests[0].text));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 7);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 7 Icons"));
        // Seven icons take two rows of five, so the scroll range is 8 + 2 * 40 = 88. A range left
        // at one row would put the last two icons out of reach.
        QCOMPARE(form().controls().ExtractedView->VertRange(), 88);
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    // The command says how the run is started; an empty one means from the file list, where the
    // test presses Enter.
    void aFifoNamedLikeACollectionGivesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("double click") << QString();
        QTest::newRow("New collection") << QStringLiteral("new");
        QTest::newRow("Add icons") << QStringLiteral("add");
    }

    void aFifoNamedLikeACollectionGivesNothing()
    {
        // Opened for reading, a FIFO would wait for a writer for good.
        QFETCH(QString, command);
        // Made before the folder is opened, so that the first listing already has it.
        QCOMPARE(::mkfifo(QFile::encodeName(progs() + "/pipe.ics").constData(), 0600), 0);
        openProgs();
        QCOMPARE(captions(form().controls().FileView), QStringList({"pipe.ics", "three.exe", "two.dll"}));
        const auto run = [&] {
            if (command.isEmpty())
                BrowserInput::pressEnterInFileList(form());
            else
                (command == "new" ? form().commands().newCollection : form().commands().addIcons)->trigger();
            form().Runs().WaitForRuns();
        };
        // Next to a file with icons, the FIFO is passed over without a message, and the run goes
        // on to three.exe.
        select({"pipe.ics", "three.exe"});
        run();
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));

        // Alone, it finds nothing, which is no error.
        select({"pipe.ics"});
        run();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, QStringLiteral("No icons found !"));
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Information);
    }

    void iconsThatCannotBeDrawnAreReportedOncePerRun()
    {
        QByteArray broken = SolidRecord(qRgb(1, 1, 1));
        broken[18] = char(0xF0); // the image lies far past the record
        // Forty copies of the same broken record, so that one message per icon would show up at
        // once as forty.
        writeBytes(progs() + "/broken.ics", CollectionFile(QList<QByteArray>(40, broken)));
        openProgs();
        select({"broken.ics", "three.exe"});
        BrowserInput::pressEnterInFileList(form());
        form().Runs().WaitForRuns();
        // 40 + 3: an icon that cannot be drawn is still placed, and the run goes on to three.exe.
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 43);
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text,
                 QStringLiteral("Icon image is not valid\n\n40 icons cannot be drawn. The first of them is "
                                "broken.ics, icon 1 of 40: its picture is cut short."));
        QVERIFY(boxes().requests[0].details.contains(QStringLiteral("runs past the end")));
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Critical);

        // Painting them, now or later, reports nothing more.
        form().controls().ExtractedView->viewport()->repaint();
        // Lets paint events that are still waiting be handled before the messages are counted
        // again.
        QTest::qWait(20);
        QCOMPARE(boxes().requests.size(), 1);
    }

    void maskBoxTakesWhatIsTypedAsItIs()
    {
        // The first entry begins with "*"; completing to it would apply the
        // default mask instead of the one typed.
        openProgs();
        form().controls().MaskBox->lineEdit()->selectAll();
        QTest::keyClicks(form().controls().MaskBox, QStringLiteral("*"));
        QCOMPARE(form().controls().MaskBox->currentText(), QStringLiteral("*"));
        QTest::keyClick(form().controls().MaskBox, Qt::Key_Return);
        QCOMPARE(form().controls().FileView->FileMask(), QStringLiteral("*"));
        QCOMPARE(captions(form().controls().FileView), QStringList({"readme.txt", "three.exe", "two.dll"}));
        // "*" is a mask of its own, not taken for the "*.*" already in the box, so it is added as
        // the third entry.
        QCOMPARE(form().controls().MaskBox->count(), 3);
        QCOMPARE(form().controls().MaskBox->itemText(2), QStringLiteral("*"));
    }
};

// The .moc file is included below because a class with Q_OBJECT that is declared in a .cpp file
// needs its generated code compiled in the same file.
PICTARO_GUI_TEST_MAIN(TestBrowser)
#include "BrowserTest.moc"
