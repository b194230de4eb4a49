// The main window: layout, menus, start-up and shut-down, keys, help, the
// hint line, the about box, the settings file and the icon panels.

#include "support/TestMain.h"
#include "icons/qt/PictureImage.h"

#include "app/AboutBox.h"
#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "foldertree/FolderTree.h"
#include "filelist/FileListView.h"
#include "messages/MessageBoxes.h"
#include "platform/qt/HelpWindow.h"
#include "platform/gui/Cursor.h"
#include "platform/SettingsFile.h"
#include "platform/Volumes.h"
#include "support/FakeVolumes.h"
#include "support/IconFixtures.h"
#include "support/PanelMouse.h"
#include "support/TestFiles.h"
#include "support/WindowUnderTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// init hands this to PictaroApplication, and start-up puts it in the title bar. Until then the
// window is called "Icons", so a comparison with Title also tells whether start-up has run.
const QString Title = QStringLiteral("Pictaro 1.0");

// Where a control stands in the design: the three columns, which sit in the
// splitter, by their place in the window; every other control in its parent.
QRect designGeometry(const QWidget *control)
{
    // The columns' own geometry would count from the splitter, so their top left corner is mapped
    // to the window: LibraryColumn comes out at x = 193 + 240 = 433. The test goes by the end of
    // the object name, so a new control whose name ends in "Column" is measured this way too.
    const QString name = control->objectName();
    if (name.endsWith(QLatin1String("Column")))
        return QRect(control->mapTo(control->window(), QPoint()), control->size());
    return control->geometry();
}

// A plain 32 x 32 icon.
IconGraphic newIcon()
{
    // QImage leaves the pixels of a new picture uninitialised, so the fill has to cover it before
    // it becomes an icon.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    IconGraphic icon;
    icon.SetImage(IconImageOf(picture));
    return icon;
}

// A new icon at `panel`'s next cell, counted in its caption, as a run or a
// collection places it.
IconId place(MainWindow &form, PanelKind panel = PanelKind::Extracted)
{
    // Placing and counting are two calls. The caption checks, such as "Extracted : 12 Icons" after
    // twelve calls, rely on the second one following the first.
    const IconId id = form.workspace().Place(panel, newIcon());
    form.workspace().ShowCount(panel);
    return id;
}

QStringList captions(const QMenu *menu)
{
    // The texts keep their ampersands and a separator becomes "-", so one list comparison checks
    // wording, access keys, order and grouping together.
    QStringList result;
    for (const QAction *item : menu->actions())
        result << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return result;
}

} // namespace

// Every slot starts with a fresh folder, reset fakes and a window that is built but not yet
// started up. ShowStartedUp, directly or through activated(), runs the first activation. A restart
// is played by resetting m_form and building another window over the same folder: the old one has
// written its settings by the time it is destroyed, and the new one reads them back.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Declared before m_form, so it is destroyed after it: a window that saves its settings while
    // going away still finds the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Slots may destroy and replace the window, so a reference obtained from activated() or
    // *m_form must not be used after a reset.
    std::unique_ptr<MainWindow> m_form;

    // Only a path, no file is created there. What counts is its folder, where the settings file
    // and the help page are looked for.
    QString exePath() const { return m_dir->filePath(QStringLiteral("pictaro")); }
    // A settings file beside the executable is used when it is there; a first
    // run from outside the build folder writes into the configuration folder.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("pictaro.INI")); }
    // Matches the XDG_CONFIG_HOME that init sets to the "config" folder; the two have to change
    // together.
    QString configSettingsPath() const { return m_dir->filePath(QStringLiteral("config/pictaro/pictaro.INI")); }
    QString homePath() const { return m_dir->filePath(QStringLiteral("home")); }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }

    // A window after its first activation, with a settings file so that no
    // greeting gets in the way.
    MainWindow &activated()
    {
        // Both numbers stand for the desktop colour, so the panels start as they would without any
        // choice of the user. The file has to be there before ShowStartedUp, because the greeting
        // is decided during start-up and not in the constructor.
        writeSettings("[Options]\nBgc1=-2147483647\nBgc2=-2147483647\n");
        ShowStartedUp(*m_form);
        return *m_form;
    }

    void writeSettings(const QByteArray &text)
    {
        // Opening for writing empties a file that already exists, so the text given is the whole
        // content. The file is closed at the end of the function, before a window reads it.
        QFile file(settingsPath());
        // A failing QVERIFY leaves only this helper: the failure is recorded, but the calling slot
        // runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray readSettings(const QString &path)
    {
        QFile file(path);
        // A missing file and an empty one both give an empty array. Callers that need to know
        // whether a file exists ask QFile::exists instead.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // The fakes outlive a single slot, so their recorded requests and queued answers are
        // dropped first; the checks count requests from zero.
        FakeServices::current().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        // With XDG_CONFIG_HOME and HOME both inside the temporary folder, the settings and the
        // starting folder of the browser do not depend on the account that runs the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(homePath()));
        qputenv("HOME", QFile::encodeName(homePath()));
        // Paths and environment are set before the window is built, because the constructor
        // already reads the kept place from the settings.
        PictaroApplication::setExecutablePath(exePath());
        PictaroApplication::setTitle(Title);
        // The help file is application-wide and may be left over from an earlier slot. Cleared
        // here, it is set only by the slot itself or by start-up finding a page beside the
        // executable.
        PictaroApplication::setHelpFile(QString());
        m_form = std::make_unique<MainWindow>();
    }

    void cleanup()
    {
        // The window goes while its folder still exists, since destroying it can write the
        // settings. The folder itself stays until init replaces it.
        m_form.reset();
        // The screen cursor belongs to the whole application and would otherwise carry over into
        // the next slot.
        SetScreenCursor(ScreenCursorShape::Default);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // The numbers fit together: the columns end at 193 + 240 + 240 = 673, one pixel short of
        // the window's 674, and the column height of 450 plus the 31 of the hint bar makes 481.
        QTest::newRow("BrowserColumn") << "BrowserColumn" << QRect(0, 0, 193, 450);
        QTest::newRow("VolumeBox") << "VolumeBox" << QRect(6, 6, 180, 19);
        QTest::newRow("FolderBox") << "FolderBox" << QRect(6, 30, 180, 148);
        QTest::newRow("MaskBox") << "MaskBox" << QRect(6, 183, 180, 21);
        QTest::newRow("FileView") << "FileView" << QRect(6, 210, 180, 232);
        QTest::newRow("ViewPanel") << "ViewPanel" << QRect(52, 106, 88, 222);
        // This row and the next two are counted from the top left corner of ViewPanel, not from
        // the window.
        QTest::newRow("ViewImage") << "ViewImage" << QRect(12, 12, 32, 32);
        QTest::newRow("ViewSizeGroup") << "ViewSizeGroup" << QRect(9, 78, 70, 105);
        QTest::newRow("CloseViewButton") << "CloseViewButton" << QRect(9, 189, 70, 22);
        QTest::newRow("ExtractedColumn") << "ExtractedColumn" << QRect(193, 0, 240, 450);
        QTest::newRow("ExtractedView") << "ExtractedView" << QRect(6, 30, 229, 412);
        QTest::newRow("LibraryColumn") << "LibraryColumn" << QRect(433, 0, 240, 450);
        QTest::newRow("LibraryView") << "LibraryView" << QRect(6, 30, 229, 412);
        QTest::newRow("HintBar") << "HintBar" << QRect(0, 450, 674, 31);
        QTest::newRow("HintText") << "HintText" << QRect(6, 9, 568, 13);
        QTest::newRow("HelpButton") << "HelpButton" << QRect(585, 3, 25, 25);
        QTest::newRow("AboutButton") << "AboutButton" << QRect(615, 3, 25, 25);
        QTest::newRow("ExitButton") << "ExitButton" << QRect(645, 3, 25, 25);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // The search goes through all descendants by object name, so these names are part of what
        // the tests depend on. Renaming a control makes its row fail with the name in the message.
        auto *control = m_form->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(designGeometry(control), geometry);
    }

    void grownWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("treeHeight");
        QTest::addColumn<QRect>("fileList");
        QTest::addColumn<QRect>("extractedView");
        QTest::addColumn<QRect>("library");
        // In the large row, 820 more pixels of width give each panel 410, so 240 becomes 650. Its
        // view is then 639 wide and holds 15 columns, as a sixteenth would need 8 + 16 * 40 = 648.
        // The 500 more of height raise the sum of tree and list from 380 to 880, of which the tree
        // takes 880 * 148 / 380, rounded down to 342, and the list 538.
        QTest::addColumn<int>("columns");
        // The tree and the file list share the height in the proportion they
        // had; the icon panels share the width, a column for every 40 pixels.
        QTest::newRow("design") << QSize(674, 481) << 148 << QRect(6, 210, 180, 232) << QRect(6, 30, 229, 412)
                                << QRect(433, 0, 240, 450) << 5;
        QTest::newRow("a column wider") << QSize(794, 481) << 148 << QRect(6, 210, 180, 232)
                                        << QRect(6, 30, 289, 412) << QRect(493, 0, 300, 450) << 6;
        QTest::newRow("large") << QSize(1494, 981) << 342 << QRect(6, 404, 180, 538) << QRect(6, 30, 639, 912)
                               << QRect(843, 0, 650, 950) << 15;
    }

    // Resizes a started window with twelve icons and checks the controls first, then the grid
    // inside the panel, then the way back to the first size. The expected positions are computed
    // from the row's column count, so a new row needs no further numbers.
    void grownWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, treeHeight);
        QFETCH(QRect, fileList);
        QFETCH(QRect, extractedView);
        QFETCH(QRect, library);
        QFETCH(int, columns);
        MainWindow &form = activated();
        QList<IconId> icons;
        for (int i = 0; i < 12; ++i)
            icons << place(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The mouse comes to the panel over its background, and rests on
        // the seventh icon: the frame stands round it.
        PanelMouse::hover(form.controls().LibraryView, PanelMouse::backgroundPoint(form.controls().LibraryView));
        // The extracted panel is current from the start, so the detour over the library makes this
        // a real change of panel. After such a change the frame is up, and the next step can move
        // it to an icon.
        PanelMouse::hover(form.controls().ExtractedView, PanelMouse::backgroundPoint(form.controls().ExtractedView));
        PanelMouse::hover(form.controls().ExtractedView, icons[6]);
        QVERIFY(form.controls().ExtractedView->FrameShown());
        form.resize(size);
        // A shown window may take its new size only after events have been handled. This waits for
        // it, and the plain comparisons below depend on that wait.
        QTRY_COMPARE(form.size(), size);

        QCOMPARE(form.controls().FolderBox->height(), treeHeight);
        // The tree starts at y = 30 and 5 pixels lie between it and the mask box: 30 + 148 + 5 =
        // 183 at the first size, 30 + 342 + 5 = 377 in the large row.
        QCOMPARE(form.controls().MaskBox->y(), 35 + treeHeight);
        QCOMPARE(form.controls().FileView->geometry(), fileList);
        QCOMPARE(form.controls().ExtractedView->geometry(), extractedView);
        QCOMPARE(designGeometry(form.controls().LibraryColumn), library);
        // The view keeps fixed margins in its column: 6 left and 5 right make 11, 30 above and 8
        // below make 38.
        QCOMPARE(form.controls().LibraryView->size(), library.size() - QSize(11, 38));
        QCOMPARE(form.controls().HintBar->geometry(), QRect(0, size.height() - 31, size.width(), 31));
        QCOMPARE(form.controls().ExitButton->geometry(), QRect(size.width() - 29, 3, 25, 25));
        QCOMPARE(form.workspace().Panel(PanelKind::Extracted).Columns(), columns);
        QCOMPARE(form.workspace().Panel(PanelKind::Library).Columns(), columns);

        // Icons stand by their number in rows as wide as the panel; the
        // frame stays on the icon it framed, the caption keeps its count.
        const QPoint seventh(8 + 6 % columns * 40, 8 + 6 / columns * 40);
        // The seventh icon has index 6 and changes its cell with each width: (48, 48) with 5
        // columns, (8, 48) with 6 and (248, 8) with 15. CellOf is dereferenced directly, which is
        // right only for an icon the panel holds.
        QCOMPARE(*form.workspace().Panel(PanelKind::Extracted).CellOf(icons[6]), seventh);
        // 16 pixels in from the corner is the middle of a 32 pixel icon, well away from the gap
        // between cells.
        QCOMPARE(form.controls().ExtractedView->IconAt(seventh + QPoint(16, 16)), icons[6]);
        // The frame begins 3 pixels outside the icon on each axis, so the first cell at (8, 8) has
        // its frame at (5, 5).
        QCOMPARE(form.controls().ExtractedView->FramePos(), seventh - QPoint(3, 3));
        QCOMPARE(form.controls().ExtractedCaption->text(), QStringLiteral("Extracted : 12 Icons"));
        // Rounds up, so a partly filled row counts: twelve icons take 3 rows with 5 columns, 2
        // with 6 and 1 with 15. The range is then 128, 88 or 48.
        const int rows = (12 + columns - 1) / columns;
        QCOMPARE(form.controls().ExtractedView->VertRange(), rows * 40 + 8);

        // Back at the first size, the design's grid again.
        form.resize(674, 481);
        QTRY_COMPARE(form.workspace().Panel(PanelKind::Extracted).Columns(), 5);
        QCOMPARE(*form.workspace().Panel(PanelKind::Extracted).CellOf(icons[6]), QPoint(48, 48));
        QCOMPARE(form.controls().ExtractedView->FramePos(), QPoint(45, 45));
    }

    // Goes through four windows over one settings file. Place and size are back as soon as a
    // window is built, while the folder and the colours are checked only after ShowStartedUp,
    // because start-up reads them.
    void placeAndFolderAreKeptAcrossARestart()
    {
        const QString folder = m_dir->filePath(QStringLiteral("icons"));
        QVERIFY(QDir().mkpath(folder));
        // No folder kept yet: the browser starts at home.
        MainWindow &form = activated();
        // Home is the folder that init put into HOME.
        QCOMPARE(form.controls().FileView->Directory(), homePath());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setGeometry(QRect(60, 50, 700, 520));
        QTRY_COMPARE(form.geometry(), QRect(60, 50, 700, 520));
        form.controls().FileView->SetDirectory(folder);
        // Destroying the window is the end of the first run; place and folder are in the file from
        // here on.
        m_form.reset();

        m_form = std::make_unique<MainWindow>();
        QCOMPARE(m_form->geometry(), QRect(60, 50, 700, 520));
        QVERIFY(!m_form->isMaximized());
        ShowStartedUp(*m_form);
        QCOMPARE(m_form->controls().FileView->Directory(), folder);
        QCOMPARE(m_form->controls().ExtractedView->Color(), DesktopColor()); // the colours are still read

        // Maximised, it comes back maximised over the same normal place.
        m_form->showMaximized();
        QTRY_VERIFY(m_form->isMaximized());
        m_form.reset();
        m_form = std::make_unique<MainWindow>();
        QVERIFY(m_form->windowState() & Qt::WindowMaximized);
        // While maximised the window must save its normal rectangle and not the screen-filling
        // one, or there would be nothing to restore to.
        QCOMPARE(m_form->geometry(), QRect(60, 50, 700, 520));

        // A folder that is gone: home again. A size below the first one is
        // raised to it.
        QVERIFY(QDir(folder).removeRecursively());
        // The window has to be gone before the file is edited, because its own saving would
        // overwrite the values written below.
        m_form.reset();
        SettingsFile(settingsPath()).writeInteger(QStringLiteral("Window"), QStringLiteral("Width"), 300);
        SettingsFile(settingsPath()).writeString(QStringLiteral("Browser"), QStringLiteral("Folder"), folder);
        m_form = std::make_unique<MainWindow>();
        // Width and height are raised separately: 300 becomes 674, while the kept 520 is already
        // above the least height of 481 and stays.
        QCOMPARE(m_form->size(), QSize(674, 520));
        ShowStartedUp(*m_form);
        QCOMPARE(m_form->controls().FileView->Directory(), homePath());
    }

    void aPlaceKeptAtAnotherScaleIsFittedToTheScreen()
    {
        // Kept on a larger screen, or at a smaller scale: the window comes
        // back wholly on the screen, its title bar included.
        m_form.reset();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        SettingsFile settings(settingsPath());
        // Starts in the middle of the screen and is larger than the screen both ways, so the
        // window must be shrunk as well as moved. On a screen of 1920 x 1080 it would be 2120 x
        // 1180 at (960, 540).
        const QRect kept(screen.width() / 2, screen.height() / 2, screen.width() + 200, screen.height() + 100);
        const char *keys[] = {"Left", "Top", "Width", "Height"};
        const int values[] = {kept.left(), kept.top(), kept.width(), kept.height()};
        for (int i = 0; i < 4; ++i)
            settings.writeInteger(QStringLiteral("Window"), QString::fromLatin1(keys[i]), values[i]);
        m_form = std::make_unique<MainWindow>();
        QVERIFY(screen.contains(m_form->geometry()));
        // The geometry leaves out the title bar, so the top has to lie strictly below the screen's
        // edge to leave room for it.
        QVERIFY(m_form->geometry().top() > screen.top());
        QVERIFY(m_form->width() >= 674);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The frame's real size is known only once the window system has shown the window, hence
        // the second check here and the wait.
        QTRY_VERIFY(screen.contains(m_form->frameGeometry()));
    }

    void theBrowserColumnWidensAndKeepsItsWidth()
    {
        MainWindow &form = activated();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(1000, 600);
        QTRY_COMPARE(form.width(), 1000);
        // The line between the browser and the panels is dragged to the right.
        QSplitterHandle *line = form.controls().ColumnSplitter->handle(1);
        // A splitter's handle 0 is always hidden; handle 1 is the line in front of the second
        // column.
        QVERIFY(line);
        const QPoint grip = line->rect().center();
        QTest::mousePress(line, Qt::LeftButton, {}, grip);
        QTest::mouseMove(line, grip + QPoint(100, 0));
        QTest::mouseRelease(line, Qt::LeftButton, {}, grip + QPoint(100, 0));
        // The drag should give about 193 + 100 = 293. The range from 281 to 296 allows for a few
        // pixels of difference, and the checks below start from the width really reached.
        QTRY_VERIFY(form.controls().BrowserColumn->width() > 280);
        const int widened = form.controls().BrowserColumn->width();
        QVERIFY(widened <= 296);
        // The same margin as at the first size, where a column of 193 holds controls of 180.
        QCOMPARE(form.controls().FileView->width(), widened - 13);
        QCOMPARE(form.controls().FolderBox->width(), widened - 13);
        QCOMPARE(form.controls().ExtractedColumn->mapTo(&form, QPoint()).x(), widened);
        // The panels take the rest, less the window's last pixel column, as
        // at the first size.
        QCOMPARE(form.controls().ExtractedColumn->width() + form.controls().LibraryColumn->width(), 1000 - widened - 1);
        // The panels keep room for two icons a row: the line stops there.
        QTest::mousePress(line, Qt::LeftButton, {}, grip);
        // Positions count from the handle, which has moved along with the line, so the old grip
        // point still hits it. 900 pixels further would be far outside the window; the line has to
        // stop by itself.
        QTest::mouseMove(line, grip + QPoint(900, 0));
        QTest::mouseRelease(line, Qt::LeftButton, {}, grip + QPoint(900, 0));
        // 1000 - 1 - 760 leaves 239 pixels for both panels, just under 120 each. A view is 11
        // narrower than its column, so two icons, needing 8 + 2 * 40 = 88, fit, and three, needing
        // 128, do not.
        QTRY_COMPARE(form.controls().BrowserColumn->width(), 760);
        // A narrow panel shows as many columns as fit beside its scroll bar,
        // not the five of the first size under it.
        QCOMPARE(form.workspace().Panel(PanelKind::Extracted).Columns(), 2);
        QCOMPARE(form.workspace().Panel(PanelKind::Library).Columns(), 2);

        // The width is kept for the next start.
        m_form.reset();
        m_form = std::make_unique<MainWindow>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The limit of 760 belongs to a window 1000 wide, so the kept width is compared at that
        // same size.
        m_form->resize(1000, 600);
        QTRY_COMPARE(m_form->controls().BrowserColumn->width(), 760);
    }

    // Looks at the window as the constructor leaves it, with no start-up run: the caption is still
    // "Icons" and the panel captions carry no count.
    void windowStartsAtTheDesignSizeAndGrows()
    {
        QCOMPARE(m_form->size(), QSize(674, 481));
        QCOMPARE(m_form->minimumSize(), QSize(674, 481));
        QVERIFY(m_form->maximumWidth() > 674 && m_form->maximumHeight() > 481);
        QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Icons"));
        QCOMPARE(m_form->workspace().Panel(PanelKind::Extracted).Columns(), 5);
        QCOMPARE(m_form->workspace().Panel(PanelKind::Library).Columns(), 5);
        QVERIFY(m_form->controls().ViewPanel->isHidden());
        QVERIFY(!m_form->controls().ExtractedView->FrameShown() && !m_form->controls().LibraryView->FrameShown());
        QCOMPARE(m_form->controls().ExtractedView->FramePos(), QPoint(5, 5));
        QCOMPARE(m_form->controls().ExtractedCaption->text(), QStringLiteral("Extracted :"));
        QCOMPARE(m_form->controls().LibraryCaption->text(), QStringLiteral("Library :"));
        QCOMPARE(m_form->controls().HintText->text(), QStringLiteral("Use right mouse button to reach program functions !"));
        QCOMPARE(m_form->controls().MaskBox->currentText(), QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl"));
        QCOMPARE(m_form->controls().MaskBox->count(), 2);
        QCOMPARE(m_form->controls().ExitButton->toolTip(), QStringLiteral("Exit program"));
    }

    // Compares both context menus whole, so a command added, moved or renamed has to be entered
    // here as well.
    void contextMenus()
    {
        QCOMPARE(captions(m_form->controls().FileMenu),
                 QStringList({"&New collection", "&Add icons", "-", "&Select all", "&Unselect all",
                              "&Refresh", "-", "&Help ...", "&Exit"}));
        QCOMPARE(captions(m_form->controls().IconMenu),
                 QStringList({"&View ...", "&Remove Icon", "&Move Icon to library", "&Copy Icon to clipboard",
                              "Save Icon as *.&ICO ...", "Save Icon as *.&BMP ...", "&Undo", "Re&do", "-", "&Open collection ...",
                              "&Add collection ...", "&Save collection ...", "Clear co&llection", "-",
                              "Backgro&und color ...", "S&et default background", "&Help ..."}));
        // The doubled ampersand is how the tip is stored; hintLineFollowsTheHint checks that the
        // hint line shows a single one.
        QCOMPARE(m_form->commands().moveToLibrary->statusTip(), QStringLiteral("Move Icon to icon library - use also Drag && Drop"));
        QCOMPARE(m_form->commands().addIcons->statusTip(), QStringLiteral("Extract icons and add them to the current collection"));
    }

    void firstActivationRunsOnce()
    {
        // No settings file: the first activation greets, binds the panels and
        // sets the caption; a later activation does none of it again.
        ShowStartedUp(*m_form);
        QCOMPARE(boxes().requests.size(), 1);
        const MessageBoxRequest greeting = boxes().requests[0];
        QCOMPARE(greeting.caption, Title);
        QCOMPARE(greeting.icon, QMessageBox::Information);
        QCOMPARE(greeting.buttons, QMessageBox::Ok);
        QCOMPARE(greeting.text, QStringLiteral("Welcome to the Pictaro - this is your first program start !"
                                               "\n\r\n\rPlease use the right mouse button to activate the menus.\n\r"));
        QCOMPARE(m_form->windowTitle(), Title);
        QCOMPARE(m_form->controls().ExtractedView, m_form->controls().ExtractedView);
        QCOMPARE(m_form->controls().LibraryCaption, m_form->controls().LibraryCaption);
        QCOMPARE(m_form->workspace().CurrentPanel(), PanelKind::Extracted);

        // This icon is placed between the two activations as a witness: still being there at the
        // end shows that the second one did not set up the panels anew.
        place(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->activateWindow();
        QApplication::sendEvent(m_form.get(), new QEvent(QEvent::WindowActivate));
        // Still the one greeting from the first activation.
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(m_form->workspace().Panel(PanelKind::Extracted).IconCount(), 1);
    }

    void realActivationStartsUp()
    {
        // An empty section is enough: the greeting depends on a settings file being there, not on
        // its values.
        writeSettings("[Options]\n");
        m_form->show();
        m_form->activateWindow();
        // Nothing calls ShowStartedUp here. The window system activates the window in its own
        // time, so the caption is waited for, and its change to Title shows that start-up has run.
        QTRY_COMPARE(m_form->windowTitle(), Title);
        QCOMPARE(boxes().requests.size(), 0);
    }

    void f1ShowsHelpAndIsSwallowed()
    {
        MainWindow &form = activated();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.controls().MaskBox->setFocus();
        // The mask box can be edited, so the focus may rest on the box or on the line edit inside
        // it. The keys below therefore go to whatever widget has the focus.
        QVERIFY(form.controls().MaskBox->hasFocus() || QApplication::focusWidget() == static_cast<QWidget *>(form.controls().MaskBox->lineEdit()));

        // Without a help file F1 does nothing, but no control sees the key.
        QSignalSpy edits(form.controls().MaskBox, &QComboBox::editTextChanged);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(FakeServices::current().help.requests.size(), 0);

        // Set after start-up, so F1 has to look up the help file at each key press and not
        // remember the empty one.
        PictaroApplication::setHelpFile(m_dir->filePath(QStringLiteral("pictaro.html")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(FakeServices::current().help.requests.size(), 1);
        QCOMPARE(FakeServices::current().help.requests[0].context, 0);
        QCOMPARE(edits.count(), 0);
    }

    void helpFileBesideTheExecutableIsFound()
    {
        // An empty page is enough, as only its presence beside the executable counts. It must
        // exist before activated(), because start-up does the looking.
        QFile page(m_dir->filePath(QStringLiteral("pictaro.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        MainWindow &form = activated();
        QCOMPARE(PictaroApplication::helpFile(), page.fileName());
        form.controls().HelpButton->click();
        QCOMPARE(FakeServices::current().help.requests.size(), 1);
        QCOMPARE(FakeServices::current().help.requests[0].file, page.fileName());
    }

    void hintLineFollowsTheHint()
    {
        MainWindow &form = activated();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The events are sent by hand, which gives the same hint as a resting mouse without
        // depending on where the pointer is.
        QStatusTipEvent over(form.controls().ExitButton->statusTip());
        QApplication::sendEvent(form.controls().ExitButton, &over);
        QCOMPARE(form.controls().HintText->text(), QStringLiteral("Exit program"));

        QStatusTipEvent menuHint(form.commands().moveToLibrary->statusTip());
        QApplication::sendEvent(form.controls().IconMenu, &menuHint);
        QCOMPARE(form.controls().HintText->text(), QStringLiteral("Move Icon to icon library - use also Drag & Drop"));

        // A hint longer than the line ends at a whole word, all of it in
        // the line's tooltip.
        const QString words = QStringLiteral("Eine andere Symbolsammlung öffnen und ihre Symbole ");
        const QString longHint = words.repeated(4) + QStringLiteral("hinzufügen");
        QStatusTipEvent tooLong(longHint);
        QApplication::sendEvent(form.controls().ExitButton, &tooLong);
        const QString shown = form.controls().HintText->text();
        // 0x2026 is the ellipsis, a single character, so removing one character below gives back
        // the plain words.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The space proves the cut fell between words: "Eine andere" plus a space is a beginning
        // of the hint, while a cut at "Eine and" plus a space is not.
        QVERIFY(longHint.startsWith(shown.chopped(1) + QLatin1Char(' ')));
        QVERIFY(form.controls().HintText->fontMetrics().horizontalAdvance(shown) <= form.controls().HintText->width());
        QCOMPARE(form.controls().HintText->toolTip(), longHint);

        // An empty tip is what a control sends when the mouse leaves it. The braces matter: with
        // round brackets this line would declare a function.
        QStatusTipEvent off{QString()};
        QApplication::sendEvent(form.controls().ExitButton, &off);
        QCOMPARE(form.controls().HintText->text(), QString());
        QCOMPARE(form.controls().HintText->toolTip(), QString());
    }

    void exitClosesAndSavesSettings()
    {
        MainWindow &form = activated();
        form.show();
        // Red chosen for the extracted panel in the colour dialog.
        PanelMouse::clickBackground(form.controls().ExtractedView);
        // The fake dialog answers at once from this queue, so the answer has to be in place before
        // the command is triggered. The click before it has made the extracted panel the current
        // one, which is the panel the colour goes to.
        FakeServices::current().colorDialog.answers = {QColor(Qt::red)};
        form.commands().backgroundColor->trigger();
        QCOMPARE(form.controls().ExtractedView->Color(), QColor(Qt::red));
        form.commands().exit->trigger();
        QVERIFY(!form.isVisible());
        m_form.reset();
        const SettingsFile settings(settingsPath());
        // Red is kept in the lowest byte, so pure red is 255 and not 0xFF0000.
        QCOMPARE(settings.readInteger("Options", "Bgc1", 0), 0x0000FF);
        QCOMPARE(settings.readInteger("Options", "Bgc2", 0), DesktopColorNumber);
    }

    // No settings file lies beside the executable, so the new one goes into the configuration
    // folder. It holds both colours although nobody chose any.
    void firstExitWritesDefaultColours()
    {
        ShowStartedUp(*m_form);
        m_form.reset();
        const QByteArray text = readSettings(configSettingsPath());
        QVERIFY2(text.contains("[Options]"), text.constData());
        QVERIFY(text.contains("Bgc1=-2147483647"));
        QVERIFY(text.contains("Bgc2=-2147483647"));
    }

    void settingsValueForms_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QColor>("bgc1");
        QTest::addColumn<QColor>("bgc2");
        const QColor red(Qt::red), green(Qt::green), desktop = DesktopColor();
        // 0x and $ both introduce a hexadecimal number.
        QTest::newRow("hex and dollar") << QByteArray("[Options]\nBgc1=0xFF\nBgc2=$00FF00\n") << red << green;
        // Section and key names are matched without regard to case, and the missing Bgc2 falls
        // back to the desktop colour.
        QTest::newRow("upper X") << QByteArray("[options]\nbgc1=0XFF\n") << red << desktop;
        QTest::newRow("empty section") << QByteArray("[Options]\n") << desktop << desktop;
        // A word that is no number and an empty value fall back in the same way, each key for
        // itself.
        QTest::newRow("unreadable") << QByteArray("[Options]\nBgc1=red\nBgc2=\n") << desktop << desktop;
        QTest::newRow("signed decimal") << QByteArray("[Options]\nBgc1=255\nBgc2=-2147483647\n") << red
                                        << desktop;
    }

    void settingsValueForms()
    {
        QFETCH(QByteArray, file);
        QFETCH(QColor, bgc1);
        QFETCH(QColor, bgc2);
        writeSettings(file);
        ShowStartedUp(*m_form);
        // Even a file whose values cannot be read counts as a settings file, so no greeting
        // appears.
        QCOMPARE(boxes().requests.size(), 0);
        QCOMPARE(m_form->controls().ExtractedView->Color(), bgc1);
        QCOMPARE(m_form->controls().LibraryView->Color(), bgc2);
        // What the user sees: each panel filled with its own colour.
        for (const auto &[view, colour] : {std::pair{m_form->controls().ExtractedView, bgc1}, std::pair{m_form->controls().LibraryView, bgc2}}) {
            // The panels hold no icons here, so the middle pixel of the viewport shows the
            // background and nothing else.
            const QImage drawn = view->viewport()->grab().toImage();
            QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), colour);
        }
    }

    // The file is compared byte for byte. Comments, foreign sections, unknown keys and their order
    // must survive; missing keys are added at the end of their own section, and missing sections
    // at the end of the file.
    void otherSettingsAreKept()
    {
        writeSettings("; mine\n[Other]\nKey=1\n[Options]\nBgc1=255\nExtra=x\n");
        ShowStartedUp(*m_form);
        // Taken before the window is destroyed, because its position is left to the window system
        // and cannot be written down as a number.
        const QRect place = m_form->geometry();
        m_form.reset();
        const QByteArray window = QStringLiteral("[Window]\nLeft=%1\nTop=%2\nWidth=674\nHeight=481\nMaximized=0\n"
                                                 "BrowserWidth=193\n")
                                      .arg(place.left())
                                      .arg(place.top())
                                      .toUtf8();
        QCOMPARE(readSettings(settingsPath()), QByteArray("; mine\n[Other]\nKey=1\n[Options]\nBgc1=255\nExtra=x\n"
                                                          "Bgc2=-2147483647\nIconSize=32\n\n")
                                                   + window + "\n[Browser]\nFolder=" + QFile::encodeName(homePath())
                                                   + "\n");
    }

    void nothingIsWrittenFromACdRom()
    {
        FakeVolumes volumes;
        // The root is the temporary folder itself, so the executable and both possible settings
        // paths lie on this volume.
        volumes.addRoot(m_dir->path(), 5);
        Volumes::setService(&volumes);
        ShowStartedUp(*m_form);
        QCOMPARE(boxes().requests.size(), 1); // greeted, as at every start from a CD-ROM
        // The window goes while the fake volumes are still in place, because saving takes place as
        // it is destroyed and has to see the CD-ROM. The service is put back afterwards, before
        // `volumes` goes out of scope.
        m_form.reset();
        Volumes::setService(nullptr);
        QVERIFY(!QFile::exists(settingsPath()));
        QVERIFY(!QFile::exists(configSettingsPath()));
    }

    void unwritableSettingsAreReportedAndIconsStillFreed()
    {
        // A folder where the settings file should be: no file can replace it,
        // whoever runs the test.
        QVERIFY(QDir().mkpath(configSettingsPath()));
        MainWindow &form = *m_form;
        ShowStartedUp(form);
        // An icon is placed so that the window still has something to release when saving has
        // failed.
        place(form);
        m_form.reset();
        QCOMPARE(boxes().requests.size(), 2); // the greeting, then the failure
        QCOMPARE(boxes().requests[1].firstLine(), QStringLiteral("Unable to write to %1").arg(configSettingsPath()));
        QVERIFY(boxes().requests[1].text.contains(QStringLiteral("were not kept")));
        QCOMPARE(boxes().requests[1].icon, QMessageBox::Critical);
        QCOMPARE(boxes().requests[1].caption, Title);
    }

    void aboutBox()
    {
        MainWindow &form = activated();
        // The path is long so that the link has to be broken into several lines; the page itself
        // is never created.
        const QString page = m_dir->filePath(QStringLiteral("a folder with a long name/pictaro.html"));
        PictaroApplication::setHelpFile(page);
        AboutBox box(&form);
        QCOMPARE(box.windowTitle(), QStringLiteral("About ..."));
        // The design's size, taller by the lines the whole link takes.
        QCOMPARE(box.width(), 296);
        QVERIFY(box.height() > 152);
        QCOMPARE(box.Title->text(), Title);
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        // Only a close button in the title bar.
        QVERIFY(box.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The link names the whole help page, each line within the box.
        QCOMPARE(box.HelpPageLink->toolTip(), page);
        // The breaks may add nothing but line ends: with those removed, the exact path must come
        // back.
        QCOMPARE(box.HelpPageLink->text().remove(QLatin1Char('\n')), page);
        for (const QString &line : box.HelpPageLink->text().split(QLatin1Char('\n')))
            QVERIFY(box.HelpPageLink->fontMetrics().horizontalAdvance(line) <= box.HelpPageLink->width());
        QVERIFY(box.HelpPageLink->geometry().bottom() < box.Frame->height());
        QCOMPARE(box.HelpLinkPicture->toolTip(), QStringLiteral("The help page: %1").arg(page));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        // The picture and the link each open the page, which makes the two requests counted below.
        // The label, the arrow key and F5 neither open anything nor close the box.
        QTest::mouseClick(box.HelpLinkPicture, Qt::LeftButton);
        QTest::mouseClick(box.HelpPageLink, Qt::LeftButton);
        QTest::mouseClick(box.HelpPageLabel, Qt::LeftButton);
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_F5);
        QVERIFY(box.isVisible());
        QCOMPARE(FakeServices::current().help.requests.size(), 2);
        QCOMPARE(FakeServices::current().help.requests[0].file, page);

        QTest::mouseClick(box.Comments, Qt::LeftButton);
        QVERIFY(!box.isVisible());

        // Without a help page the box says so instead of opening nothing.
        PictaroApplication::setHelpFile(QString());
        AboutBox bare(&form);
        QCOMPARE(bare.HelpPageLink->text(), QStringLiteral("not installed"));
        bare.OpenHelpPage(bare.HelpLinkPicture);
        // Still the two requests from the first box: the missing page led to a message and not to
        // a call of the help service.
        QCOMPARE(FakeServices::current().help.requests.size(), 2);
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].text, QStringLiteral("No help page is installed."));
    }

    void helpOpensInItsOwnWindowWithoutABrowser()
    {
        // The real help service over a desktop that starts no program.
        QFile page(m_dir->filePath(QStringLiteral("pictaro.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Pictaro help</title></head><body><p>Every command.</p>"
                   "<p><a href=\"https://example.org/more\">More</a></p></body></html>");
        page.close();
        MainWindow &form = activated();
        QCOMPARE(PictaroApplication::helpFile(), page.fileName());
        FakeDesktop &desktop = FakeServices::current().desktop;
        // The fake desktop still records what it is asked to open but reports failure, which sends
        // the real service on to its own window.
        desktop.opens = false;
        // Null brings the real service back for the next click only. The fake is set again
        // straight after, so later slots do not reach the real one.
        Services::setHelp(nullptr);
        form.controls().HelpButton->click();
        Services::setHelp(&FakeServices::current().help);

        QCOMPARE(desktop.requests, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
        // The help window deletes itself once closed, and the QPointer turns null then, which is
        // what the wait further down looks for.
        QPointer<HelpWindow> help = HelpWindow::Current();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Pictaro help"));
        QVERIFY(help->toPlainText().contains(QStringLiteral("Every command.")));

        // A link out of the page goes to the desktop; when it cannot open
        // it, the user is told.
        emit help->anchorClicked(QUrl(QStringLiteral("https://example.org/more")));
        QCOMPARE(desktop.requests.last(), QUrl(QStringLiteral("https://example.org/more")));
        QCOMPARE(boxes().requests.size(), 1);
        QVERIFY(boxes().requests[0].text.startsWith(QStringLiteral("Cannot open https://example.org/more")));

        // With a browser, the page goes there and the window is not needed.
        help->close();
        // The deletion may come only after events have been handled, so it is waited for before
        // the second click.
        QTRY_VERIFY(!help);
        desktop.opens = true;
        Services::setHelp(nullptr);
        form.controls().HelpButton->click();
        Services::setHelp(&FakeServices::current().help);
        // The page, the link and the page again make three requests.
        QCOMPARE(desktop.requests.size(), 3);
        QVERIFY(!HelpWindow::Current());
    }

    void shiftF1OpensTheAboutBox()
    {
        MainWindow &form = activated();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.controls().MaskBox->setFocus();
        bool shown = false;
        // The about box is modal, so the key press below does not return until the box is closed.
        // The timer is set up first and fires inside the box's own event loop, where it notes the
        // box and closes it; set up later, it would never get its turn.
        QTimer::singleShot(0, [&] {
            // With no modal widget up, the cast gives null and `shown` stays false, so the slot
            // fails and does not crash.
            auto *box = qobject_cast<AboutBox *>(QApplication::activeModalWidget());
            shown = box != nullptr;
            if (box)
                box->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(shown);
        QVERIFY(FakeServices::current().help.requests.isEmpty());
    }

    void aboutBoxClosesOnCharacterKeys_data()
    {
        // These keys count as characters and close the box, unlike the arrow key and F5 in
        // aboutBox.
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("letter") << int(Qt::Key_A);
    }

    void aboutBoxClosesOnCharacterKeys()
    {
        QFETCH(int, key);
        AboutBox box(m_form.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key(key), Qt::NoModifier);
        QVERIFY(!box.isVisible());
    }

    void iconsFillTheGridFiveToARow()
    {
        MainWindow &form = activated();
        QList<IconId> icons;
        for (int i = 0; i < 11; ++i)
            icons << place(form);
        // The model is held by reference. Cells follow from the order of placing: index 4 is the
        // last of the first row at 8 + 4 * 40 = 168, index 5 begins the second row, and index 10
        // the third at y = 88.
        const PanelModel &panel = form.workspace().Panel(PanelKind::Extracted);
        QCOMPARE(*panel.CellOf(icons[0]), QPoint(8, 8));
        QCOMPARE(*panel.CellOf(icons[4]), QPoint(168, 8));
        QCOMPARE(*panel.CellOf(icons[5]), QPoint(8, 48));
        QCOMPARE(*panel.CellOf(icons[10]), QPoint(8, 88));
        QCOMPARE(form.controls().ExtractedView->IconRect(icons[0]), QRect(8, 8, 32, 32));
        // The seventh icon covers 48 to 79 on both axes, so (50, 50) lies in it, while x = 44
        // falls between the end of one cell at 39 and the start of the next.
        QCOMPARE(form.controls().ExtractedView->IconAt(QPoint(50, 50)), icons[6]);
        QCOMPARE(form.controls().ExtractedView->IconAt(QPoint(44, 50)), NoIcon); // the gap between two cells
        QCOMPARE(form.controls().ExtractedCaption->text(), QStringLiteral("Extracted : 11 Icons"));
        QCOMPARE(form.controls().ExtractedView->VertRange(), 128);
        // Icons() lists the icons in the order they were placed.
        QCOMPARE(std::vector<IconId>(icons.begin(), icons.end()), panel.Icons());
    }

    void clearingFreesOnlyTheCurrentPanelsIcons()
    {
        MainWindow &form = activated();
        form.show();
        // The collection icons.ics opened in the library, which the caption
        // names, and changed since.
        const QString collection = m_dir->filePath(QStringLiteral("icons.ics"));
        QVERIFY(fixtures::WriteFile(collection, fixtures::CollectionFile({fixtures::SolidRecord(qRgb(9, 9, 9))})));
        PanelMouse::clickBackground(form.controls().LibraryView);
        // The answer is queued before the command opens the fake dialog. The click on the
        // library's background made that panel current, so the collection is loaded there.
        FakeServices::current().fileDialog.answers = {collection};
        form.commands().openCollection->trigger();
        // The collection is loaded in a run that goes on after the command returns; the caption
        // and the icons can be checked only when it has ended.
        form.Runs().WaitForRuns();
        QCOMPARE(form.windowTitle(), Title + QStringLiteral(" - icons.ics"));
        QCOMPARE(form.workspace().Panel(PanelKind::Library).IconCount(), 1);
        const IconId kept = form.workspace().Panel(PanelKind::Library).Icons().front();
        // This icon is the change since loading, which makes the last clearing ask.
        place(form, PanelKind::Library);

        // On the extracted panel, one icon removed (its cell kept, hidden)
        // and the mouse resting on the other: the frame stands round it.
        const IconId hidden = place(form);
        const IconId second = place(form);
        PanelMouse::click(form, hidden);
        form.commands().removeIcon->trigger();
        QVERIFY(form.workspace().Panel(PanelKind::Extracted).IsHidden(hidden));
        PanelMouse::hover(form.controls().ExtractedView, second);
        QVERIFY(form.controls().ExtractedView->FrameShown());
        // The frame round the second cell, at 48 - 3 = 45: the removed icon keeps its cell, so the
        // second one has not moved up.
        QCOMPARE(form.controls().ExtractedView->FramePos(), QPoint(45, 5));
        form.commands().clearCollection->trigger();
        QVERIFY(!form.workspace().Panel(PanelKind::Extracted).Holds(hidden));
        // Size also counts hidden icons, so zero means that the removed one is gone as well and
        // can no longer be brought back.
        QCOMPARE(form.workspace().Panel(PanelKind::Extracted).Size(), std::size_t(0));
        QVERIFY(form.workspace().Panel(PanelKind::Library).Holds(kept));
        QCOMPARE(form.controls().ExtractedCaption->text(), QStringLiteral("Extracted :"));
        QCOMPARE(form.windowTitle(), Title + QStringLiteral(" - icons.ics"));
        QVERIFY(!form.controls().ExtractedView->FrameShown());
        QCOMPARE(form.controls().ExtractedView->FramePos(), QPoint(5, 5));
        QVERIFY(!form.workspace().Panel(PanelKind::Extracted).HasIcons());

        const IconId next = place(form);
        // The grid starts again at the first cell, with no gap left by the icons cleared before.
        QCOMPARE(*form.workspace().Panel(PanelKind::Extracted).CellOf(next), QPoint(8, 8));
        QCOMPARE(form.workspace().Panel(PanelKind::Extracted).IconCount(), 1);

        // The library changed since it was saved: clearing it asks first.
        PanelMouse::clickBackground(form.controls().LibraryView);
        // Queued before the command, as the question is asked and answered inside trigger(). With
        // Discard the clearing goes ahead without saving.
        boxes().answers = {QMessageBox::Discard};
        form.commands().clearCollection->trigger();
        QCOMPARE(form.controls().LibraryCaption->text(), QStringLiteral("Library :"));
        QCOMPARE(form.windowTitle(), Title);
        // An empty panel has no range at all, not the 8 pixels of margin that the row formula
        // would give.
        QCOMPARE(form.controls().LibraryView->VertRange(), 0);
    }

    void mouseMovesSwitchTheCurrentPanelAndFrame()
    {
        MainWindow &form = activated();
        IconPanelView *extracted = form.controls().ExtractedView, *library = form.controls().LibraryView;
        // The library gets an icon first, since a panel that holds nothing shows no frame.
        const IconId libraryIcon = place(form, PanelKind::Library);
        PanelMouse::hover(library, PanelMouse::backgroundPoint(library));
        QCOMPARE(form.workspace().CurrentPanel(), PanelKind::Library);
        QVERIFY(library->FrameShown());

        // Back to the extracted panel, which holds nothing: its frame stays
        // hidden and the library's frame stays as it was.
        PanelMouse::hover(extracted, PanelMouse::backgroundPoint(extracted));
        QCOMPARE(form.workspace().CurrentPanel(), PanelKind::Extracted);
        QVERIFY(!extracted->FrameShown());
        QVERIFY(library->FrameShown());

        // Hovering an icon of the panel that is not current moves no frame.
        PanelMouse::hover(library, libraryIcon);
        QCOMPARE(library->FramePos(), QPoint(5, 5));

        place(form);
        const IconId second = place(form);
        PanelMouse::hover(library, PanelMouse::backgroundPoint(library));
        PanelMouse::hover(extracted, PanelMouse::backgroundPoint(extracted));
        // The same two moves as before, but now the extracted panel holds icons, so its frame
        // appears.
        QVERIFY(extracted->FrameShown());
        PanelMouse::hover(extracted, second);
        QCOMPARE(extracted->FramePos(), QPoint(45, 5));

        // The same through real mouse moves over the view: over an icon the
        // frame follows, over the background the panel becomes current.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The point lies far below the only row of icons, so it is background and changes the
        // current panel.
        QTest::mouseMove(form.controls().LibraryView->viewport(), QPoint(150, 300));
        QTRY_COMPARE(form.workspace().CurrentPanel(), PanelKind::Library);
        QTest::mouseMove(form.controls().ExtractedView->viewport(), QPoint(150, 300));
        QTRY_COMPARE(form.workspace().CurrentPanel(), PanelKind::Extracted);
        // The first icon covers 8 to 39 and the second 48 to 79, so x = 10 and x = 50 pick one
        // each, and the frame stands 3 pixels before them.
        QTest::mouseMove(form.controls().ExtractedView->viewport(), QPoint(10, 10));
        QTRY_COMPARE(form.controls().ExtractedView->FramePos(), QPoint(5, 5));
        QTest::mouseMove(form.controls().ExtractedView->viewport(), QPoint(50, 10));
        QTRY_COMPARE(form.controls().ExtractedView->FramePos(), QPoint(45, 5));
    }

    void scrollRangeGrowsWithRows()
    {
        MainWindow &form = activated();
        for (int i = 0; i < 50; ++i)
            place(form);
        // Fifty icons fill ten rows exactly, 10 * 40 + 8 = 408. The next one opens an eleventh row
        // and adds 40, so both sides of the step are checked.
        QCOMPARE(form.controls().ExtractedView->VertRange(), 408);
        place(form);
        QCOMPARE(form.controls().ExtractedView->VertRange(), 448);
        QCOMPARE(form.controls().ExtractedCaption->text(), QStringLiteral("Extracted : 51 Icons"));
    }
};

// Q_OBJECT is used in this source file itself, so the include below has to stay: without it the
// class's meta-object would be missing at link time.
PICTARO_GUI_TEST_MAIN(TestMainWindow)
#include "MainWindowTest.moc"
