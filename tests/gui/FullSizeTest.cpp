// Icons at more than 32 x 32: drawn sharp at a screen's device pixels from
// the file they came from, and handed out whole (every image as stored, the
// largest as a PNG) by the save commands and the clipboard, for as long as
// that file is as it was.

#include "support/TestMain.h"

#include "app/IconPanelView.h"
#include "icons/qt/PictureImage.h"
#include "app/MainWindow.h"
#include "app/model/SourceDrawer.h"
#include "filelist/FileListView.h"
#include "messages/MessageBoxes.h"
#include "support/BrowserInput.h"
#include "support/IconFixtures.h"
#include "support/PanelMouse.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"
#include "support/WindowUnderTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>

#include <memory>

namespace {

using namespace fixtures;

constexpr QRgb Small = 0xFFFF0000;  // the 16 x 16 image
constexpr QRgb Middle = 0xFF00FF00; // the 32 x 32 image
constexpr QRgb Large = 0xFF0000FF;  // the largest image

// The images of a program's one icon: 16 and 32 pixels as bitmaps, and the
// largest (64 pixels) as a PNG, or (with `largestAsBitmap`) 48 as a bitmap.
std::vector<ResourceImage> ThreeSizes(bool largestAsBitmap = false)
{
    return {{1, SolidDib(16, 32, Small)},
            {2, SolidDib(32, 32, Middle)},
            {3, largestAsBitmap ? SolidDib(48, 32, Large) : PngBytes(SolidImage(64, Large))}};
}

QByteArray ProgramOf(const std::vector<ResourceImage> &images)
{
    IconResources resources;
    resources.images = images;
    ResourceGroup group;
    for (const ResourceImage &image : images)
        group.imageIds.push_back(image.id);
    resources.groups = {group};
    return MakePe(resources);
}

QRgb Centre(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

class TestFullSize : public QObject, public WindowUnderTest {
    Q_OBJECT

private:
    // Extracts the icons of `name` and gives the first.
    IconId extract(const QString &name)
    {
        form().controls().FileView->SetDirectory(m_dir->path());
        BrowserInput::typeMask(form(), QStringLiteral("*.*"));
        if (!BrowserInput::selectFiles(form(), {name}))
            return NoIcon;
        form().commands().newCollection->trigger();
        form().Runs().WaitForRuns();
        const std::vector<IconId> icons = form().workspace().Panel(PanelKind::Extracted).VisibleIcons();
        return icons.empty() ? NoIcon : icons.front();
    }

    // Opens the collection `name` in the library and gives its first icon.
    IconId openInLibrary(const QString &name)
    {
        PanelMouse::clickBackground(form().controls().LibraryView);
        files().answers = {path(name)};
        form().commands().openCollection->trigger();
        form().Runs().WaitForRuns();
        const std::vector<IconId> icons = form().workspace().Panel(PanelKind::Library).VisibleIcons();
        return icons.empty() ? NoIcon : icons.front();
    }

    // The hint of an icon menu item, as the menu shows it for `icon`.
    QString hintOf(IconId icon, QAction *MainWindow::Commands::*item)
    {
        PanelMouse::menuItems(form(), PanelMouse::viewOf(form(), icon), icon);
        return (form().commands().*item)->statusTip();
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void extractedIconsAreDrawnFromTheImageNearestTheDevicePixels()
    {
        write("prog.exe", ProgramOf(ThreeSizes()));
        write("one.ics", CollectionFile({SolidRecord(Middle)}));
        const IconId extracted = extract("prog.exe");
        const IconId collected = openInLibrary("one.ics");
        IconDrawings &drawings = form().drawings();

        // At scale 1 the panel shows the icon it holds; at scale 2 the
        // scaled drawing stands in until the file's 64 x 64 image comes.
        QCOMPARE(Centre(drawings.Drawing(extracted, 1.0).toImage()), Middle);
        QPixmap sharp = drawings.Drawing(extracted, 2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QTRY_COMPARE(Centre(drawings.Drawing(extracted, 2.0).toImage()), Large);
        QTRY_COMPARE(Centre(drawings.Drawing(extracted, 1.0, 16).toImage()), Small);

        // A collection's icon has its record only: scaled, sharp or not.
        const QPixmap record = drawings.Drawing(collected, 2.0);
        QCOMPARE(record.size(), QSize(64, 64));
        QCOMPARE(Centre(record.toImage()), Middle);

        // The view panel draws at its size in device pixels by the same rule.
        PanelMouse::click(form(), extracted);
        form().commands().view->trigger();
        const QList<QAbstractButton *> sizes = form().controls().ViewSizeGroup->findChildren<QAbstractButton *>();
        sizes[3]->click(); // 64 x 64
        QCOMPARE(form().controls().ViewImage->Canvas().size(), QSize(64, 64));
        QTRY_COMPARE(Centre(form().controls().ViewImage->Canvas()), Large);
        sizes[2]->click(); // 16 x 16
        QCOMPARE(form().controls().ViewImage->Canvas().size(), QSize(16, 16));
        QTRY_COMPARE(Centre(form().controls().ViewImage->Canvas()), Small);
    }

    void aFileChangedSinceItsIconWasReadDrawsNothingNew()
    {
        write("prog.exe", ProgramOf(ThreeSizes()));
        const IconSource source = IconSource::Of(path("prog.exe"), 0);
        std::vector<SourceDrawer::Drawn> drawn;
        SourceDrawer drawer([] {});
        const auto hasDrawn = [&](std::size_t count) {
            for (SourceDrawer::Drawn &one : drawer.Take())
                drawn.push_back(std::move(one));
            return drawn.size() == count;
        };
        drawer.Ask(1, source, 64);
        QTRY_VERIFY(hasDrawn(1));
        QCOMPARE(Centre(ImageOf(drawn[0].image.color())), Large);

        write("prog.exe", ProgramOf({{1, SolidDib(64, 32, Small)}}));
        drawer.Ask(2, source, 64);
        QTRY_VERIFY(hasDrawn(2));
        QCOMPARE(drawn[1].id, IconId(2));
        QVERIFY(drawn[1].image.isNull());
    }

    void anExtractedIconIsHandedOutAtFullSize_data()
    {
        QTest::addColumn<bool>("largestAsBitmap");
        QTest::newRow("largest stored as PNG") << false;
        QTest::newRow("largest stored as bitmap") << true;
    }

    void anExtractedIconIsHandedOutAtFullSize()
    {
        QFETCH(bool, largestAsBitmap);
        const std::vector<ResourceImage> images = ThreeSizes(largestAsBitmap);
        write("prog.exe", ProgramOf(images));
        const IconId icon = extract("prog.exe");
        PanelMouse::click(form(), icon);
        QCOMPARE(hintOf(icon, &MainWindow::Commands::saveAsIco), QStringLiteral("Save icon as ... icon"));

        // The icon file: the program's own 766 bytes first, every image
        // second, exactly as an icon file of those images holds them.
        files().answers = {path("own"), path("whole")};
        files().chosenTypes = {0, 1};
        form().commands().saveAsIco->trigger();
        form().commands().saveAsIco->trigger();
        QCOMPARE(files().requests[0].nameFilters,
                 QStringList({"Icon (*.ico)", "Icon with every image of its file (*.ico)"}));
        QCOMPARE(files().requests[0].filterIndex, 0);
        QCOMPARE(ReadFile(path("own.ico")).size(), 766);
        QCOMPARE(ReadFile(path("whole.ico")), MakeIcoFile(images));

        // The bitmap, and the PNG of the largest image.
        files().answers = {path("own"), path("large")};
        files().chosenTypes = {0, 1};
        form().commands().saveAsBmp->trigger();
        form().commands().saveAsBmp->trigger();
        QCOMPARE(files().requests[2].nameFilters,
                 QStringList({"Bitmap (*.bmp)", "PNG of its largest image (*.png)"}));
        QVERIFY(ReadFile(path("own.bmp")).startsWith("BM"));
        const QByteArray png = ReadFile(path("large.png"));
        if (largestAsBitmap) {
            const QImage decoded = QImage::fromData(png, "PNG");
            QCOMPARE(decoded.size(), QSize(48, 48));
            QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), SolidImage(48, Large));
        } else {
            QCOMPARE(png, images[2].bytes); // the stored PNG, byte for byte
        }

        // The clipboard: the bitmap as before, the same PNG beside it.
        form().commands().copyToClipboard->trigger();
        QCOMPARE(FakeServices::current().clipboard.images.last().size(), QSize(32, 32));
        QCOMPARE(FakeServices::current().clipboard.pngs.last(), png);
        QCOMPARE(FakeServices::current().messageBox.requests.size(), 0);
    }

    void anIconWithoutItsFileOffersTheOwnTypesAloneAndSaysWhy()
    {
        write("one.ics", CollectionFile({SolidRecord(Middle)}));
        write("prog.exe", ProgramOf(ThreeSizes()));
        const IconId extracted = extract("prog.exe");
        const IconId collected = openInLibrary("one.ics");
        // Written again with another size: no longer the file read.
        write("prog.exe", ProgramOf({{1, SolidDib(64, 32, Small)}}));

        for (const IconId icon : {collected, extracted}) {
            const bool fromCollection = icon == collected;
            QVERIFY(hintOf(icon, &MainWindow::Commands::saveAsIco).startsWith(QStringLiteral("Save icon as ... icon (only at 32 x 32: ")));
            QVERIFY(hintOf(icon, &MainWindow::Commands::copyToClipboard)
                        .contains(fromCollection ? QStringLiteral("read from a collection")
                                                 : QStringLiteral("its file changed")));
            PanelMouse::click(form(), icon);
            files().requests.clear();
            files().answers = {path("own"), path("own")};
            form().commands().saveAsIco->trigger();
            form().commands().saveAsBmp->trigger();
            QCOMPARE(files().requests[0].nameFilters, QStringList{"Icon (*.ico)"});
            QCOMPARE(files().requests[1].nameFilters, QStringList{"Bitmap (*.bmp)"});
            form().commands().copyToClipboard->trigger();
            QVERIFY(FakeServices::current().clipboard.pngs.last().isEmpty());
        }
    }

    void aFileChangedWhileTheDialogIsOpenIsAnErrorAndWritesNothing()
    {
        write("prog.exe", ProgramOf(ThreeSizes()));
        PanelMouse::click(form(), extract("prog.exe"));
        files().answers = {path("whole")};
        files().chosenTypes = {1};
        files().whileOpen = [this](const FileDialogRequest &) {
            write("prog.exe", ProgramOf({{1, SolidDib(64, 32, Small)}}));
        };
        form().commands().saveAsIco->trigger();
        QCOMPARE(boxes().requests.size(), 1);
        QCOMPARE(boxes().requests[0].icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(path("whole.ico")));
    }
};

PICTARO_GUI_TEST_MAIN(TestFullSize)
#include "FullSizeTest.moc"
