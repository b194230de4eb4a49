// The panels as a workbench: icons dragged out to other programs and to
// another window, what an icon holds, the find over a panel and the zoom.

#include "support/TestMain.h"

#include "app/Controls.h"
#include "app/IconDragData.h"
#include "app/IconPanelView.h"
#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "support/BrowserInput.h"
#include "support/PanelMouse.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"
#include "support/WindowUnderTest.h"

#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

using namespace fixtures;

constexpr QRgb Small = 0xFFFF0000; // the 16 x 16 image
constexpr QRgb Large = 0xFF0000FF; // the 64 x 64 PNG

// A program with one icon of two images: 16 pixels as a bitmap, 64 as a PNG.
QByteArray TwoSizes()
{
    IconResources resources;
    resources.images = {{1, SolidDib(16, 32, Small)}, {2, PngBytes(SolidImage(64, Large))}};
    ResourceGroup group;
    group.id = 7;
    group.imageIds = {1, 2};
    resources.groups = {group};
    return MakePe(resources);
}

// A widget of another program that takes what is dropped on it, as a file
// manager or an image editor does.
class DropTarget : public QWidget {
public:
    DropTarget() { setAcceptDrops(true); }
    QList<QUrl> urls;
    QByteArray png;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls() || event->mimeData()->hasFormat(QStringLiteral("image/png")))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        urls = event->mimeData()->urls();
        png = event->mimeData()->data(QStringLiteral("image/png"));
        event->acceptProposedAction();
    }
};

// Drops `data` on `target` as the desktop delivers a drag from another
// program; true when the target took it.
bool DropOn(QWidget *target, const QMimeData &data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    const QPointF at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QRgb CentreOf(IconPanelView *view, IconId icon)
{
    return view->viewport()->grab().toImage().pixel(view->IconRect(icon).center());
}

} // namespace

class TestWorkbench : public QObject, public WindowUnderTest {
    Q_OBJECT

private:
    // Extracts the icons of the files `names` and gives them.
    std::vector<IconId> extract(const QStringList &names)
    {
        form().controls().FileView->SetDirectory(m_dir->path());
        BrowserInput::typeMask(form(), QStringLiteral("*.exe"));
        if (!BrowserInput::selectFiles(form(), names))
            return {};
        form().commands().newCollection->trigger();
        form().Runs().WaitForRuns();
        return form().workspace().Panel(PanelKind::Extracted).VisibleIcons();
    }

    // An icon placed on the extracted panel as a collection's record.
    IconId placeRecord(const QString &collection, int record)
    {
        IconGraphic icon;
        icon.LoadRecord(SolidRecord(qRgb(0, 200, 0)));
        IconSource source;
        source.collection = collection;
        source.record = record;
        form().workspace().BeginChange(QStringLiteral("read"));
        const IconId id = form().workspace().Place(PanelKind::Extracted, icon, source);
        form().workspace().ShowCount(PanelKind::Extracted);
        form().workspace().EndChange();
        return id;
    }

    // A drag out of `view` by `pressed`: while it is held, `drop` gets what
    // it carries, as the place where it is let go would.
    void dragOut(IconPanelView *view, IconId pressed, const std::function<void(const QMimeData &)> &drop)
    {
        QVERIFY(PanelMouse::drag(view, pressed, [&](QDrag &drag) { drop(*drag.mimeData()); }));
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void dragOutGivesFilesAPictureAndIconsForAnotherWindow()
    {
        write("tool.exe", TwoSizes());
        const IconId extracted = extract({QStringLiteral("tool.exe")}).front();
        const IconId record = placeRecord(path(QStringLiteral("My icons.ics")), 4);
        IconPanelView *view = form().controls().ExtractedView;
        PanelMouse::click(view, extracted);
        PanelMouse::click(view, record, Qt::ControlModifier);
        MainWindow other;
        ShowStartedUp(other);

        // Both dragged by the record: a file manager and an image editor
        // take them, and another running program gets the bytes of each
        // form the drag offers.
        DropTarget files;
        files.show();
        QMimeData carried;
        dragOut(view, record, [&](const QMimeData &data) {
            QVERIFY(DropOn(&files, data));
            for (const QString &format : data.formats())
                carried.setData(format, data.data(format));
        });

        // A file manager gets an icon file for each: every image of the
        // group where the file is known, the record otherwise; named from
        // the source, in a folder only the user may read.
        QCOMPARE(files.urls.size(), 2);
        const QString first = files.urls[0].toLocalFile(), second = files.urls[1].toLocalFile();
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("tool-7.ico"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("My_icons-5.ico"));
        QCOMPARE(QFileInfo(QFileInfo(first).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QFile whole(first);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray icoBytes = whole.readAll();
        QCOMPARE(int(uchar(icoBytes[4])), 2); // both images of the group
        QCOMPARE(QFileInfo(second).size(), qint64(766));

        // An image editor gets the pressed icon's largest image, whole.
        QCOMPARE(QImage::fromData(files.png, "PNG").size(), QSize(32, 32));
        dragOut(view, extracted, [&](const QMimeData &data) { QVERIFY(DropOn(&files, data)); });
        const QImage picture = QImage::fromData(files.png, "PNG");
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(picture.pixel(32, 32), Large);

        // Another program's window adds the icons to the panel they are
        // dropped on, and keeps where they came from.
        QVERIFY(DropOn(other.controls().LibraryView->viewport(), carried));
        QTRY_COMPARE(other.workspace().Panel(PanelKind::Library).ShownIcons().size(), std::size_t(2));
        QCOMPARE(other.controls().LibraryCaption->text(), QStringLiteral("Library : 2 Icons"));
        const IconSource kept = other.workspace().Icons().SourceOf(other.workspace().Panel(PanelKind::Library).ShownIcons().front());
        QVERIFY(kept.unchanged());
        QCOMPARE(kept.resource, QStringLiteral("#7"));
        QVERIFY(other.workspace().History().canUndo());
        // A drag that only moves would take the icons away: refused.
        QVERIFY(!DropOn(other.controls().ExtractedView->viewport(), carried, Qt::MoveAction));
    }

    void whatAnIconHoldsShowsOnHoverAndAtTheCursor()
    {
        write("tool.exe", TwoSizes());
        const IconId extracted = extract({QStringLiteral("tool.exe")}).front();
        const IconId record = placeRecord(QStringLiteral("/x/mine.ics"), 0);
        IconPanelView *view = form().controls().ExtractedView;
        QTest::mouseMove(view->viewport(), view->IconRect(extracted).center());
        QCOMPARE(form().controls().HintText->text(), QStringLiteral("tool.exe, resource #7: 2 images, 16 x 16 to 64 x 64"));
        // Resting there, the tooltip tells it all.
        const QPoint at = view->IconRect(extracted).center();
        QHelpEvent rest(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &rest);
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("tool.exe, resource #7\n2 images:\n16 x 16, true colour with alpha, bitmap\n"
                                    "64 x 64, true colour with alpha, PNG"));
        QToolTip::hideText();
        QTest::mouseMove(view->viewport(), QPoint(view->viewport()->width() - 5, view->viewport()->height() - 5));
        QCOMPARE(form().controls().HintText->text(), QString());

        // From the keyboard: the cursor's icon.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->Cursor(), record);
        QCOMPARE(form().controls().HintText->text(), QStringLiteral("mine.ics, record 1: 32 x 32, 16 colours, bitmap"));
    }

    void findShowsOnlyMatchingIconsTogetherAndEscapeEndsIt()
    {
        write("tool.exe", TwoSizes());
        write("other.exe", ProgramWithSolidIcons({qRgb(0, 0, 0), Small}));
        const std::vector<IconId> icons = extract({QStringLiteral("tool.exe"), QStringLiteral("other.exe")});
        QCOMPARE(icons.size(), std::size_t(3));
        const bool toolFirst = form().workspace().Icons().SourceOf(icons[0]).path.endsWith(QLatin1String("tool.exe"));
        const IconId tool = toolFirst ? icons[0] : icons[2];
        IconPanelView *view = form().controls().ExtractedView;
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(view->FindShown());
        QVERIFY(view->FindField()->hasFocus());
        QTest::keyClicks(view->FindField(), QStringLiteral("TOOL"));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 1 of 3 shown"));
        // The icon found stands in the first cell and is drawn there.
        QCOMPARE(view->IconRect(tool).topLeft(), QPoint(8, 8));
        QTRY_COMPARE(CentreOf(view, tool), Large);
        // Down goes on to the icons found; Escape in the field ends the find.
        QTest::keyClick(view->FindField(), Qt::Key_Down);
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->FindShown());
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        view->ShowFind();
        QTest::keyClicks(view->FindField(), QStringLiteral("other"));
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 2 of 3 shown"));
        QTest::keyClick(view->FindField(), Qt::Key_Escape);
        QVERIFY(!view->FindShown());
        QVERIFY(view->hasFocus());
        QCOMPARE(form().controls().ExtractedCaption->text(), QStringLiteral("Extracted : 3 Icons"));
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).ShownIcons().size(), std::size_t(3));
    }

    void zoomDrawsLargerIconsFromTheirOwnImagesAndIsKept()
    {
        write("tool.exe", TwoSizes());
        const IconId icon = extract({QStringLiteral("tool.exe")}).front();
        IconPanelView *view = form().controls().ExtractedView;
        const int columns = form().workspace().Panel(PanelKind::Extracted).Columns();
        QCOMPARE(view->IconRect(icon), QRect(8, 8, 32, 32));

        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->IconSide(), 64);
        QCOMPARE(view->IconRect(icon), QRect(16, 16, 64, 64));
        QVERIFY(form().workspace().Panel(PanelKind::Extracted).Columns() < columns);
        QCOMPARE(form().controls().LibraryView->IconSide(), 64);
        // Drawn from the file's 64 x 64 image, not the 32 x 32 scaled up.
        QTRY_COMPARE(CentreOf(view, icon), Large);

        // The wheel with Ctrl, and Ctrl+0 back to the design's size.
        const QPointF at = view->IconRect(icon).center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(view->IconSide(), 96);
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->IconSide(), 96);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->IconSide(), 32);
        QCOMPARE(form().workspace().Panel(PanelKind::Extracted).Columns(), columns);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->IconSide(), 32);

        // Kept in the settings file for the next start: Exit, and the
        // program ends; started again, it draws at the size kept.
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QTest::mouseClick(form().controls().ExitButton, Qt::LeftButton);
        QVERIFY(!form().isVisible());
        closeWindow();
        MainWindow next;
        ShowStartedUp(next);
        QCOMPARE(next.controls().ExtractedView->IconSide(), 48);
    }

    void aVeryLargeDragGivesFilesForTheFirstIconsAndSaysSo()
    {
        // Records only: each is a 766-byte file, so the count is reached
        // long before the bytes.
        IconGraphic icon;
        icon.LoadRecord(SolidRecord(qRgb(0, 0, 200)));
        std::vector<DraggedIcon> icons(IconDragData::kMostDraggedFiles + 5, DraggedIcon{icon, IconSource()});
        for (std::size_t i = 0; i < icons.size(); ++i) {
            icons[i].source.collection = path(QStringLiteral("big.ics"));
            icons[i].source.record = int(i);
        }
        auto folder = std::make_shared<QTemporaryDir>();
        IconDragData data(icons, 0, folder);
        const QList<QUrl> files = data.urls();
        QCOMPARE(files.size(), qsizetype(IconDragData::kMostDraggedFiles));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files).size(), qsizetype(IconDragData::kMostDraggedFiles));
        const QLocale locale;
        QCOMPARE(PictaroApplication::instance()->hint(),
                 QStringLiteral("Files for the first %1 of %2 icons only: a drag gives at most %1 files or 64 MB")
                     .arg(locale.toString(1000), locale.toString(1005)));
        // Another window still gets every icon, an image editor the picture.
        QCOMPARE(DecodeDraggedIcons(data.data(ControlDrag::IconsMimeType)).size(), icons.size());
        QVERIFY(!QImage::fromData(data.data(QStringLiteral("image/png")), "PNG").isNull());
    }
};

PICTARO_GUI_TEST_MAIN(TestWorkbench)
#include "WorkbenchTest.moc"
