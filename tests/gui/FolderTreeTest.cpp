// The directory tree and the drive box over volumes made of temporary folders:
// the volumes and their first level, lazy reading, order and letter case of
// folders, names that are not UTF-8, the announcements and their counts,
// clicks of either button, collapsing around the selection, sideways
// scrolling, and the drive box.

#include "foldertree/FolderTree.h"
#include "foldertree/VolumeComboBox.h"
#include "platform/gui/Cursor.h"
#include "platform/FileNames.h"
#include "support/FakeVolumes.h"
#include "support/TestMain.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(LetterCase)

class FolderTreeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void volumesStandInOrderWithTheirFirstLevelRead();
    void startNode_data();
    void startNode();
    void driveChangeAnnouncesTheRootTwice();
    void driveBoxPickMovesTheTreeOnce();
    void folderOnAnotherVolumeMovesTheDriveBoxOnly();
    void foldersStandInByteOrderInTheirCase_data();
    void foldersStandInByteOrderInTheirCase();
    void charCaseChangeBuildsTheTreeAgain();
    void expansionReadsOneLevelAheadAndKeepsWhatIsListed();
    void secondClickAnnouncesAgain();
    void onlyALeftClickSelects();
    void collapsingAroundTheSelectionSelectsTheCollapsedNode();
    void foldersThatAreNotUtf8KeepTheirBytes();
    void longNamesScrollSideways();
    void otherVolumesAreReadWhenSelectedWithData();
    void driveBoxListsVolumesAndSignalsChanges();
    void handlerErrorsReachTheHook();

private:
    // A tree whose events are written to m_log as "drv <volume>",
    // "dir <path>" and "change <path>", paths relative to the volumes' folder.
    // `setup` runs before the tree is first shown, which builds it.
    FolderTree &showTree(const std::function<void(FolderTree &)> &setup = {});
    QString rel(const QString &path) const;
    QString at(const QString &relPath) const { return m_volumes->basePath() + '/' + relPath; }
    // The node at `relPath` ("c", "c/Windows/System"), found by real names.
    QTreeWidgetItem *node(const QString &relPath) const;
    static QStringList childTexts(const QTreeWidgetItem *node);
    void click(QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton);

    std::unique_ptr<FakeVolumes> m_volumes;
    std::unique_ptr<FolderTree> m_tree;
    std::unique_ptr<VolumeComboBox> m_driveBox;
    std::unique_ptr<QLabel> m_label;
    QStringList m_log;
    QString m_savedCurrent;
};

void FolderTreeTest::init()
{
    FakeServices::current().reset();
    PictaroApplication::setExceptionHandler(nullptr);
    m_log.clear();
    m_savedCurrent = QDir::currentPath();

    // A drive without a medium, two fixed disks, a CD-ROM, and a volume of an
    // unknown kind that never becomes a node.
    m_volumes = std::make_unique<FakeVolumes>();
    m_volumes->add(QStringLiteral("a"), VolumeKind::Removable, false);
    m_volumes->add(QStringLiteral("b"), VolumeKind::Unknown);
    m_volumes->add(QStringLiteral("c"), VolumeKind::Fixed);
    m_volumes->add(QStringLiteral("d"), VolumeKind::Fixed);
    m_volumes->add(QStringLiteral("e"), VolumeKind::CdRom);
    for (const char *folder : {"a/Docs", "b/Hidden", "c/Windows/System", "c/Work", "d/Data",
                               "e/Setup/Bin"})
        QVERIFY(QDir().mkpath(at(QString::fromLatin1(folder))));
    Volumes::setService(m_volumes.get());
    QVERIFY(QDir::setCurrent(at(QStringLiteral("c"))));
}

void FolderTreeTest::cleanup()
{
    m_tree.reset();
    m_driveBox.reset();
    m_label.reset();
    PictaroApplication::setExceptionHandler(nullptr);
    QDir::setCurrent(m_savedCurrent);
    m_volumes.reset();
    SetScreenCursor(ScreenCursorShape::Default);
}

FolderTree &FolderTreeTest::showTree(const std::function<void(FolderTree &)> &setup)
{
    m_tree = std::make_unique<FolderTree>();
    FolderTree &tree = *m_tree;
    connect(&tree, &FolderTree::driveChanged, this, [this, &tree](const QString &drive) {
        QCOMPARE(drive, tree.Drive());
        m_log << "drv " + rel(drive);
    });
    connect(&tree, &FolderTree::directoryChanged, this, [this, &tree](const QString &directory) {
        QCOMPARE(directory, tree.Directory());
        m_log << "dir " + rel(directory);
    });
    connect(&tree, &FolderTree::nodeAnnounced, this,
            [this, &tree](QTreeWidgetItem *node) { m_log << "change " + rel(tree.NodePath(node)); });
    if (setup)
        setup(tree);
    tree.resize(300, 400);
    tree.show();
    return tree;
}

QString FolderTreeTest::rel(const QString &path) const
{
    return QDir(m_volumes->basePath()).relativeFilePath(path);
}

QTreeWidgetItem *FolderTreeTest::node(const QString &relPath) const
{
    const QStringList parts = relPath.split('/');
    QTreeWidgetItem *item = m_tree->DriveNodes().value(at(parts.first()));
    for (qsizetype i = 1; item && i < parts.size(); ++i) {
        QTreeWidgetItem *found = nullptr;
        for (int c = 0; c < item->childCount() && !found; ++c) {
            if (m_tree->NodePath(item->child(c)).endsWith('/' + parts[i]))
                found = item->child(c);
        }
        item = found;
    }
    return item;
}

QStringList FolderTreeTest::childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

void FolderTreeTest::click(QTreeWidgetItem *item, Qt::MouseButton button)
{
    QVERIFY(item);
    m_tree->scrollToItem(item);
    QTest::mouseClick(m_tree->viewport(), button, {}, m_tree->visualItemRect(item).center());
}

void FolderTreeTest::volumesStandInOrderWithTheirFirstLevelRead()
{
    m_label = std::make_unique<QLabel>();
    m_driveBox = std::make_unique<VolumeComboBox>();
    FolderTree &tree = showTree([&](FolderTree &t) {
        t.setVolumeBox(m_driveBox.get());
        t.setDirLabel(m_label.get());
    });

    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots << rel(tree.topLevelItem(i)->text(0));
    QCOMPARE(roots, QStringList({"a", "c", "d", "e"}));
    QCOMPARE(tree.DriveNodes().keys(), QStringList({at("a"), at("c"), at("d"), at("e")}));
    for (const char *root : {"a", "c", "d", "e"})
        QVERIFY(!tree.DriveNodes().value(at(QString::fromLatin1(root)))->icon(0).isNull());

    // Fixed disks are read at once and get expand buttons; the drive without
    // a medium and the CD-ROM wait until they are selected.
    QCOMPARE(childTexts(node("c")), QStringList({"Windows", "Work"}));
    QCOMPARE(childTexts(node("d")), QStringList({"Data"}));
    QCOMPARE(node("a")->childCount(), 0);
    QCOMPARE(node("e")->childCount(), 0);
    QCOMPARE(node("c/Windows")->childCount(), 0); // one level only

    // The root of the current folder's volume is announced, not the folder.
    QCOMPARE(m_log, QStringList({"drv c", "dir c", "change c"}));
    QCOMPARE(tree.Directory(), at("c"));
    QCOMPARE(tree.Drive(), at("c"));
    QCOMPARE(tree.LastDrive(), at("c"));
    QCOMPARE(tree.currentItem(), node("c"));
    QCOMPARE(tree.CurrentNode(), node("c"));
    QCOMPARE(m_label->text(), at("c"));
    QCOMPARE(m_driveBox->Drive(), at("c"));
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    QVERIFY(tree.updatesEnabled());
}

void FolderTreeTest::startNode_data()
{
    QTest::addColumn<QString>("presetDrive");
    QTest::addColumn<QString>("currentFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("remembered drive") << "d" << "c/Work" << "d";
    QTest::newRow("volume of the current folder") << "" << "d/Data" << "d";
    QTest::newRow("remembered drive without a node") << "b" << "d/Data" << "d";
    QTest::newRow("current folder on no volume") << "" << "" << "a";
}

void FolderTreeTest::startNode()
{
    QFETCH(QString, presetDrive);
    QFETCH(QString, currentFolder);
    QFETCH(QString, expected);
    QVERIFY(QDir::setCurrent(currentFolder.isEmpty() ? m_volumes->basePath() : at(currentFolder)));

    FolderTree &tree = showTree([&](FolderTree &t) {
        if (!presetDrive.isEmpty()) {
            t.setDrive(at(presetDrive)); // stored only: there are no nodes yet
            QCOMPARE(t.Drive(), at(presetDrive));
            QVERIFY(t.Directory().isEmpty());
        }
    });

    const QStringList first = {"drv " + expected, "dir " + expected, "change " + expected};
    QCOMPARE(m_log, first);
    QCOMPARE(tree.Directory(), at(expected));
    QCOMPARE(tree.Drive(), at(expected));
}

void FolderTreeTest::driveChangeAnnouncesTheRootTwice()
{
    int driveBoxChanges = 0;
    m_driveBox = std::make_unique<VolumeComboBox>();
    FolderTree &tree = showTree([&](FolderTree &t) { t.setVolumeBox(m_driveBox.get()); });
    // Wired as the main window wires them: the drive box moves the tree.
    connect(m_driveBox.get(), &VolumeComboBox::driveChanged, this, [&](const QString &drive) {
        ++driveBoxChanges;
        tree.setDrive(drive);
    });
    m_log.clear();

    // The second announcement comes after the drive box has followed.
    tree.setDrive(at("e") + '/');
    QCOMPARE(m_log, QStringList({"drv e", "dir e", "change e", "dir e", "change e"}));
    QCOMPARE(tree.currentItem(), node("e"));
    QCOMPARE(tree.Directory(), at("e"));
    QCOMPARE(m_driveBox->Drive(), at("e"));
    QCOMPARE(driveBoxChanges, 1);
    QVERIFY(!FolderTree::DriveChanging());

    m_log.clear();
    tree.setDrive(at("e"));
    tree.setDrive(QString());
    QVERIFY(m_log.isEmpty());

    // A root without a node is kept; the tree stays where it is.
    tree.setDrive(at("nowhere"));
    QVERIFY(m_log.isEmpty());
    QCOMPARE(tree.Drive(), at("nowhere"));
    QCOMPARE(tree.Directory(), at("e"));
    QCOMPARE(tree.currentItem(), node("e"));

    // Back to the selected node: announced once, without a drive change.
    tree.setDrive(at("e"));
    QCOMPARE(m_log, QStringList({"dir e", "change e"}));
    QCOMPARE(tree.Drive(), at("e"));
    QCOMPARE(driveBoxChanges, 1);
}

void FolderTreeTest::driveBoxPickMovesTheTreeOnce()
{
    int driveBoxChanges = 0;
    m_driveBox = std::make_unique<VolumeComboBox>();
    FolderTree &tree = showTree([&](FolderTree &t) { t.setVolumeBox(m_driveBox.get()); });
    connect(m_driveBox.get(), &VolumeComboBox::driveChanged, this, [&](const QString &drive) {
        ++driveBoxChanges;
        tree.setDrive(drive);
    });
    m_log.clear();

    // The user moves down one entry in the drive box: from c to d.
    m_driveBox->setFocus();
    QTest::keyClick(m_driveBox.get(), Qt::Key_Down);
    QCOMPARE(m_driveBox->Drive(), at("d"));
    QCOMPARE(driveBoxChanges, 1);
    QCOMPARE(m_log, QStringList({"drv d", "dir d", "change d", "dir d", "change d"}));
    QCOMPARE(tree.currentItem(), node("d"));
}

void FolderTreeTest::folderOnAnotherVolumeMovesTheDriveBoxOnly()
{
    int driveBoxChanges = 0;
    m_driveBox = std::make_unique<VolumeComboBox>();
    FolderTree &tree = showTree([&](FolderTree &t) { t.setVolumeBox(m_driveBox.get()); });
    connect(m_driveBox.get(), &VolumeComboBox::driveChanged, this, [&](const QString &drive) {
        ++driveBoxChanges;
        tree.setDrive(drive);
    });
    node("c")->setExpanded(true);
    m_log.clear();

    tree.setCurrentItem(node("c/Windows/System"));
    QCOMPARE(m_log, QStringList({"dir c/Windows/System", "change c/Windows/System"}));
    QCOMPARE(tree.Directory(), at("c/Windows/System"));

    // The drive box follows and echoes the drive back, which changes nothing.
    m_log.clear();
    tree.setCurrentItem(node("d/Data"));
    QCOMPARE(m_log, QStringList({"drv d", "dir d/Data", "change d/Data"}));
    QCOMPARE(tree.Drive(), at("d"));
    QCOMPARE(m_driveBox->Drive(), at("d"));
    QCOMPARE(driveBoxChanges, 1);
    QCOMPARE(tree.currentItem(), node("d/Data"));
}

void FolderTreeTest::foldersStandInByteOrderInTheirCase_data()
{
    QTest::addColumn<LetterCase>("charCase");
    QTest::addColumn<QStringList>("expected");

    // '_' sorts after the letters once they are upper-cased; names that
    // differ only in case are both listed.
    QTest::newRow("normal") << LetterCase::Normal
                            << QStringList({"Alpha", "alpha", "beta", "gamma", "Zeta", "_x"});
    QTest::newRow("upper") << LetterCase::Upper
                           << QStringList({"ALPHA", "ALPHA", "BETA", "GAMMA", "ZETA", "_X"});
    QTest::newRow("lower") << LetterCase::Lower
                           << QStringList({"alpha", "alpha", "beta", "gamma", "zeta", "_x"});
}

void FolderTreeTest::foldersStandInByteOrderInTheirCase()
{
    QFETCH(LetterCase, charCase);
    QFETCH(QStringList, expected);
    const QString root = m_volumes->add(QStringLiteral("f"), VolumeKind::Fixed);
    for (const char *name : {"beta", "Alpha", "gamma", "_x", "Zeta", "alpha", ".config"})
        QVERIFY(QDir(root).mkdir(QString::fromLatin1(name)));
    QFile file(root + "/notAFolder");
    QVERIFY(file.open(QIODevice::WriteOnly));

    FolderTree &tree = showTree([&](FolderTree &t) { t.setCharCase(charCase); });

    QTreeWidgetItem *volume = node("f");
    QCOMPARE(childTexts(volume), expected);
    // Paths are made of the real names, whatever case is shown.
    QStringList paths;
    for (int i = 0; i < volume->childCount(); ++i)
        paths << rel(tree.NodePath(volume->child(i)));
    QCOMPARE(paths, QStringList({"f/Alpha", "f/alpha", "f/beta", "f/gamma", "f/Zeta", "f/_x"}));
    QCOMPARE(tree.NodePath(volume), root);
}

void FolderTreeTest::charCaseChangeBuildsTheTreeAgain()
{
    FolderTree &tree = showTree();
    node("c")->setExpanded(true);
    tree.setCurrentItem(node("c/Windows/System"));
    m_log.clear();

    tree.setCharCase(LetterCase::Upper);
    QCOMPARE(childTexts(node("c")), QStringList({"WINDOWS", "WORK"}));
    QCOMPARE(node("c/Windows")->childCount(), 0); // the expansion is gone
    // Back on the volume's root, announced without a drive change.
    QCOMPARE(m_log, QStringList({"dir c", "change c"}));
    QCOMPARE(tree.currentItem(), node("c"));
    QCOMPARE(tree.topLevelItem(1)->text(0), at("c"));

    m_log.clear();
    tree.setCharCase(LetterCase::Upper);
    QVERIFY(m_log.isEmpty());
}

void FolderTreeTest::expansionReadsOneLevelAheadAndKeepsWhatIsListed()
{
    FolderTree &tree = showTree();
    m_log.clear();

    node("c")->setExpanded(true);
    QCOMPARE(childTexts(node("c/Windows")), QStringList({"System"}));
    QCOMPARE(node("c/Work")->childCount(), 0);
    QCOMPARE(node("c/Windows/System")->childCount(), 0);
    QVERIFY(m_log.isEmpty());
    QCOMPARE(tree.currentItem(), node("c"));
    QCOMPARE(tree.Directory(), at("c"));
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);

    // A new folder is found; one deleted from the disk stays in the tree.
    QVERIFY(QDir().mkpath(at("c/Work/New")));
    QVERIFY(QDir().rmdir(at("c/Windows/System")));
    node("c")->setExpanded(false);
    node("c")->setExpanded(true);
    QCOMPARE(childTexts(node("c/Work")), QStringList({"New"}));
    QCOMPARE(childTexts(node("c/Windows")), QStringList({"System"}));
    QVERIFY(m_log.isEmpty());

    // Folder nodes take the tree's folder icons when drawn, open while selected.
    QTreeWidgetItem *work = node("c/Work");
    QVERIFY(!tree.ClosedFolderIcon().isNull());
    QCOMPARE(work->icon(0).cacheKey(), tree.ClosedFolderIcon().cacheKey());
    tree.setCurrentItem(work);
    QCOMPARE(work->icon(0).cacheKey(), tree.OpenFolderIcon().cacheKey());
}

void FolderTreeTest::secondClickAnnouncesAgain()
{
    int clicks = 0;
    FolderTree &tree =
        showTree([&](FolderTree &t) { connect(&t, &FolderTree::leftClickHandled, this, [&] { ++clicks; }); });
    node("c")->setExpanded(true);
    m_log.clear();

    const QStringList work = {"dir c/Work", "change c/Work"};
    const QStringList windows = {"dir c/Windows", "change c/Windows"};
    click(node("c/Work"));
    QCOMPARE(m_log, work);
    click(node("c/Work"));
    QCOMPARE(m_log, work + work);

    // A click elsewhere in between starts over.
    m_log.clear();
    click(node("c/Windows"));
    click(node("c/Work"));
    QCOMPARE(m_log, windows + work);
    QCOMPARE(clicks, 4);
    QCOMPARE(FolderTree::LastClickedNode(), node("c/Work"));

    // The shared node never outlives the tree it was in.
    tree.RebuildTree();
    QCOMPARE(FolderTree::LastClickedNode(), nullptr);
}

void FolderTreeTest::onlyALeftClickSelects()
{
    int clicks = 0;
    FolderTree &tree =
        showTree([&](FolderTree &t) { connect(&t, &FolderTree::leftClickHandled, this, [&] { ++clicks; }); });
    node("c")->setExpanded(true);
    click(node("c/Work"));
    m_log.clear();
    clicks = 0;

    // Neither a click nor a double click of the right or middle button
    // selects, announces or counts as a click, on another node or this one.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        click(node("c/Windows"), button);
        click(node("c/Work"), button);
        const QPoint at = tree.visualItemRect(node("c/Windows")).center();
        QTest::mousePress(tree.viewport(), button, {}, at);
        QTest::mouseDClick(tree.viewport(), button, {}, at);
        QTest::mouseRelease(tree.viewport(), button, {}, at);
    }
    QVERIFY(m_log.isEmpty());
    QCOMPARE(clicks, 0);
    QCOMPARE(tree.currentItem(), node("c/Work"));
    QCOMPARE(tree.Directory(), at("c/Work"));
    QVERIFY(node("c/Windows")->isSelected() == false);
    QVERIFY(!node("c/Windows")->isExpanded());

    // The next left click on the selected node is still its second one.
    click(node("c/Work"));
    QCOMPARE(m_log, QStringList({"dir c/Work", "change c/Work"}));

    // Pressing on one node and letting go on another selects only the first:
    // the nodes the mouse passes over with the button held are not listed.
    m_log.clear();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node("c/Windows")).center());
    QTest::mouseMove(tree.viewport(), tree.visualItemRect(node("c/Work")).center());
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node("c/Work")).center());
    QCOMPARE(m_log, QStringList({"dir c/Windows", "change c/Windows"}));
    QCOMPARE(tree.currentItem(), node("c/Windows"));
}

void FolderTreeTest::collapsingAroundTheSelectionSelectsTheCollapsedNode()
{
    int clicks = 0;
    FolderTree &tree =
        showTree([&](FolderTree &t) { connect(&t, &FolderTree::leftClickHandled, this, [&] { ++clicks; }); });
    node("c")->setExpanded(true);
    node("c/Windows")->setExpanded(true);
    tree.setCurrentItem(node("c/Windows/System"));
    m_log.clear();

    // Collapsing a branch the selection is not in changes nothing.
    node("c/Work")->setExpanded(true);
    node("c/Work")->setExpanded(false);
    QVERIFY(m_log.isEmpty());

    // Collapsing a parent of the selected node two levels up: the selection
    // moves to it and is announced, so the file list follows.
    node("c")->setExpanded(false);
    QCOMPARE(m_log, QStringList({"dir c", "change c"}));
    QCOMPARE(tree.currentItem(), node("c"));
    QVERIFY(node("c")->isSelected());
    QCOMPARE(tree.Directory(), at("c"));

    // Collapsing the selected node itself announces nothing.
    node("c")->setExpanded(true);
    m_log.clear();
    node("c")->setExpanded(false);
    QVERIFY(m_log.isEmpty());

    // The same with the mouse, on the expand button of the parent.
    node("c")->setExpanded(true);
    tree.setCurrentItem(node("c/Work"));
    m_log.clear();
    const QRect row = tree.visualItemRect(node("c"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    QVERIFY(!node("c")->isExpanded());
    QCOMPARE(m_log, QStringList({"dir c", "change c"}));
    QCOMPARE(tree.currentItem(), node("c"));
}

void FolderTreeTest::foldersThatAreNotUtf8KeepTheirBytes()
{
    // "Données" and "été" written in Latin-1, which is not UTF-8, the first
    // with a folder inside that only its bytes lead to.
    const QString root = m_volumes->add(QStringLiteral("f"), VolumeKind::Fixed);
    const QByteArray base = EncodeFileName(root);
    for (const QByteArray &folder : {base + "/Donn\xE9" "es", base + "/Donn\xE9" "es/inner",
                                     base + "/\xE9t\xE9", base + "/plain"})
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    // QTemporaryDir removes by Qt's names, which cannot reach these.
    const auto removeByBytes = qScopeGuard([&] {
        ::rmdir((base + "/Donn\xE9" "es/inner").constData());
        ::rmdir((base + "/Donn\xE9" "es").constData());
        ::rmdir((base + "/\xE9t\xE9").constData());
    });
    m_label = std::make_unique<QLabel>();

    FolderTree &tree = showTree([&](FolderTree &t) {
        t.setDirLabel(m_label.get());
        t.setCharCase(LetterCase::Upper);
    });
    QTreeWidgetItem *volume = node("f");
    QVERIFY(volume);
    // Shown with the bytes that are not UTF-8 as replacement characters, in
    // byte order after upper-casing: "DONN\xE9ES" < "PLAIN" < "\xE9T\xE9".
    QCOMPARE(childTexts(volume), QStringList({QStringLiteral("DONN\uFFFDES"), QStringLiteral("PLAIN"),
                                              QStringLiteral("\uFFFDT\uFFFD")}));

    QTreeWidgetItem *donnees = volume->child(0);
    const QString path = tree.NodePath(donnees);
    QCOMPARE(EncodeFileName(path), base + "/Donn\xE9" "es");
    struct stat status {};
    QCOMPARE(::stat(EncodeFileName(path).constData(), &status), 0);

    // Expanding reads the folder by its bytes and finds what is inside.
    volume->setExpanded(true);
    QCOMPARE(childTexts(donnees), QStringList({"INNER"}));

    m_log.clear();
    tree.setCurrentItem(donnees->child(0));
    QCOMPARE(tree.Directory(), DecodeFileName(base + "/Donn\xE9" "es/inner"));
    QCOMPARE(m_label->text(), DisplayFileName(tree.Directory()));
    QVERIFY(m_label->text().endsWith(QStringLiteral("/Donn\uFFFDes/inner")));
    QCOMPARE(m_log.size(), 3); // drv, dir, change
}

void FolderTreeTest::longNamesScrollSideways()
{
    const QString longName = QString(QLatin1Char('L')).repeated(120) + QStringLiteral("_end");
    QVERIFY(QDir().mkpath(at("c/Work/") + longName));
    FolderTree &tree = showTree();
    QCOMPARE(tree.textElideMode(), Qt::ElideNone);
    QCOMPARE(tree.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QTRY_COMPARE(tree.horizontalScrollBar()->maximum(), 0); // nothing long is shown yet

    node("c")->setExpanded(true);
    node("c/Work")->setExpanded(true);
    QTreeWidgetItem *item = node("c/Work/" + longName);
    QVERIFY(item);
    QCOMPARE(item->text(0), longName);
    // The column is as wide as the long name: it is drawn whole, and the
    // view scrolls sideways to its end.
    const int textWidth = tree.fontMetrics().horizontalAdvance(longName);
    QTRY_VERIFY(tree.header()->sectionSize(0) > textWidth);
    QTRY_VERIFY(tree.horizontalScrollBar()->maximum() > 0);
    QTRY_VERIFY(tree.horizontalScrollBar()->isVisible());
    tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->maximum());
    QVERIFY(tree.visualItemRect(item).right() <= tree.viewport()->width() + 1);
}

void FolderTreeTest::otherVolumesAreReadWhenSelectedWithData()
{
    FolderTree &tree = showTree();

    // A CD-ROM is read each time it is selected, so new folders appear.
    tree.setDrive(at("e"));
    QCOMPARE(childTexts(node("e")), QStringList({"Setup"}));
    QVERIFY(QDir().mkpath(at("e/Extra")));
    tree.setDrive(at("c"));
    tree.setDrive(at("e"));
    QCOMPARE(childTexts(node("e")), QStringList({"Extra", "Setup"}));

    // A drive without a medium is not read, but is announced.
    m_log.clear();
    tree.setDrive(at("a"));
    QCOMPARE(node("a")->childCount(), 0);
    QCOMPARE(m_log.first(), QStringLiteral("drv a"));
    QCOMPARE(tree.Directory(), at("a"));

    m_volumes->setHasData(at("a"), true);
    tree.setDrive(at("c"));
    tree.setDrive(at("a"));
    QCOMPARE(childTexts(node("a")), QStringList({"Docs"}));
}

void FolderTreeTest::driveBoxListsVolumesAndSignalsChanges()
{
    VolumeComboBox box;
    int changes = 0;
    connect(&box, &VolumeComboBox::driveChanged, this, [&](const QString &drive) {
        QCOMPARE(drive, box.Drive());
        ++changes;
    });

    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << rel(box.itemText(i));
    QCOMPARE(entries, QStringList({"a", "c", "d", "e"}));
    QVERIFY(!box.itemIcon(0).isNull());
    QCOMPARE(box.Drive(), at("c")); // the current folder's volume

    box.setDrive(at("d") + '/');
    QCOMPARE(box.Drive(), at("d"));
    QCOMPARE(changes, 1);
    box.setDrive(at("d"));
    box.setDrive(at("nowhere"));
    box.setDrive(QString());
    QCOMPARE(box.Drive(), at("d"));
    QCOMPARE(changes, 1);

    // Reading the volumes again keeps the drive while it is there.
    box.BuildList();
    QCOMPARE(box.Drive(), at("d"));
    QCOMPARE(changes, 1);
    m_volumes->remove(at("d"));
    box.BuildList();
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.Drive(), at("a"));
    QCOMPARE(changes, 2);
}

void FolderTreeTest::handlerErrorsReachTheHook()
{
    QStringList errors;
    PictaroApplication::setExceptionHandler([&](const Exception &error) { errors << error.Message(); });

    FolderTree &tree = showTree([this](FolderTree &t) {
        connect(&t, &FolderTree::directoryChanged, this,
                CatchingExceptions([] { throw Exception(QStringLiteral("no listing")); }));
    });
    QCOMPARE(errors, QStringList({"no listing"}));
    QCOMPARE(tree.Directory(), at("c"));
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    QVERIFY(tree.updatesEnabled());

    node("c")->setExpanded(true);
    click(node("c/Work"));
    QCOMPARE(errors.size(), 2);
    QCOMPARE(tree.Directory(), at("c/Work"));
}

PICTARO_GUI_TEST_MAIN(FolderTreeTest)
#include "FolderTreeTest.moc"
