// Commands of the icon menu: selecting, the menu's items, removing, moving to
// the library, drag and drop, the view panel, background colours, collection
// files and the export of single icons, and what the boxes say of damaged
// and missing files.

#include "support/TestMain.h"
#include "icons/qt/PictureImage.h"

#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "icons/Collection.h"
#include "messages/MessageBoxes.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Cursor.h"
#include "platform/Exceptions.h"
#include "support/IconFixtures.h"
#include "support/PanelMouse.h"
#include "support/TestFiles.h"
#include "support/WindowUnderTest.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QWindow>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace {

const QString Title = QStringLiteral("Pictaro 1.0");

using fixtures::CollectionFile;
using fixtures::ReadFile;

QByteArray recordOf(QRgb colour)
{
    return fixtures::SolidRecord(colour, true);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(fixtures::WriteFile(path, bytes));
}

QByteArray good()
{
    return recordOf(qRgb(10, 120, 200));
}

// A record whose picture lies past its 766 bytes.
QByteArray cutShort()
{
    QByteArray record = good();
    fixtures::Put32(record, 18, 5000);
    return record;
}

// A record whose directory lists no picture.
QByteArray withoutPicture()
{
    QByteArray record = good();
    fixtures::Put16(record, 4, 0);
    return record;
}

// A record whose bitmap claims 3 bits per pixel, a depth no icon uses.
QByteArray unsupportedDepth()
{
    QByteArray record = good();
    fixtures::Put16(record, 22 + 14, 3);
    return record;
}

// An icon file of one 32 x 32 image at 4 bits per pixel, cut to the first
// `keep` bytes of its bitmap.
QByteArray cutIconFile(int keep)
{
    const std::vector<QRgb> table(16, qRgb(200, 40, 40));
    const QByteArray dib = fixtures::MakeDib({}, table, [](int x, int) { return std::uint32_t(x % 16); });
    return fixtures::MakeIconFile(dib.left(keep));
}

// An icon file of one 32 x 32 PNG picture.
QByteArray pngIconFile()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fixtures::ColourfulIcon().save(&buffer, "PNG");
    return fixtures::MakeIconFile(png, {.bitCount = 32});
}

} // namespace

class TestIconCommands : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_form;

    MainWindow &form() { return *m_form; }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }
    FakeFileDialog &files() { return FakeServices::current().fileDialog; }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // An icon appended to the current panel from its record, as a collection
    // or extraction places it.
    IconId append(QRgb colour = qRgb(200, 30, 30))
    {
        IconGraphic icon;
        icon.LoadRecord(recordOf(colour));
        return place(icon);
    }

    IconId place(const IconGraphic &icon, const IconSource &source = IconSource())
    {
        const PanelKind panel = form().workspace().CurrentPanel();
        const IconId id = form().workspace().Place(panel, icon, source);
        form().workspace().ShowCount(panel);
        return id;
    }

    // Where an icon stands on the panel that holds it, in content coordinates.
    QPoint cellOf(IconId icon)
    {
        for (const PanelKind kind : {PanelKind::Extracted, PanelKind::Library})
            if (auto cell = form().workspace().Panel(kind).CellOf(icon))
                return *cell;
        return QPoint(-1, -1);
    }

    // A click on a panel's background makes it the panel the commands act on.
    void useLibrary() { PanelMouse::clickBackground(form().controls().LibraryView); }
    void useExtracted() { PanelMouse::clickBackground(form().controls().ExtractedView); }

    // Whether a drag of the program's own, held over `target`, would be
    // dropped there; drags reach controls through the window, as the desktop
    // delivers them.
    bool heldOver(QWidget *target, QPoint inTarget = QPoint(2, 2))
    {
        QMimeData data;
        const QPoint at = target->mapTo(&form(), inTarget);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form().windowHandle(), &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(form().windowHandle(), &leave);
        return enter.isAccepted();
    }

    void openCollection(const QString &fileName, QAction *MainWindow::Commands::*item = &MainWindow::Commands::openCollection)
    {
        files().answers = {fileName};
        (form().commands().*item)->trigger();
        form().Runs().WaitForRuns();
    }

private slots:
    void init()
    {
        FakeServices::current().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        PictaroApplication::setExecutablePath(path(QStringLiteral("pictaro")));
        PictaroApplication::setTitle(Title);
        writeBytes(path(QStringLiteral("pictaro.INI")), "[Options]\n");
        m_form = std::make_unique<MainWindow>();
        ShowStartedUp(*m_form);
    }

    void cleanup()
    {
        m_form.reset();
        SetScreenCursor(ScreenCursorShape::Default);
    }

    void menuShowsWhatFitsWhereItOpened()
    {
        const QStringList always = {"&Open collection ...", "-", "Backgro&und color ...", "S&et default background", "&Help ..."};
        const QStringList panelItems = {"&Open collection ...", "&Add collection ...", "&Save collection ...", "Clear co&llection",
                                        "-", "Backgro&und color ...", "S&et default background", "&Help ..."};
        IconPanelView *extracted = form().controls().ExtractedView;
        QCOMPARE(PanelMouse::menuItems(form(), extracted), always);

        const IconId icon = append();
        QCOMPARE(PanelMouse::menuItems(form(), extracted), panelItems);

        const QStringList onIcon = PanelMouse::menuItems(form(), extracted, icon);
        QCOMPARE(onIcon.size(), 17);
        QVERIFY(onIcon.contains("&View ...") && onIcon.contains("&Move Icon to library"));
        QCOMPARE(form().workspace().PressedIcon(), icon);

        useLibrary();
        const QStringList allButMove = PanelMouse::menuItems(form(), form().controls().LibraryView, append());
        QCOMPARE(allButMove.size(), 16);
        QVERIFY(!allButMove.contains("&Move Icon to library"));
    }

    void pressesSelectAndArmDragsOnBothPanels()
    {
        // Let go where it was pressed: the drag is disarmed.
        const auto letGo = [](IconPanelView *view, IconId icon) {
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, PanelMouse::iconPoint(view, icon));
            QCOMPARE(ControlDrag::Armed(), nullptr);
        };
        const IconId extracted = append();
        PanelMouse::press(form().controls().ExtractedView, extracted);
        QCOMPARE(form().workspace().PressedIcon(), extracted);
        QCOMPARE(ControlDrag::Armed(), form().controls().ExtractedView);
        letGo(form().controls().ExtractedView, extracted);

        // A library icon is dragged out to other programs, never onto its
        // own panel.
        useLibrary();
        const IconId library = append();
        PanelMouse::press(form().controls().LibraryView, library);
        QCOMPARE(form().workspace().PressedIcon(), library);
        QCOMPARE(ControlDrag::Armed(), form().controls().LibraryView);
        letGo(form().controls().LibraryView, library);
        QVERIFY(PanelMouse::drag(form().controls().LibraryView, library, [&](QDrag &) {
            QVERIFY(!heldOver(form().controls().LibraryView->viewport(), PanelMouse::backgroundPoint(form().controls().LibraryView)));
        }));

        // A press on an icon of the other panel makes that panel current.
        PanelMouse::press(form().controls().ExtractedView, extracted);
        QCOMPARE(form().workspace().PressedIcon(), extracted);
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
        letGo(form().controls().ExtractedView, extracted);
    }

    void movingIconsFillsTheLibraryGrid()
    {
        QList<IconId> icons;
        for (int i = 0; i < 6; ++i)
            icons << append();
        const QString extractedCaption = form().controls().ExtractedCaption->text();
        for (IconId icon : icons) {
            PanelMouse::click(form(), icon);
            form().commands().moveToLibrary->trigger();
            QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
        }
        const QList<QPoint> expected = {{8, 8}, {48, 8}, {88, 8}, {128, 8}, {168, 8}, {8, 48}};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(cellOf(icons[i]), expected[i]);
            QVERIFY(form().workspace().Panel(PanelKind::Library).Holds(icons[i]));
            QVERIFY(!form().workspace().Panel(PanelKind::Extracted).Holds(icons[i]));
            QVERIFY(!form().workspace().Panel(PanelKind::Library).IsHidden(icons[i]));
        }
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 6 Icons"));
        QCOMPARE(form().controls().ExtractedCaption->text(), extractedCaption);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 6);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Grid().Column, 1);
        QCOMPARE(form().controls().LibraryView->VertRange(), 88);

        // The next extracted icon still goes after the empty cells.
        QCOMPARE(cellOf(append()), QPoint(48, 48));
    }

    // Undo puts icons back in their cells, gaps included, and the captions
    // back; the keys work from the panels and the menu offers both items.
    void undoAndRedoFromTheKeysAndTheMenu()
    {
        QList<IconId> icons;
        for (int i = 0; i < 3; ++i)
            icons << append();
        PanelMouse::click(form(), icons[1]);
        form().commands().moveToLibrary->trigger();
        PanelMouse::click(form(), icons[2]);
        form().commands().removeIcon->trigger();
        QCOMPARE(form().controls().ExtractedView->IconAt(form().controls().ExtractedView->IconRect(icons[2]).center()), NoIcon);

        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        form().controls().ExtractedView->setFocus();
        QTest::keyClick(form().controls().ExtractedView, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[2]));
        QCOMPARE(cellOf(icons[2]), QPoint(88, 8));
        QTest::keyClick(form().controls().ExtractedView, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellOf(icons[1]), QPoint(48, 8));
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).Holds(icons[1]));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library :"));
        QVERIFY(!form().workspace().LibraryChanged());

        QTest::keyClick(form().controls().ExtractedView, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cellOf(icons[1]), QPoint(8, 8));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 1 Icons"));
        QTest::keyClick(form().controls().ExtractedView, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[2]));

        // A collection opened into the library comes off again with its caption.
        writeBytes(path("set.ics"), CollectionFile({recordOf(qRgb(1, 2, 3))}));
        // (The library's moved icon is not saved: opening asks, and is told
        // to discard it.)
        useLibrary();
        boxes().answers = {QMessageBox::Discard};
        openCollection(path("set.ics"));
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - set.ics"));
        QVERIFY(!form().workspace().LibraryChanged());
        IconPanelView *library = form().controls().LibraryView;
        PanelMouse::menuItems(form(), library, form().workspace().Panel(PanelKind::Library).Icons().front());
        QAction *undo = form().commands().undo;
        QVERIFY(undo->isVisible() && undo->isEnabled());
        QCOMPARE(undo->statusTip(), QStringLiteral("Undo: Open collection"));
        undo->trigger();
        QCOMPARE(form().windowTitle(), Title);
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 1 Icons"));
        QVERIFY(form().workspace().Panel(PanelKind::Library).Holds(icons[1]));
        PanelMouse::menuItems(form(), library, icons[1]);
        QCOMPARE(form().commands().redo->statusTip(), QStringLiteral("Redo: Open collection"));
        form().commands().redo->trigger();
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - set.ics"));
    }

    // Work is not lost: leaving or emptying a library gathered and not saved
    // asks first; Cancel keeps everything, Discard goes on, Save saves first.
    void unsavedLibraryChangesAreAskedAbout()
    {
        const QString question = QStringLiteral("Save the changes to the library?");
        // Nothing gathered: Exit asks nothing.
        const IconId icon = append();
        form().commands().exit->trigger();
        QVERIFY(boxes().requests.isEmpty());
        QVERIFY(!form().isVisible());
        form().show();

        PanelMouse::click(form(), icon);
        form().commands().moveToLibrary->trigger();
        boxes().answers = {QMessageBox::Cancel};
        form().controls().ExitButton->click();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, question);
        QCOMPARE(boxes().requests[0].caption, Title);
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Question);
        QCOMPARE(boxes().requests[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(form().isVisible());

        // Clear and Open on the library ask too; Cancel keeps the library.
        useLibrary();
        boxes().answers = {QMessageBox::Cancel, QMessageBox::Cancel};
        form().commands().clearCollection->trigger();
        form().commands().openCollection->trigger();
        QCOMPARE(boxes().requests.size(), 3);
        QVERIFY(files().requests.isEmpty());
        QVERIFY(form().workspace().Panel(PanelKind::Library).Holds(icon));
        // Clearing the extracted panel loses nothing of the library.
        useExtracted();
        form().commands().clearCollection->trigger();
        QCOMPARE(boxes().requests.size(), 3);

        // Save, and the save dialog cancelled: the window stays.
        boxes().answers = {QMessageBox::Save};
        QVERIFY(!form().close());
        QCOMPARE(files().requests.size(), 1);
        // Save: the collection is written, then the window closes.
        boxes().answers = {QMessageBox::Save};
        files().answers = {path("kept.ics")};
        QVERIFY(form().close());
        QCOMPARE(ReadFile(path("kept.ics")).size(), 766 + 13);

        // Saved, nothing is asked; a change asks again, and Discard goes on.
        form().show();
        QVERIFY(form().close());
        QCOMPARE(boxes().requests.size(), 5);
        form().show();
        PanelMouse::click(form(), icon);
        form().commands().removeIcon->trigger();
        boxes().answers = {QMessageBox::Discard};
        QVERIFY(form().close());
        QCOMPARE(boxes().requests.size(), 6);
    }

    // With several icons selected, "Save Icon as" asks for a folder and
    // writes one file for each, named from the file it came from, or else by
    // its place among those saved; a file there is replaced only when the
    // user says so.
    void savingSeveralIconsWritesOneFileEach()
    {
        IconGraphic fromFile;
        fromFile.LoadRecord(recordOf(qRgb(5, 6, 7)));
        IconSource tools;
        tools.path = QStringLiteral("/nowhere/tools.dll");
        tools.index = 4;
        const IconId first = place(fromFile, tools);
        const IconId second = append(qRgb(40, 50, 60));
        const IconId third = append(qRgb(70, 80, 90));
        PanelMouse::click(form(), first);
        for (IconId more : {second, third})
            PanelMouse::click(form().controls().ExtractedView, more, Qt::ControlModifier);
        writeBytes(path("icon_2.ico"), "mine");
        files().answers = {m_dir->path()};
        boxes().answers = {QMessageBox::No};
        form().commands().saveAsIco->trigger();
        QCOMPARE(files().requests.size(), 1);
        QCOMPARE(files().requests[0].kind, FileDialogRequest::Folder);
        QCOMPARE(ReadFile(path("tools_5.ico")), form().workspace().Icons().Icon(first).RecordBytes());
        QCOMPARE(ReadFile(path("icon_2.ico")), QByteArray("mine"));
        QCOMPARE(ReadFile(path("icon_3.ico")), form().workspace().Icons().Icon(third).RecordBytes());
        QCOMPARE(boxes().requests.size(), 1);
        QVERIFY(boxes().requests[0].text.startsWith(path("icon_2.ico") + QStringLiteral(" already exists.")));

        // As bitmaps, into the folder chosen last; Yes replaces.
        writeBytes(path("icon_3.bmp"), "mine");
        files().answers = {m_dir->path()};
        boxes().answers = {QMessageBox::Yes};
        form().commands().saveAsBmp->trigger();
        QCOMPARE(files().requests[1].directory, m_dir->path());
        QCOMPARE(boxes().requests.size(), 2);
        for (const char *name : {"tools_5.bmp", "icon_2.bmp", "icon_3.bmp"}) {
            QImage written;
            QVERIFY2(written.loadFromData(ReadFile(path(name)), "BMP"), name);
            QCOMPARE(written.size(), QSize(32, 32));
        }
        QCOMPARE(QImage::fromData(ReadFile(path("icon_3.bmp")), "BMP").pixelColor(16, 16), QColor(70, 80, 90));

        // Cancelled, nothing is written.
        QVERIFY(QFile::remove(path("icon_2.ico")));
        form().commands().saveAsIco->trigger();
        QVERIFY(!QFile::exists(path("icon_2.ico")));
    }

    // Logging out asks the same question, only when something would be lost
    // and only where the session lets the program ask.
    void logoutAsksOnlyWhenTheLibraryIsUnsaved()
    {
        const QString question = QStringLiteral("Save the changes to the library?");
        // The desktop logs out; its session lets the program ask the user,
        // or not. True when the program lets the logout go on.
        const auto logout = [](bool sessionLetsAsk) {
            struct Session final : LogoutQuestion {
                bool letsAsk = false, refused = false;
                bool mayAsk() override { return letsAsk; }
                void refuse() override { refused = true; }
            } session;
            session.letsAsk = sessionLetsAsk;
            emit PictaroApplication::instance()->logoutAsked(session);
            return !session.refused;
        };
        const IconId icon = append();
        QVERIFY(logout(true));
        QVERIFY(boxes().requests.isEmpty());

        PanelMouse::click(form(), icon);
        form().commands().moveToLibrary->trigger();
        // The offscreen platform's session lets no program ask: its request
        // goes through without a question.
        if (auto *session = qApp->findChild<QSessionManager *>()) {
            emit qApp->commitDataRequest(*session);
            QVERIFY(boxes().requests.isEmpty());
        }
        QVERIFY(logout(false));
        QVERIFY(boxes().requests.isEmpty());
        boxes().answers = {QMessageBox::Cancel};
        QVERIFY(!logout(true));
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, question);
        boxes().answers = {QMessageBox::Discard};
        QVERIFY(logout(true));
        QCOMPARE(boxes().requests.size(), 2);

        // Saved, the logout asks nothing.
        boxes().answers = {QMessageBox::Save};
        files().answers = {path("kept.ics")};
        QVERIFY(logout(true));
        QCOMPARE(boxes().requests.size(), 3);
        QVERIFY(QFile::exists(path("kept.ics")));
        QVERIFY(logout(true));
        QCOMPARE(boxes().requests.size(), 3);
    }

    // Many icons at once: Ctrl+click, Shift+click, Shift+arrows, Ctrl+A and
    // the rubber band select; selected icons are drawn as such; the icon
    // commands act on all of them.
    void manyIconsAtOnce()
    {
        QList<IconId> icons;
        for (int i = 0; i < 8; ++i)
            icons << append();
        IconPanelView *view = form().controls().ExtractedView;
        QWidget *area = view->viewport();
        const auto press = [&](IconId icon, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::mouseClick(area, Qt::LeftButton, modifiers, view->IconRect(icon).center());
        };
        const auto selection = [&] {
            const std::vector<IconId> &selected = form().workspace().Selection(PanelKind::Extracted);
            return QList<IconId>(selected.begin(), selected.end());
        };
        press(icons[1]);
        QCOMPARE(selection(), QList<IconId>({icons[1]}));
        press(icons[4], Qt::ControlModifier);
        press(icons[6], Qt::ControlModifier);
        press(icons[4], Qt::ControlModifier);
        QCOMPARE(selection(), QList<IconId>({icons[1], icons[6]}));
        press(icons[2]);
        press(icons[5], Qt::ShiftModifier);
        QCOMPARE(selection(), QList<IconId>({icons[2], icons[3], icons[4], icons[5]}));
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(selection().size(), 5);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(selection(), QList<IconId>({icons[7]}));
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selection().size(), 8);

        // A plain click inside the selection: the press keeps it whole, for
        // a drag; once let go, the icon clicked is selected alone.
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, view->IconRect(icons[3]).center());
        QCOMPARE(selection().size(), 8);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, view->IconRect(icons[3]).center());
        QCOMPARE(selection(), QList<IconId>({icons[3]}));
        // Ctrl+A again, and a press that moves away to drag keeps it all.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(PanelMouse::drag(view, icons[3], [](QDrag &) {}));
        QCOMPARE(selection().size(), 8);

        // The band from the background selects what it touches.
        const QPoint below = view->IconRect(icons[7]).bottomRight() + QPoint(20, 20);
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, below);
        QVERIFY(selection().isEmpty());
        QTest::mouseMove(area, view->IconRect(icons[6]).center());
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, view->IconRect(icons[6]).center());
        QCOMPARE(selection(), QList<IconId>({icons[6], icons[7]}));

        // Drawn as selected: the selection colour round the icon, the
        // panel's own beside an icon that is not.
        const QImage drawn = area->grab().toImage();
        const QColor highlight = view->palette().color(QPalette::Highlight);
        QCOMPARE(drawn.pixelColor(view->IconRect(icons[6]).topLeft() + QPoint(-1, 16)), highlight);
        QCOMPARE(drawn.pixelColor(view->IconRect(icons[5]).topLeft() + QPoint(-1, 16)), view->Color());

        // The commands act on the selection, in the panel's order.
        press(icons[0]);
        press(icons[3], Qt::ControlModifier);
        press(icons[2], Qt::ControlModifier);
        form().commands().moveToLibrary->trigger();
        QCOMPARE(cellOf(icons[0]), QPoint(8, 8));
        QCOMPARE(cellOf(icons[2]), QPoint(48, 8));
        QCOMPARE(cellOf(icons[3]), QPoint(88, 8));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 3 Icons"));
        press(icons[6]);
        press(icons[7], Qt::ShiftModifier);
        form().commands().removeIcon->trigger();
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[6]) && form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[7]));
        QVERIFY(!form().workspace().Panel(PanelKind::Extracted).IsHidden(icons[5]));
        // One step each: undone, all of them come back.
        form().commands().undo->trigger();
        form().commands().undo->trigger();
        for (IconId icon : icons)
            QVERIFY(form().workspace().Panel(PanelKind::Extracted).Holds(icon) && !form().workspace().Panel(PanelKind::Extracted).IsHidden(icon));
    }

    void movingWithoutASelectionDoesNothing()
    {
        append();
        form().commands().moveToLibrary->trigger();
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), 0);
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Extracted);
    }

    void dropsAreTakenByTheLibraryColumnOnly()
    {
        const IconId dragged = append();
        PanelMouse::click(form(), dragged);
        useLibrary();
        const IconId inLibrary = append();
        // The mouse comes to the library over its background and rests on
        // its icon: the frame stands round it.
        PanelMouse::hover(form().controls().ExtractedView, PanelMouse::backgroundPoint(form().controls().ExtractedView));
        PanelMouse::hover(form().controls().LibraryView, PanelMouse::backgroundPoint(form().controls().LibraryView));
        PanelMouse::hover(form().controls().LibraryView, inLibrary);
        QVERIFY(form().controls().LibraryView->FrameShown());
        QCOMPARE(form().controls().LibraryView->FramePos(), cellOf(inLibrary) - QPoint(3, 3));
        useExtracted();

        // Only the extracted panel's icons are taken.
        QVERIFY(PanelMouse::drag(form().controls().LibraryView, inLibrary,
                                 [&](QDrag &) { QVERIFY(!heldOver(form().controls().LibraryCaption)); }));

        QVERIFY(PanelMouse::drag(form().controls().ExtractedView, dragged, [&](QDrag &drag) {
            QWidget *library = form().controls().LibraryView->viewport();
            QVERIFY(heldOver(form().controls().LibraryCaption));
            QVERIFY(heldOver(library, QPoint(100, 300)));
            QVERIFY(!heldOver(library, cellOf(inLibrary) + QPoint(3, 3)));
            // The frame refuses them too, beside its icon.
            QVERIFY(form().controls().LibraryView->FrameShown());
            QVERIFY(!heldOver(library, cellOf(inLibrary) + QPoint(33, 33)));
            QVERIFY(heldOver(library, cellOf(inLibrary) + QPoint(37, 37)));
            QVERIFY(!heldOver(form().controls().ExtractedView->viewport(), QPoint(100, 300)));

            // Let go on the library's caption.
            QWindow *window = form().windowHandle();
            const QPoint onLabel = form().controls().LibraryCaption->mapTo(&form(), QPoint(2, 2));
            QDragEnterEvent enter(onLabel, drag.supportedActions(), drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &enter);
            QDropEvent drop(onLabel, drag.supportedActions(), drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window, &drop);
        }));
        QVERIFY(form().workspace().Panel(PanelKind::Library).Holds(dragged));
        QCOMPARE(cellOf(dragged), QPoint(48, 8));
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 2 Icons"));
    }

    void removedIconsLeaveAGapAndAreNotSaved()
    {
        append(qRgb(255, 0, 0));
        const IconId removed = append(qRgb(0, 255, 0));
        append(qRgb(0, 0, 255));
        PanelMouse::click(form(), removed);
        form().commands().removeIcon->trigger();
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).IsHidden(removed));
        QCOMPARE(form().controls().ExtractedView->IconAt(cellOf(removed) + QPoint(3, 3)), NoIcon);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        QCOMPARE(cellOf(append()), QPoint(128, 8));

        files().answers = {path("kept.ics")};
        form().commands().saveCollection->trigger();
        const QByteArray saved = ReadFile(path("kept.ics"));
        QCOMPARE(saved.size(), 3 * 766 + 13);
        QCOMPARE(saved.left(766), recordOf(qRgb(255, 0, 0)));
        QCOMPARE(saved.mid(766, 766), recordOf(qRgb(0, 0, 255)));
    }

    void savingWritesRecordsInCreationOrder()
    {
        const IconId a = append(qRgb(255, 0, 0));
        append(qRgb(0, 255, 0));
        const IconId c = append(qRgb(0, 0, 255));
        for (IconId icon : {c, a}) {
            PanelMouse::click(form(), icon);
            form().commands().moveToLibrary->trigger();
        }
        useLibrary();
        files().answers = {path("library.ics")};
        form().commands().saveCollection->trigger();
        const QByteArray saved = ReadFile(path("library.ics"));
        QCOMPARE(saved, CollectionFile({recordOf(qRgb(255, 0, 0)), recordOf(qRgb(0, 0, 255))}));
        QCOMPARE(files().requests[0].title, QStringLiteral("Save Icon Collection as ..."));
        QCOMPARE(files().requests[0].defaultSuffix, QStringLiteral("ics"));
        QCOMPARE(files().requests[0].nameFilters, QStringList({"Icon Collection (*.ics)", "All files (*)"}));
    }

    void savingAnEmptiedPanelWritesTheTrailerAlone()
    {
        const IconId only = append();
        PanelMouse::click(form(), only);
        form().commands().removeIcon->trigger();
        files().answers = {path("empty.ics")};
        form().commands().saveCollection->trigger();
        QCOMPARE(ReadFile(path("empty.ics")), QByteArray("Icons.ics    "));

        openCollection(path("empty.ics"));
        QVERIFY(!form().workspace().Panel(PanelKind::Extracted).HasIcons());
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Size(), std::size_t(0));
        QVERIFY(!form().controls().ExtractedView->FrameShown());
    }

    void savingUnderAnotherExtensionAsksBeforeReplacing()
    {
        append();
        writeBytes(path("icons.ics"), "earlier");
        files().answers = {path("icons.txt")};
        boxes().answers = {QMessageBox::No};
        form().commands().saveCollection->trigger();
        QCOMPARE(boxes().requests.size(), 1);
        QVERIFY(boxes().requests[0].text.contains(path("icons.ics")));
        QCOMPARE(ReadFile(path("icons.ics")), QByteArray("earlier"));
        QVERIFY(!QFile::exists(path("icons.txt")));

        files().answers = {path("icons")};
        boxes().answers = {QMessageBox::Yes};
        form().commands().saveCollection->trigger();
        QCOMPARE(ReadFile(path("icons.ics")).size(), 766 + 13);
        // The name proposed comes from what is saved, not from the last save.
        QCOMPARE(files().requests.last().fileName, QStringLiteral("icons.ics"));
    }

    void aFileThatCannotBeCreatedIsReported()
    {
        append();
        const QString target = path("missing/icons.ics");
        files().answers = {target};
        QAction *save = form().commands().saveCollection;
        save->trigger();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].firstLine(), QStringLiteral("Cannot create file %1").arg(target));
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    void openingIntoTheLibraryNamesTheFile()
    {
        writeBytes(path("set.ics"), CollectionFile({recordOf(qRgb(1, 2, 3)), recordOf(qRgb(4, 5, 6)),
                                                  recordOf(qRgb(7, 8, 9))}));
        useLibrary();
        openCollection(path("set.ics"));
        QCOMPARE(form().workspace().Panel(PanelKind::Library).IconCount(), 3);
        QCOMPARE(form().controls().LibraryCaption->text(), QStringLiteral("Library : 3 Icons"));
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - set.ics"));
        QVERIFY(form().controls().LibraryView->FrameShown());
        QCOMPARE(files().requests[0].title, QStringLiteral("Open Icon Collection ..."));
        QCOMPARE(files().requests[0].kind, FileDialogRequest::Open);

        // Opened icons save back byte for byte, in the file's order.
        files().answers = {path("again.ics")};
        form().commands().saveCollection->trigger();
        QCOMPARE(ReadFile(path("again.ics")), ReadFile(path("set.ics")));

        useExtracted();
        openCollection(path("set.ics"));
        QCOMPARE(form().windowTitle(), Title + QStringLiteral(" - set.ics"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
    }

    void collectionFilesThatLoadNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wrong trailer") << "wrong.ics" << (recordOf(qRgb(1, 1, 1)) + QByteArray("icons.ics    "));
        QTest::newRow("not .ics") << "set.txt" << CollectionFile({recordOf(qRgb(1, 1, 1))});
    }

    void collectionFilesThatLoadNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        append();
        writeBytes(path(name), bytes);
        openCollection(path(name));
        // A file chosen as a collection that does not end as one says so.
        QCOMPARE(boxes().requests.size(), name.endsWith(".ics") ? 1 : 0);
        if (name.endsWith(".ics"))
            QVERIFY(boxes().requests[0].text.startsWith(name + " is not a whole collection"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Size(), std::size_t(name.endsWith(".ics") ? 0 : 1));
    }

    void upperCaseExtensionsAndOtherTrailerEndsAreRead()
    {
        QByteArray bytes = CollectionFile({recordOf(qRgb(1, 1, 1))});
        bytes.replace(bytes.size() - 4, 4, QByteArray("\0xyz", 4));
        writeBytes(path("ICONS.ICS"), bytes);
        openCollection(path("ICONS.ICS"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 1);
    }

    void damagedRecordsAreSkippedWithoutAGap()
    {
        QByteArray damaged = recordOf(qRgb(9, 9, 9));
        damaged[2] = 2; // neither a cursor nor an icon
        writeBytes(path("four.ics"), CollectionFile({recordOf(qRgb(1, 1, 1)), damaged, recordOf(qRgb(2, 2, 2)),
                                                   recordOf(qRgb(3, 3, 3))}));
        openCollection(path("four.ics"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 3);
        QCOMPARE(cellOf(form().workspace().Panel(PanelKind::Extracted).Icons()[1]), QPoint(48, 8));
        QCOMPARE(boxes().requests.size(), 0);
    }

    void aTooShortCollectionFailsWithAReadError()
    {
        writeBytes(path("short.ics"), "0123456789");
        files().answers = {path("short.ics")};
        form().commands().openCollection->trigger();
        form().Runs().WaitForRuns();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].firstLine(), QStringLiteral("Stream read error"));
        QCOMPARE(boxes().requests[0].caption, Title);
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    void addingAppendsAndScrollsToTheEnd()
    {
        QList<QByteArray> records;
        for (int i = 0; i < 70; ++i)
            records << recordOf(qRgb(i, 0, 0));
        writeBytes(path("big.ics"), CollectionFile(records));
        append();
        openCollection(path("big.ics"), &MainWindow::Commands::addCollection);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 71);
        QCOMPARE(form().controls().ExtractedView->VertRange(), 15 * 40 + 8);
        QVERIFY(form().controls().ExtractedView->VertPosition() > 0);
        QCOMPARE(form().controls().ExtractedView->VertPosition(), form().controls().ExtractedView->verticalScrollBar()->maximum());

        openCollection(path("big.ics"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 70);
        QCOMPARE(form().controls().ExtractedView->VertPosition(), 0);
        QCOMPARE(cellOf(form().workspace().Panel(PanelKind::Extracted).Icons().front()), QPoint(8, 8));
    }

    void iconFilesAreTheRecord()
    {
        const QByteArray record = recordOf(qRgb(10, 200, 30));
        writeBytes(path("one.ics"), CollectionFile({record}));
        openCollection(path("one.ics"));
        PanelMouse::click(form(), form().workspace().Panel(PanelKind::Extracted).Icons().front());
        files().answers = {path("copy")};
        form().commands().saveAsIco->trigger();
        QCOMPARE(ReadFile(path("copy.ico")), record);
        QCOMPARE(files().requests.last().nameFilters, QStringList{"Icon (*.ico)"});

        // An extracted icon is written as a 766-byte, 16-colour record.
        IconGraphic drawn;
        drawn.SetImage(IconImageOf(fixtures::ColourfulIcon(3)));
        PanelMouse::click(form(), place(drawn));
        files().answers = {path("built.ico")};
        form().commands().saveAsIco->trigger();
        const QByteArray built = ReadFile(path("built.ico"));
        QCOMPARE(built.size(), 766);
        QCOMPARE(built.left(8), QByteArray("\0\0\1\0\1\0\x20\x20", 8));
    }

    void invertingPixelsShowThePanelsBackgroundInverted()
    {
        // The left half opaque red; the right half transparent under the
        // mask with a colour that is not black, which inverts the screen.
        const QRgb inverting = qRgb(0, 128, 255);
        const QByteArray dib = fixtures::MakeDib(
            fixtures::DibLayout{}, {qRgb(0, 0, 0), qRgb(200, 30, 30), inverting},
            [](int x, int) { return x < 16 ? 1u : 2u; }, [](int x, int) { return x >= 16; });
        IconGraphic icon;
        icon.LoadRecord(fixtures::MakeIconFile(dib));
        const IconId id = place(icon);
        for (const QColor background : {QColor(Qt::white), QColor(Qt::black), QColor(0x50, 0xA0, 0x30)}) {
            form().controls().ExtractedView->SetColor(background);
            const QImage shot = form().controls().ExtractedView->viewport()->grab().toImage();
            const QRgb below = background.rgb();
            const QPoint cell = cellOf(id);
            QCOMPARE(shot.pixel(cell + QPoint(4, 16)), qRgb(200, 30, 30));
            QCOMPARE(shot.pixel(cell + QPoint(28, 16)), qRgb(0, 0, 0) | (below ^ inverting));
        }

        // The bitmap, the drawing over white, holds the inverse of the colour.
        PanelMouse::click(form(), id);
        files().answers = {path("inverting")};
        form().commands().saveAsBmp->trigger();
        QImage bitmap;
        QVERIFY(bitmap.loadFromData(ReadFile(path("inverting.bmp")), "BMP"));
        QCOMPARE(bitmap.pixel(28, 16), qRgb(255, 127, 0));
        QCOMPARE(bitmap.pixel(4, 16), qRgb(200, 30, 30));
    }

    void bitmapsAreTheDrawingOverWhite()
    {
        PanelMouse::click(form(), append(qRgb(0, 0, 200)));
        files().answers = {path("picture")};
        form().commands().saveAsBmp->trigger();
        QCOMPARE(files().requests.last().nameFilters, QStringList{"Bitmap (*.bmp)"});
        QCOMPARE(files().requests.last().defaultSuffix, QStringLiteral("bmp"));
        const QByteArray bytes = ReadFile(path("picture.bmp"));
        QVERIFY(bytes.startsWith("BM"));
        QImage bitmap;
        QVERIFY(bitmap.loadFromData(bytes, "BMP"));
        QCOMPARE(bitmap.size(), QSize(32, 32));
        QCOMPARE(bitmap.pixel(0, 0), qRgb(255, 255, 255)); // the transparent corner
        QCOMPARE(bitmap.pixel(0, 31), qRgb(0, 0, 200));
        QCOMPARE(bitmap.pixel(20, 10), qRgb(0, 0, 200));

        // The icon dialog afterwards offers only its own filter, and back again.
        files().answers = {QString()};
        form().commands().saveAsIco->trigger();
        QCOMPARE(files().requests.last().nameFilters, QStringList{"Icon (*.ico)"});

        form().commands().copyToClipboard->trigger();
        QCOMPARE(FakeServices::current().clipboard.images.size(), 1);
        QCOMPARE(FakeServices::current().clipboard.images[0].pixel(20, 10), qRgb(0, 0, 200));
    }

    void dialogsOpenWhereTheUserIs()
    {
        append();
        const QString browsed = path("browsed"), elsewhere = path("elsewhere"), later = path("later");
        for (const QString &folder : {browsed, elsewhere, later})
            QVERIFY(QDir().mkpath(folder));
        form().controls().FileView->SetDirectory(browsed);
        const QString home = QDir::homePath(), pictures = home + "/Pictures";

        // Saving starts at home, or in Pictures where there is one, never in
        // the folder browsed; then where the user last saved, with any save
        // dialog, as long as that folder can be written to.
        files().answers = {elsewhere + "/kept.ics"};
        form().commands().saveCollection->trigger();
        QCOMPARE(files().requests.last().directory, home);
        QCOMPARE(files().requests.last().fileName, QStringLiteral("icons.ics"));
        PanelMouse::click(form(), append());
        form().commands().saveAsIco->trigger();
        QCOMPARE(files().requests.last().directory, elsewhere);
        QVERIFY(QDir(elsewhere).removeRecursively());
        QVERIFY(QDir().mkpath(pictures));
        form().commands().saveCollection->trigger();
        QCOMPARE(files().requests.last().directory, pictures);
        QVERIFY(QDir(pictures).removeRecursively());

        // Opening starts in the folder browsed; again, where the user went
        // with that dialog; once the user browses elsewhere, it follows.
        files().answers = {later + "/notes.txt"};
        form().commands().openCollection->trigger();
        QCOMPARE(files().requests.last().directory, browsed);
        form().commands().openCollection->trigger();
        QCOMPARE(files().requests.last().directory, later);
        form().controls().FileView->SetDirectory(elsewhere.section('/', 0, -2));
        form().commands().openCollection->trigger();
        QCOMPARE(files().requests.last().directory, elsewhere.section('/', 0, -2));
    }

    void theProposedNameFollowsTheType()
    {
        // The name comes from the icon, with the extension of the type
        // offered: an icon saved as a bitmap is never offered the icon
        // file's name, so Enter writes beside it, not over it.
        PanelMouse::click(form(), append(qRgb(0, 0, 200)));
        files().whileOpen = [this](const FileDialogRequest &request) {
            files().answers = {request.directory + '/' + request.fileName};
        };
        form().commands().saveAsIco->trigger();
        QCOMPARE(files().requests.last().fileName, QStringLiteral("icon.ico"));
        const QString folder = files().requests.last().directory;
        const QByteArray icon = ReadFile(folder + "/icon.ico");
        QCOMPARE(icon.size(), 766);

        form().commands().saveAsBmp->trigger();
        QCOMPARE(files().requests.last().fileName, QStringLiteral("icon.bmp"));
        QCOMPARE(files().requests.last().directory, folder);
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(ReadFile(folder + "/icon.ico"), icon);
        QVERIFY(ReadFile(folder + "/icon.bmp").startsWith("BM"));
    }

    void viewPanelShowsTheIconAtTheChosenSize()
    {
        PanelMouse::click(form(), append(qRgb(0, 150, 0)));
        form().commands().view->trigger();
        QVERIFY(form().controls().ViewPanel->isVisible());
        QCOMPARE(form().controls().ViewImage->Canvas().size(), QSize(32, 32));
        QCOMPARE(form().controls().ViewImage->Canvas().pixel(20, 10), qRgb(0, 150, 0));

        auto items = form().controls().ViewSizeGroup->findChildren<QAbstractButton *>();
        items[3]->click();
        QCOMPARE(form().controls().ViewImage->size(), QSize(64, 64));
        form().controls().CloseViewButton->click();
        QVERIFY(form().controls().ViewPanel->isHidden());
        form().commands().view->trigger();
        QCOMPARE(form().controls().ViewImage->size(), QSize(64, 64));
        // Drawn at the view's size, not blown up from 32 x 32.
        QCOMPARE(form().controls().ViewImage->Canvas().size(), QSize(64, 64));
        QCOMPARE(form().controls().ViewImage->Canvas().pixel(40, 20), qRgb(0, 150, 0));
        items[2]->click();
        QCOMPARE(form().controls().ViewImage->size(), QSize(16, 16));
    }

    void backgroundColours()
    {
        // The colour shows behind the icons and in the gap between two of
        // them, as drawn.
        const auto drawnAt = [](IconPanelView *view, QPoint at) {
            return view->viewport()->grab().toImage().pixelColor(at);
        };
        const QPoint gap(CellSide + GridGap + GridGap / 2, GridGap + CellSide / 2);
        const QPoint open(200, 300);
        auto &colours = FakeServices::current().colorDialog;
        useLibrary();
        append();
        append();
        colours.answers = {QColor(Qt::green), std::nullopt};
        form().commands().backgroundColor->trigger();
        QCOMPARE(colours.requests[0], DesktopColor());
        QCOMPARE(form().controls().LibraryView->Color(), QColor(Qt::green));
        QCOMPARE(drawnAt(form().controls().LibraryView, gap), QColor(0, 255, 0));
        QCOMPARE(drawnAt(form().controls().LibraryView, open), QColor(0, 255, 0));
        // The dialog opens on the panel's colour; cancelled, nothing changes.
        form().commands().backgroundColor->trigger();
        QCOMPARE(colours.requests[1], QColor(Qt::green));
        QCOMPARE(form().controls().LibraryView->Color(), QColor(Qt::green));

        useExtracted();
        colours.answers = {QColor(Qt::red)};
        form().commands().backgroundColor->trigger();
        QCOMPARE(drawnAt(form().controls().ExtractedView, open), QColor(255, 0, 0));
        useLibrary();
        form().commands().defaultBackground->trigger();
        QCOMPARE(form().controls().LibraryView->Color(), DesktopColor());
        QCOMPARE(drawnAt(form().controls().LibraryView, gap), DesktopColor());
        QCOMPARE(form().controls().ExtractedView->Color(), QColor(Qt::red));
        QCOMPARE(drawnAt(form().controls().ExtractedView, open), QColor(255, 0, 0));
    }

    // A pen or a finger reaches an icon without moving over the panel's
    // background first: the press alone makes the panel current and selects.
    void aPressWithNoMoveBeforeSelects()
    {
        const IconId extracted = append();
        useLibrary();
        const IconId library = append();
        const IconId kept = append();
        useExtracted();
        QWidget *area = form().controls().LibraryView->viewport();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, form().controls().LibraryView->IconRect(library).center());
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, form().controls().LibraryView->IconRect(library).center());
        QCOMPARE(form().workspace().PressedIcon(), library);
        QCOMPARE(form().workspace().CurrentPanel(), PanelKind::Library);
        QTest::keyClick(form().controls().LibraryView, Qt::Key_Delete);
        QVERIFY(form().workspace().Panel(PanelKind::Library).IsHidden(library));
        QVERIFY(!form().workspace().Panel(PanelKind::Library).IsHidden(kept));

        // Back on the other panel with no move: the menu key opens the icon
        // menu on the icon pressed.
        area = form().controls().ExtractedView->viewport();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, form().controls().ExtractedView->IconRect(extracted).center());
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, form().controls().ExtractedView->IconRect(extracted).center());
        bool onIcon = false;
        connect(form().controls().IconMenu, &QMenu::aboutToShow, this, [&] {
            onIcon = form().commands().view->isVisible();
            QTimer::singleShot(0, form().controls().IconMenu, [&] { form().controls().IconMenu->close(); });
        });
        QTest::keyClick(form().controls().ExtractedView, Qt::Key_Menu);
        QVERIFY(onIcon);
        QCOMPARE(form().workspace().PressedIcon(), extracted);
    }

    // A pen or a finger presses where the mouse pointer is not: the icon
    // menu opens where the press was, and a drag is measured from there.
    void aPressAwayFromThePointerActsWhereItWas()
    {
        const IconId icon = append();
        IconPanelView *view = form().controls().ExtractedView;
        QWidget *area = view->viewport();
        const QPoint at = PanelMouse::iconPoint(view, icon);
        QCursor::setPos(area->mapToGlobal(PanelMouse::backgroundPoint(view)));
        QMenu *menu = form().controls().IconMenu;
        QPoint menuAt;
        const QMetaObject::Connection shown = connect(menu, &QMenu::aboutToShow, this, [&] {
            QTimer::singleShot(0, menu, [&] {
                menuAt = menu->pos();
                menu->close();
            });
        });
        QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, at);
        disconnect(shown);
        // Qt may lift a menu that would reach below the screen; it opens
        // beside the press all the same.
        QCOMPARE(menuAt.x(), area->mapToGlobal(at).x());

        const FakeDrag &drags = FakeServices::current().drag;
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(area, at + QPoint(1, 0));
        QCOMPARE(drags.requests.size(), 0);
        QTest::mouseMove(area, at + QPoint(QApplication::startDragDistance() + 1, 0));
        QCOMPARE(drags.requests.size(), 1);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The right press that opened the icon menu also raises a context menu
    // request once the menu has closed; after "Remove Icon" or "Move Icon to
    // library" there is no icon under it any more, and still no second menu.
    void oneRightPressOpensOneMenu_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("remove") << false;
        QTest::newRow("move") << true;
    }

    void oneRightPressOpensOneMenu()
    {
        QFETCH(bool, move);
        const IconId icon = append();
        QAction *chosen = move ? form().commands().moveToLibrary : form().commands().removeIcon;
        int menus = 0;
        connect(form().controls().IconMenu, &QMenu::aboutToShow, this, [&] {
            ++menus;
            QTimer::singleShot(0, form().controls().IconMenu, [&, chosen] {
                if (menus == 1)
                    form().controls().IconMenu->setActiveAction(chosen);
                QTest::keyClick(form().controls().IconMenu, menus == 1 ? Qt::Key_Return : Qt::Key_Escape);
            });
        });
        // Through the window, as the window system delivers a press: the
        // context menu request follows it.
        QWidget *area = form().controls().ExtractedView->viewport();
        const QPoint at = area->mapTo(&form(), form().controls().ExtractedView->IconRect(icon).center());
        QTest::mousePress(form().windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(form().windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        QCOMPARE(menus, 1);
        QVERIFY(!form().workspace().Panel(PanelKind::Extracted).Holds(icon) || form().workspace().Panel(PanelKind::Extracted).IsHidden(icon));

        // A right press on the empty panel still opens the panel's menu.
        QTest::mousePress(form().windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(form().windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        QCOMPARE(menus, 2);
    }

    void iconsThatCannotBeDrawnAreReportedOncePerCommand_data()
    {
        QTest::addColumn<int>("broken");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << QStringLiteral("Icon image is not valid\n\nbroken.ics, icon 2 of 2: ");
        QTest::newRow("dozens") << 36
                                << QStringLiteral("Icon image is not valid\n\n36 icons cannot be drawn. The first of "
                                                  "them is broken.ics, icon 2 of 37: ");
    }

    void iconsThatCannotBeDrawnAreReportedOncePerCommand()
    {
        QFETCH(int, broken);
        QFETCH(QString, text);
        QByteArray bad = recordOf(qRgb(1, 1, 1));
        bad[18] = char(0xF0); // the image lies far past the record
        QList<QByteArray> records(broken, bad);
        records.prepend(recordOf(qRgb(2, 2, 2)));
        writeBytes(path("broken.ics"), CollectionFile(records));
        for (auto command : {&MainWindow::Commands::openCollection, &MainWindow::Commands::addCollection}) {
            boxes().requests.clear();
            openCollection(path("broken.ics"), command);
            QCOMPARE(boxes().requests.size(), 1);
            QVERIFY2(boxes().requests[0].text.startsWith(text), qPrintable(boxes().requests[0].text));
            QVERIFY(boxes().requests[0].details.contains(QStringLiteral("offset")));
            QCOMPARE(boxes().requests[0].icon, QMessageBox::Critical);
        }
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 2 * (broken + 1));

        // Drawing them, at once or later, reports nothing more.
        form().controls().ExtractedView->viewport()->repaint();
        QTest::qWait(20);
        QCOMPARE(boxes().requests.size(), 1);

        // The record is kept as read and saves back unchanged.
        PanelMouse::click(form(), form().workspace().Panel(PanelKind::Extracted).Icons().back());
        files().answers = {path("broken.ico")};
        form().commands().saveAsIco->trigger();
        QCOMPARE(ReadFile(path("broken.ico")), bad);
    }

    void aFifoNamedLikeACollectionOpensNothing()
    {
        // Opened for reading, a FIFO would wait for a writer for good.
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.ics")).constData(), 0600), 0);
        append();
        openCollection(path("pipe.ics"), &MainWindow::Commands::addCollection);
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).IconCount(), 1);
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 1 Icons"));

        // Open clears the panel first, as for a file without the trailer.
        openCollection(path("pipe.ics"));
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Size(), std::size_t(0));
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }

    void theViewPanelHidesWhatLiesBelowIt()
    {
        // The tree, the mask box and the file list below the panel are
        // painted in a colour the panel never uses: none of it may show
        // through the panel or its size group.
        const QColor below(255, 0, 255);
        for (QWidget *control : form().controls().BrowserColumn->findChildren<QWidget *>()) {
            if (control == form().controls().ViewPanel || form().controls().ViewPanel->isAncestorOf(control))
                continue;
            QPalette palette = control->palette();
            palette.setColor(QPalette::Base, below);
            palette.setColor(QPalette::Window, below);
            control->setPalette(palette);
        }
        PanelMouse::click(form(), append());
        form().commands().view->trigger();
        const QImage window = form().grab().toImage();
        const QRect panel(form().controls().ViewPanel->mapTo(&form(), QPoint(0, 0)), form().controls().ViewPanel->size());
        int seeThrough = 0;
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            for (int x = panel.left(); x <= panel.right(); ++x)
                seeThrough += window.pixelColor(x, y) == below;
        QCOMPARE(seeThrough, 0);

        // Closed, the browser shows again where it was.
        form().controls().CloseViewButton->click();
        QCOMPARE(form().grab().toImage().pixelColor(panel.center()), below);
    }

    // Each row: how the file reaches the window ("open": "Open collection
    // ...", "named": on the command line, "save": "Save collection ..." to
    // it), the file and its bytes (none: it does not exist), then the box:
    // its first line (%1 is the folder), the sentence under it, and a piece
    // of its details (empty: it has none).
    void messagesNameTheFileAndSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("details");

        const QString tooShort = QStringLiteral(
            "mylib.ics is not a whole collection: the file ends before the mark that closes every collection.");
        QTest::newRow("10-byte collection opened")
            << "open" << "mylib.ics" << QByteArray("0123456789") << "Stream read error" << tooShort
            << "13 bytes needed, the file holds 10";
        QTest::newRow("10-byte collection named on the command line")
            << "named" << "mylib.ics" << QByteArray("0123456789") << "Stream read error" << tooShort
            << "13 bytes needed, the file holds 10";
        QTest::newRow("empty collection file")
            << "open" << "mylib.ics" << QByteArray("") << "Stream read error" << tooShort
            << "the file holds 0";
        QTest::newRow("collection that is not there")
            << "open" << "gone.ics" << QByteArray() << "Cannot open file %1/gone.ics"
            << QStringLiteral("gone.ics cannot be opened: %1.").arg(SystemReason(ENOENT)) << "";
        QTest::newRow("collection without its end")
            << "open" << "notes.ics" << (good() + QByteArray("BEGIN:VCALENDAR"))
            << "notes.ics is not a whole collection: it does not end with the mark that closes every collection."
            << "" << "collection trailer";
        QTest::newRow("picture cut short")
            << "open" << "mylib.ics" << CollectionFile({good(), cutShort(), good(), good(), good()})
            << "Icon image is not valid" << "mylib.ics, icon 2 of 5: its picture is cut short."
            << "image of 744 bytes at 5000 runs past the end of 766 bytes (offset 18)";
        QTest::newRow("picture cut short, named on the command line")
            << "named" << "100%2 off.ics" << CollectionFile({cutShort(), good()}) << "Icon image is not valid"
            << "100%2 off.ics, icon 1 of 2: its picture is cut short." << "runs past the end";
        QTest::newRow("no picture")
            << "open" << "empty.ics" << CollectionFile({withoutPicture()}) << "Icon image is not valid"
            << "empty.ics, icon 1 of 1: it holds no picture." << "no image in its directory (offset 4)";
        QTest::newRow("picture of a form icons do not use")
            << "open" << "odd.ics" << CollectionFile({good(), good(), unsupportedDepth()})
            << "Icon image is not valid"
            << "odd.ics, icon 3 of 3: its picture is stored in a form that icons do not use."
            << "3 bits per pixel";
        QTest::newRow("several broken icons")
            << "open" << "many.ics" << CollectionFile({good(), cutShort(), withoutPicture(), cutShort()})
            << "Icon image is not valid"
            << "3 icons cannot be drawn. The first of them is many.ics, icon 2 of 4: its picture is cut short."
            << "runs past the end";
        // Icon files that hold an icon the engine cannot draw: no icons are
        // found, and the box says which icon of which file, and why.
        QTest::newRow("icon file with its pixels cut short")
            << "named" << "cut.ico" << cutIconFile(40 + 64 + 100) << "No icons found !"
            << "cut.ico, icon 1: its picture is cut short." << "colour pixels";
        QTest::newRow("icon file whose PNG picture is cut short")
            << "named" << "large.ico" << pngIconFile().left(6 + 16 + 60) << "No icons found !"
            << "large.ico, icon 1: its picture is cut short." << "do not reach their end chunk";
        QByteArray interlaced = pngIconFile();
        interlaced[6 + 16 + 28] = 2; // an interlace method PNG does not have
        QTest::newRow("icon file of a PNG picture of an unknown form")
            << "named" << "odd.ico" << interlaced << "No icons found !"
            << "odd.ico, icon 1: its picture is stored in a form that icons do not use." << "interlace method";
        QTest::newRow("file without icons")
            << "named" << "readme.txt" << QByteArray("no icons here") << "No icons found !" << "" << "";
        QTest::newRow("saved into a folder that is not there")
            << "save" << "missing/out.ics" << QByteArray() << "Cannot create file %1/missing/out.ics"
            << QStringLiteral("out.ics was not saved: %1. Nothing on the disk was changed.").arg(SystemReason(ENOENT))
            << "";
    }

    void messagesNameTheFileAndSayWhatIsWrong()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstLine);
        QFETCH(QString, sentence);
        QFETCH(QString, details);

        const QString file = path(name);
        if (!bytes.isNull())
            QVERIFY(fixtures::WriteFile(file, bytes));
        auto &dialogs = files();
        if (how == "open") {
            dialogs.answers = {file};
            form().commands().openCollection->trigger();
        } else if (how == "named") {
            form().OpenFiles({file});
        } else {
            append();
            dialogs.answers = {file};
            form().commands().saveCollection->trigger();
        }
        form().Runs().WaitForRuns();

        QCOMPARE(boxes().requests.size(), 1);
        const MessageBoxRequest &box = boxes().requests[0];
        QCOMPARE(box.firstLine(), firstLine.contains("%1") ? firstLine.arg(m_dir->path()) : firstLine);
        const QString expected = sentence.isEmpty() ? box.firstLine() : box.firstLine() + "\n\n" + sentence;
        QCOMPARE(box.text, expected);
        if (details.isEmpty())
            QVERIFY2(box.details.isEmpty(), qPrintable(box.details));
        else
            QVERIFY2(box.details.contains(details), qPrintable(box.details));
        // The sentence is for people: no offsets or byte counts in it.
        QVERIFY2(!box.text.contains("offset") && !box.text.contains("bytes"), qPrintable(box.text));
        QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    }
};

PICTARO_GUI_TEST_MAIN(TestIconCommands)
#include "IconCommandsTest.moc"
