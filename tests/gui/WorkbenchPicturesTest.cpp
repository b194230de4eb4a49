// What the workbench draws on a screen of scale 2, read from its pixels: the
// volume box's drive icon and the picture a drag of several icons shows.

#include "support/TestMain.h"

#include "app/IconDragData.h"
#include "foldertree/FolderIcons.h"
#include "foldertree/VolumeComboBox.h"

#include <QPainter>

namespace {

// Every window of this test is drawn at twice the pixels of its points.
const bool TwiceThePixels = qputenv("QT_SCALE_FACTOR", "2");

QPixmap Solid(QColor colour, int pixels, qreal ratio = 2.0)
{
    QPixmap picture(pixels, pixels);
    picture.fill(colour);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

class TestWorkbenchPictures : public QObject {
    Q_OBJECT

private slots:
    void driveIconIsDrawnFromItsLargerPicturesAtScale2()
    {
        QVERIFY(TwiceThePixels);
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        // A theme's icon with pictures of 16 and 64 pixels: at 16 points on
        // a screen of scale 2 the box shows the 64 made smaller, not the 16
        // blown up.
        QIcon source;
        source.addPixmap(Solid(Qt::red, 16, 1.0));
        QPixmap large = Solid(Qt::blue, 64, 1.0);
        {
            QPainter painter(&large);
            painter.fillRect(QRect(0, 0, 32, 64), Qt::white);
        }
        source.addPixmap(large);
        const QIcon sharp = SharpAtEveryScale(source, 16);
        const QImage shown = sharp.pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(shown.size(), QSize(32, 32));
        // A hard edge stays one: white and blue meet between two pixels.
        QCOMPARE(shown.pixel(14, 16), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(17, 16), qRgb(0, 0, 255));
        // At scale 1 the icon's own 16 pixels stay.
        QCOMPARE(sharp.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), qRgb(255, 0, 0));

        // The box itself: without a theme the desktop's drive icon has 16
        // pixels only; the box shows a drive drawn at the screen's 32.
        VolumeComboBox box;
        box.show();
        QVERIFY(box.count() > 0);
        const QImage drawn = box.itemIcon(0).pixmap(box.iconSize(), box.devicePixelRatio()).toImage();
        QCOMPARE(drawn.size(), box.iconSize() * 2);
        if (QIcon::fromTheme(QStringLiteral("drive-harddisk")).isNull())
            QCOMPARE(drawn, DrawnDriveIcon().pixmap(QSize(16, 16), 2.0).toImage());
        // Lines drawn at 32 pixels: the case's outline is a dark line, not
        // the grey of a 16-pixel picture blown up.
        const QImage line = DrawnDriveIcon().pixmap(QSize(16, 16), 2.0).toImage();
        QVERIFY(qGray(line.pixel(16, 9)) < 110);
    }

    void aDragOfSeveralIconsShowsSeveralAndTheirCount()
    {
        const std::vector<QPixmap> pictures{Solid(Qt::red, 64), Solid(Qt::green, 64), Solid(Qt::blue, 64)};
        const QPixmap one = DragPicture({pictures[0]}, 1);
        QCOMPARE(one.toImage(), pictures[0].toImage());

        const QPixmap several = DragPicture(pictures, 12);
        QCOMPARE(several.devicePixelRatio(), 2.0);
        const QImage image = several.toImage();
        // The pressed icon lies in front at the top left, the others behind
        // it, each showing a corner.
        QCOMPARE(image.pixel(4, 4), qRgb(255, 0, 0));
        const QList<QRgb> colours = [&] {
            QList<QRgb> seen;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!seen.contains(image.pixel(x, y)))
                        seen << image.pixel(x, y);
            return seen;
        }();
        QVERIFY(colours.contains(qRgb(0, 255, 0)));
        QVERIFY(colours.contains(qRgb(0, 0, 255)));
        // The count stands on a badge at the bottom right, over the icons.
        QVERIFY(image.width() > 64 && image.height() > 64);
        const QRgb badge = image.pixel(image.width() - 3, image.height() - image.height() / 8);
        QVERIFY(qAlpha(badge) == 255);
        QVERIFY(badge != qRgb(255, 0, 0) && badge != qRgb(0, 255, 0) && badge != qRgb(0, 0, 255));
    }
};

PICTARO_GUI_TEST_MAIN(TestWorkbenchPictures)
#include "WorkbenchPicturesTest.moc"
