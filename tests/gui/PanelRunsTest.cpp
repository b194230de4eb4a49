// Runs of reading icons into the panels, which go on while the window
// answers: the same icons and messages as reading the files directly,
// stopping, quitting and busy panels, the limit on icons held, and the keys
// of the panels and the file list.

#include "support/TestMain.h"

#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "icons/RecordPool.h"
#include "messages/MessageBoxes.h"
#include "support/BrowserInput.h"
#include "support/FileDrops.h"
#include "support/IconFixtures.h"
#include "support/PanelMouse.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"
#include "support/WindowUnderTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

const QString Title = QStringLiteral("Pictaro 1.0");

using fixtures::CollectionFile;
using fixtures::SolidRecord;

// A collection of `count` records of different colours.
QByteArray manyRecords(int count)
{
    QList<QByteArray> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i)
        records << SolidRecord(qRgb(i % 256, (i / 256) % 256, 7));
    return CollectionFile(records);
}

// The records a panel would save, in its order.
QList<QByteArray> recordsOf(MainWindow &form, PanelKind panel)
{
    QList<QByteArray> records;
    for (IconId icon : form.workspace().Panel(panel).VisibleIcons())
        records << form.workspace().Icons().Icon(icon).RecordBytes();
    return records;
}

} // namespace

class TestPanelRuns : public QObject, public WindowUnderTest {
    Q_OBJECT

private:
    // Opens `name` into the current panel from the icon menu, without
    // waiting for the run.
    void startOpening(const QString &name, QAction *MainWindow::Commands::*item = &MainWindow::Commands::openCollection)
    {
        FakeServices::current().fileDialog.answers = {path(name)};
        (form().commands().*item)->trigger();
    }

    // Lists the test folder in the file list and selects `names` with the
    // mouse ("Select all" when empty).
    void selectFiles(const QStringList &names = {})
    {
        form().controls().FileView->SetDirectory(m_dir->path());
        BrowserInput::typeMask(form(), QStringLiteral("*.*"));
        if (names.isEmpty())
            form().commands().selectAllFiles->trigger();
        else
            QVERIFY(BrowserInput::selectFiles(form(), names));
    }

private slots:
    void init()
    {
        openWindow();
        QDir().mkpath(path(QStringLiteral("files")));
    }

    void cleanup() { closeWindow(); }

    void aRunGivesWhatReadingTheFilesGives()
    {
        QByteArray broken = SolidRecord(qRgb(1, 1, 1));
        broken[18] = char(0xF0); // the image lies far past the record
        write("a.exe", fixtures::ProgramWithSolidIcons({qRgb(255, 0, 0), qRgb(0, 255, 0)}));
        write("b.ics", CollectionFile({SolidRecord(qRgb(4, 4, 4)), broken, broken}));
        write("c.dll", fixtures::ProgramWithSolidIcons({qRgb(0, 0, 255)}));
        write("d.txt", "no icons here");
        selectFiles();
        form().commands().newCollection->trigger();
        QVERIFY(form().Runs().Running());
        form().Runs().WaitForRuns();

        // The same icons in the same order as the engine gives them file by
        // file, one report of the icons that cannot be drawn, and the caption.
        QList<QByteArray> expected;
        IconExtractor extractor;
        for (const char *name : {"a.exe", "b.ics", "c.dll", "d.txt"})
            ForEachIconOfFile(extractor, path(name), [&](const IconGraphic &icon) { expected << icon.RecordBytes(); });
        QCOMPARE(recordsOf(form(), PanelKind::Extracted), expected);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 6 Icons"));
        QCOMPARE(form().controls().ExtractedView->VertRange(), 88);
        QVERIFY(form().controls().ExtractedView->FrameShown());
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text,
                 QStringLiteral("Icon image is not valid\n\n2 icons cannot be drawn. The first of them is "
                                "b.ics, icon 2 of 3: its picture is cut short."));
        QVERIFY(form().controls().ProgressText->isHidden());
        QVERIFY(form().controls().HintText->isVisible());

        // A collection that cannot be read ends the run after what came
        // before it, with the drawing report first, then its error.
        boxes().requests.clear();
        write("b2.ics", "0123456789");
        selectFiles({"b.ics", "b2.ics", "c.dll"});
        form().commands().newCollection->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        QCOMPARE(boxes().requests.size(), 2);
        QVERIFY(boxes().requests[0].text.contains(QStringLiteral("2 icons cannot be drawn")));
        QCOMPARE(boxes().requests[1].firstLine(), QStringLiteral("Stream read error"));
        QVERIFY(boxes().requests[1].text.contains(QStringLiteral("b2.ics is not a whole collection")));
    }

    void progressIsShownAndStoppingKeepsWhatWasFound_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("stop button") << false;
    }

    void progressIsShownAndStoppingKeepsWhatWasFound()
    {
        QFETCH(bool, byEscape);
        constexpr int records = 40000;
        write("big.ics", manyRecords(records));
        PanelMouse::clickBackground(form().controls().LibraryView);
        startOpening("big.ics");
        QVERIFY(form().Runs().Running());
        // The run reads ahead of the window by a bounded number of icons
        // only, so it cannot finish while no event is handled; one round of
        // events places a first batch.
        while (form().workspace().Panel(PanelKind::Library).IconCount() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY(form().controls().ProgressText->text().startsWith(QStringLiteral("big.ics: ")));
        QVERIFY(form().workspace().Panel(PanelKind::Library).IconCount() < records);
        QVERIFY(form().controls().ProgressText->isVisible());
        QVERIFY(form().controls().StopButton->isVisible());
        if (byEscape) {
            // Wherever the focus is.
            form().controls().FileView->setFocus();
            QTest::keyClick(form().controls().FileView, Qt::Key_Escape);
        }
        else
            form().controls().StopButton->click();
        form().Runs().WaitForRuns();

        const int kept = form().workspace().Panel(PanelKind::Library).IconCount();
        QVERIFY2(kept > 0 && kept < records, qPrintable(QString::number(kept)));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : %1 Icons").arg(QLocale().toString(kept)));
        // The hint line says what the stopped run kept.
        QVERIFY(form().controls().HintText->isVisible());
        QCOMPARE(form().controls().HintText->text(),
                 QStringLiteral("Stopped reading big.ics: %1 icons kept").arg(QLocale().toString(kept)));
        QCOMPARE(int(form().workspace().Panel(PanelKind::Library).VisibleIcons().size()), kept);
        QCOMPARE(recordsOf(form(), PanelKind::Library).last(), SolidRecord(qRgb((kept - 1) % 256, (kept - 1) / 256, 7)));
        QCOMPARE(boxes().requests.size(), 0);
        QVERIFY(form().controls().ProgressText->isHidden());
        QVERIFY(form().controls().StopButton->isHidden());
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - big.ics"));
    }

    void quittingDuringARunStopsIt()
    {
        write("big.ics", manyRecords(20000));
        selectFiles({"big.ics"});
        form().commands().newCollection->trigger();
        QTRY_VERIFY(form().workspace().Panel(PanelKind::Extracted).IconCount() > 0);
        QVERIFY(form().Runs().Running());
        form().commands().exit->trigger();
        QVERIFY(!form().isVisible());
        m_form.reset(); // waits for the run's thread, which stops at once
        QCOMPARE(boxes().requests.size(), 0);
    }

    void aBusyPanelSaysWhyAndCommandsFromOutsideWait()
    {
        write("big.ics", manyRecords(5000));
        write("one.ics", CollectionFile({SolidRecord(qRgb(50, 60, 70))}));
        startOpening("big.ics");
        QVERIFY(form().Runs().Running());
        for (auto item : {&MainWindow::Commands::clearCollection, &MainWindow::Commands::openCollection,
                          &MainWindow::Commands::addCollection}) {
            boxes().requests.clear();
            FakeServices::current().fileDialog.answers = {path("one.ics")};
            (form().commands().*item)->trigger();
            QCOMPARE(boxes().requests.size(), 1);
            QVERIFY(boxes().requests[0].text.startsWith(QStringLiteral("Icons are still being read into this panel.")));
        }
        QCOMPARE(FakeServices::current().fileDialog.requests.size(), 1); // the first opening's only

        // Files dropped from outside wait for the run and follow it.
        boxes().requests.clear();
        FileDrops::drag(form(), form().controls().ExtractedView->viewport(), FileDrops::urlsOf({path("one.ics")}), true);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 5001);
        QCOMPARE(recordsOf(form(), PanelKind::Extracted).last(), SolidRecord(qRgb(50, 60, 70)));
        QCOMPARE(boxes().requests.size(), 0);
    }

    void aPanelStopsAtTheLimitAndSaysSo()
    {
        // Millions of all-zero records on a few bytes of disk: each loads,
        // none draws. The panel stops at the limit instead of growing until
        // the machine gives out.
        const QString sparse = path("sparse.ics");
        {
            QFile file(sparse);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(5'600'000) * 766));
            QVERIFY(file.seek(file.size()));
            QVERIFY(file.write("Icons.ics    ") == 13);
        }
        form().Runs().SetLimits(IconLimits{2000, std::uint64_t(1) << 40});
        startOpening("sparse.ics");
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 2000);
        QCOMPARE(form().workspace().Icons().Count(), std::size_t(2000));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : %1 Icons").arg(QLocale().toString(2000)));
        QVERIFY2(boxes().requests[0].text.startsWith(QStringLiteral("The panels hold as many icons as this machine allows")),
                 qPrintable(boxes().requests[0].text));
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Warning);

        // A memory limit holds the same way, counted in what the file's
        // records cost as the window holds them (packed, so a record of
        // zeros costs less than one of a picture).
        boxes().requests.clear();
        RecordPool pool;
        form().Runs().SetLimits(IconLimits{1'000'000, 300 * IconStore::CostOf(pool.Load(QByteArray(766, '\0')))});
        startOpening("sparse.ics");
        form().Runs().WaitForRuns();
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IconCount() <= 300);
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IconCount() >= 250);
        QVERIFY(boxes().requests[0].text.startsWith(QStringLiteral("The panels hold as many icons")));
    }

    void keysOfAPanel_data()
    {
        // Twelve icons, five to a row; icon 7 (row 1, column 2) is hidden.
        // The cursor starts on `from`.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("Right") << 0 << int(Qt::Key_Right) << none << 1;
        QTest::newRow("Right over a hidden icon") << 6 << int(Qt::Key_Right) << none << 8;
        QTest::newRow("Right at the end stays") << 11 << int(Qt::Key_Right) << none << 11;
        QTest::newRow("Left") << 3 << int(Qt::Key_Left) << none << 2;
        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << none << 6;
        QTest::newRow("Down over a hidden icon") << 2 << int(Qt::Key_Down) << none << 2;
        QTest::newRow("Up") << 10 << int(Qt::Key_Up) << none << 5;
        QTest::newRow("Home") << 9 << int(Qt::Key_Home) << none << 0;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << none << 11;
        QTest::newRow("Page Down") << 0 << int(Qt::Key_PageDown) << none << 11;
        QTest::newRow("Page Up") << 11 << int(Qt::Key_PageUp) << none << 0;
    }

    void keysOfAPanel()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        std::vector<IconId> icons;
        for (int i = 0; i < 12; ++i) {
            IconGraphic icon;
            icon.LoadRecord(SolidRecord(qRgb(20 * i, 0, 0)));
            icons.push_back(form().workspace().Place(PanelKind::Extracted, icon));
        }
        form().workspace().ShowCount(PanelKind::Extracted);
        // The eighth removed, as its menu removes it: a gap the keys pass.
        PanelMouse::click(form().controls().ExtractedView, icons[7]);
        form().commands().removeIcon->trigger();
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[7]));
        PanelMouse::click(form().controls().ExtractedView, icons[std::size_t(from)]);
        QTest::keyClick(form().controls().ExtractedView, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form().controls().ExtractedView->Cursor(), icons[std::size_t(to)]);
        QCOMPARE(form().workspace().PressedIcon(), icons[std::size_t(to)]);
        QCOMPARE(form().controls().ExtractedView->FramePos(),
                 *form().workspace().Panel(PanelKind::Extracted).CellOf(icons[std::size_t(to)]) - QPoint(3, 3));
    }

    void keysGiveTheIconCommands()
    {
        std::vector<IconId> icons;
        for (int i = 0; i < 3; ++i) {
            IconGraphic icon;
            icon.LoadRecord(SolidRecord(qRgb(0, 100 + i, 0)));
            icons.push_back(form().workspace().Place(PanelKind::Extracted, icon));
        }
        form().workspace().ShowCount(PanelKind::Extracted);
        QWidget *panel = form().controls().ExtractedView;
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Home);
        QCOMPARE(form().controls().ExtractedView->Cursor(), icons[0]);

        // Enter views the icon.
        QTest::keyClick(panel, Qt::Key_Return);
        QVERIFY(form().controls().ViewPanel->isVisible());
        QCOMPARE(form().controls().ViewImage->Canvas().pixel(20, 10), qRgb(0, 100, 0));

        // Ctrl+C copies it.
        QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(FakeServices::current().clipboard.images.size(), 1);
        QCOMPARE(FakeServices::current().clipboard.images[0].pixel(20, 10), qRgb(0, 100, 0));

        // Delete removes it; the cursor goes on to the next icon.
        QTest::keyClick(panel, Qt::Key_Delete);
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[0]));
        QCOMPARE(form().controls().ExtractedView->Cursor(), icons[1]);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));

        // The menu key and Shift+F10 open the icon menu on the cursor.
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier},
                                             std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            bool onIcon = false;
            const QMetaObject::Connection shown = connect(form().controls().IconMenu, &QMenu::aboutToShow, this, [&] {
                onIcon = form().commands().view->isVisible();
                QTimer::singleShot(0, form().controls().IconMenu, [&] { form().controls().IconMenu->close(); });
            });
            QTest::keyClick(panel, key, modifiers);
            disconnect(shown);
            QVERIFY(onIcon);
            QCOMPARE(form().workspace().PressedIcon(), icons[1]);
        }
    }

    void tabReachesThePanelsAndEnterInTheFileListExtracts()
    {
        write("a.exe", fixtures::ProgramWithSolidIcons({qRgb(255, 0, 0), qRgb(0, 255, 0)}));
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        selectFiles({"a.exe"});
        form().controls().FileView->setFocus();
        QTest::keyClick(form().controls().FileView, Qt::Key_Return);
        form().Runs().WaitForRuns();
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 2);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form().controls().ExtractedView);
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form().controls().LibraryView);
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Library);

        // Shift+F10 in the file list opens its menu.
        form().controls().FileView->setFocus();
        bool opened = false;
        connect(form().controls().FileMenu, &QMenu::aboutToShow, this, [&] {
            opened = true;
            QTimer::singleShot(0, form().controls().FileMenu, [&] { form().controls().FileMenu->close(); });
        });
        QTest::keyClick(form().controls().FileView, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(opened);
    }
};

PICTARO_GUI_TEST_MAIN(TestPanelRuns)
#include "PanelRunsTest.moc"
