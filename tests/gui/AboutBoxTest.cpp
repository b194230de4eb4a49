// The about box's mouse: a click is a press and a release on the same part of
// the box; the link parts open the page, the maker's name does nothing, every
// other part closes the box. Also which lines are centred.

#include "app/AboutBox.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void init();

    void onlyTitleAndCommentsAreCentred();
    void aClickIsAPressAndAReleaseOnTheSamePart_data();
    void aClickIsAPressAndAReleaseOnTheSamePart();
    void aDoubleClickOnTheLinkOpensThePageOnce();
    void theLinkOpensFromTheKeyboard();
    void theTextIsReadableOnItsGround();

private:
    int opened() const { return int(FakeServices::current().help.requests.size()); }
    const QString m_page = QStringLiteral("/usr/share/pictaro/pictaro.html");
};

void TestAboutBox::init()
{
    FakeServices::current().reset();
    PictaroApplication::setHelpFile(m_page);
}

void TestAboutBox::onlyTitleAndCommentsAreCentred()
{
    AboutBox box(nullptr);
    QVERIFY(box.Title->alignment() & Qt::AlignHCenter);
    QVERIFY(box.Comments->alignment() & Qt::AlignHCenter);
    QVERIFY(box.RightsLabel->alignment() & Qt::AlignLeft);
    QVERIFY(box.HelpPageLabel->alignment() & Qt::AlignLeft);
    QVERIFY(box.HelpPageLink->alignment() & Qt::AlignLeft);
}

void TestAboutBox::aClickIsAPressAndAReleaseOnTheSamePart_data()
{
    QTest::addColumn<QString>("part");     // object name; "AboutBox" is the box itself
    QTest::addColumn<QPoint>("at");        // where on it; (0, 0) for its centre
    QTest::addColumn<QString>("outcome");  // "closes", "opens" or "nothing"

    QTest::newRow("box border") << "AboutBox" << QPoint(2, 2) << "closes";
    QTest::newRow("panel") << "Frame" << QPoint(5, 5) << "closes";
    QTest::newRow("program picture") << "ProgramPicture" << QPoint() << "closes";
    QTest::newRow("title") << "Title" << QPoint() << "closes";
    QTest::newRow("rights line") << "RightsLabel" << QPoint() << "closes";
    QTest::newRow("second line") << "Comments" << QPoint() << "closes";
    QTest::newRow("link picture") << "HelpLinkPicture" << QPoint() << "opens";
    QTest::newRow("link text") << "HelpPageLink" << QPoint() << "opens";
    QTest::newRow("maker's name") << "HelpPageLabel" << QPoint() << "nothing";
}

void TestAboutBox::aClickIsAPressAndAReleaseOnTheSamePart()
{
    QFETCH(QString, part);
    QFETCH(QPoint, at);
    QFETCH(QString, outcome);
    AboutBox box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QWidget *widget = part == box.objectName() ? &box : box.findChild<QWidget *>(part);
    QVERIFY(widget);
    if (at.isNull())
        at = widget->rect().center();

    // Pressing alone does nothing, and neither does letting go off the part:
    // the user changed their mind.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QVERIFY(box.isVisible());
    QCOMPARE(opened(), 0);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(-4, -4));
    QVERIFY(box.isVisible());
    QCOMPARE(opened(), 0);

    // A release without a press on the part is no click either (the maker's
    // name, pressed here, does nothing on a click of its own).
    QTest::mousePress(box.HelpPageLabel, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QVERIFY(box.isVisible());
    QCOMPARE(opened(), 0);

    // Other buttons do nothing.
    QTest::mouseClick(widget, Qt::RightButton, {}, at);
    QTest::mouseClick(widget, Qt::MiddleButton, {}, at);
    QVERIFY(box.isVisible());

    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QCOMPARE(box.isVisible(), outcome != QLatin1String("closes"));
    QCOMPARE(opened(), outcome == QLatin1String("opens") ? 1 : 0);
    if (outcome == QLatin1String("opens"))
        QCOMPARE(FakeServices::current().help.requests[0].file, m_page);
}

void TestAboutBox::aDoubleClickOnTheLinkOpensThePageOnce()
{
    AboutBox box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // What the window system sends for a double click: the second press is
    // followed by the double click, and the second release ends it.
    QTest::mouseClick(box.HelpPageLink, Qt::LeftButton);
    QTest::mousePress(box.HelpPageLink, Qt::LeftButton);
    QTest::mouseDClick(box.HelpPageLink, Qt::LeftButton);
    QTest::mouseRelease(box.HelpPageLink, Qt::LeftButton);
    QCOMPARE(opened(), 1);
    QVERIFY(box.isVisible());
}

void TestAboutBox::theLinkOpensFromTheKeyboard()
{
    AboutBox box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.HelpPageLink->hasFocus());

    // Tab reaches the link without closing the box; Enter and Space on it
    // open the page and leave the box open; Escape still closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(box.isVisible());
    QVERIFY(box.HelpPageLink->hasFocus());
    QTest::keyClick(box.HelpPageLink, Qt::Key_Return);
    QTest::keyClick(box.HelpPageLink, Qt::Key_Space);
    QCOMPARE(opened(), 2);
    QVERIFY(box.isVisible());
    QTest::keyClick(box.HelpPageLink, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
}

namespace {

double Luminance(QColor colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestAboutBox::theTextIsReadableOnItsGround()
{
    AboutBox box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Each line's colour against what is drawn behind it, read from the
    // box's pixels: at least 4.5:1.
    const QImage shot = box.grab().toImage();
    for (QLabel *label : {box.Title, box.RightsLabel, box.Comments, box.HelpPageLabel, box.HelpPageLink}) {
        const QColor text = label->palette().color(QPalette::WindowText);
        const QPoint corner = label->mapTo(&box, QPoint(0, 0));
        const QColor ground = shot.pixelColor(corner * shot.devicePixelRatio());
        QVERIFY2(Contrast(text, ground) >= 4.5, qPrintable(label->objectName()));
    }
}

PICTARO_GUI_TEST_MAIN(TestAboutBox)
#include "AboutBoxTest.moc"
