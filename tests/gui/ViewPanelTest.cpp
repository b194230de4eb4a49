// The view panel lies over the file browser: nothing the browser draws may
// reach it, whatever the browser draws anew (after a dialog, as the window
// gets the activation back).

#include "support/TestMain.h"

#include "support/WindowUnderTest.h"

#include <QAbstractScrollArea>
#include <QScreen>

namespace {

// What the window shows at `at` (its own points), read from what it put on
// the screen.
QRgb ShownAt(QWidget &window, QPoint at)
{
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    return shot.pixel(at * shot.devicePixelRatio());
}

// Has `lists` draw what they show anew, now.
void redraw(const QList<QAbstractScrollArea *> &lists)
{
    for (QAbstractScrollArea *list : lists)
        list->viewport()->update();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestViewPanel : public QObject, public WindowUnderTest {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void viewPanelStaysOverTheBrowserAfterACancelledColourDialog()
    {
        QWidget *panel = form().findChild<QWidget *>(QStringLiteral("ViewPanel"));
        const QList<QAbstractScrollArea *> below{form().findChild<QAbstractScrollArea *>(QStringLiteral("FolderBox")),
                                                 form().findChild<QAbstractScrollArea *>(QStringLiteral("FileView"))};
        form().commands().view->trigger();
        QVERIFY(panel->isVisible());
        // Points of the panel's own face over the file list and the tree.
        const QList<QPoint> points{panel->mapTo(&form(), QPoint(panel->width() / 2, panel->height() - 5)),
                                   panel->mapTo(&form(), QPoint(5, 5))};
        for (int i = 0; i < 2; ++i)
            QVERIFY(below[1 - i]->geometry().contains(panel->parentWidget()->mapFrom(&form(), points[i])));
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        const QRgb face = panel->palette().color(QPalette::Window).rgb();
        QTRY_COMPARE(ShownAt(form(), points[0]), face);

        // While a dialog is open the window is not the active one, and the
        // tree and the list draw their selection anew: as the desktop's
        // dialog does, the double's takes the activation and gives it back.
        FakeServices::current().colorDialog.whileOpen = [&](const QColor &) {
            QWidget dialog;
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            redraw(below);
        };
        form().commands().backgroundColor->trigger();
        QCOMPARE(FakeServices::current().colorDialog.requests.size(), 1);
        form().activateWindow();
        redraw(below);

        for (const QPoint &at : points) {
            QCOMPARE(ShownAt(form(), at), face);
            // A click there reaches the panel, not what it covers.
            QVERIFY(panel->isAncestorOf(form().childAt(at)) || form().childAt(at) == panel);
        }
        // Closed, the panel gives the browser back all of its place.
        panel->hide();
        for (QAbstractScrollArea *list : below)
            QVERIFY(list->mask().isEmpty());
        QVERIFY(below[1]->isAncestorOf(form().childAt(points[0])));
    }
};

PICTARO_GUI_TEST_MAIN(TestViewPanel)
#include "ViewPanelTest.moc"
