// The help page describes what the window offers: it is well-formed, and every
// item of both context menus, the view sizes and the two panel captions appear
// in it as the window shows them, so a renamed command cannot leave the page
// describing one that no longer exists.

#include "support/TestMain.h"

#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace {

QString helpPagePath()
{
    return QDir::cleanPath(QStringLiteral(PICTARO_TEST_DATA "/../../doc/pictaro.html"));
}

// A caption as the user reads it: "&" marks the access key, "&&" is one "&".
QString shownCaption(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

} // namespace

class TestHelpPage : public QObject {
    Q_OBJECT

private:
    QString m_text;
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;

    void verifyMentioned(const QString &caption)
    {
        QVERIFY2(m_text.contains(caption), qPrintable(QStringLiteral("\"%1\" is not in the help page").arg(caption)));
    }

private slots:
    void initTestCase()
    {
        QFile page(helpPagePath());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QXmlStreamReader reader(&page);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isCharacters())
                m_text += reader.text();
            else if (reader.isStartElement() || reader.isEndElement())
                m_text += QLatin1Char(' ');
        }
        QVERIFY2(!reader.hasError(), qPrintable(QStringLiteral("line %1: %2")
                                                    .arg(reader.lineNumber())
                                                    .arg(reader.errorString())));
        m_text = m_text.simplified();

        FakeServices::current().reset();
        PictaroApplication::setExecutablePath(m_dir.filePath(QStringLiteral("pictaro")));
        m_form = std::make_unique<MainWindow>();
    }

    void cleanupTestCase() { m_form.reset(); }

    void menuItemsAreDescribed_data()
    {
        QTest::addColumn<bool>("icons");
        QTest::newRow("file list") << false;
        QTest::newRow("icon panels") << true;
    }

    void menuItemsAreDescribed()
    {
        QFETCH(bool, icons);
        const QMenu *popup = icons ? m_form->IconMenu : m_form->FileMenu;
        QVERIFY(popup);
        int items = 0;
        for (const QAction *item : popup->actions()) {
            if (item->isSeparator())
                continue;
            ++items;
            verifyMentioned(shownCaption(item->text()));
        }
        QVERIFY(items > 0);
    }

    void viewSizesAndPanelsAreDescribed()
    {
        for (int i = 0; i < 4; ++i) {
            auto *size = m_form->findChild<QAbstractButton *>(QStringLiteral("ViewSizeItem%1").arg(i));
            QVERIFY(size);
            verifyMentioned(size->text());
        }
        verifyMentioned(QStringLiteral("Extracted :"));
        verifyMentioned(QStringLiteral("Library :"));
    }
};

PICTARO_GUI_TEST_MAIN(TestHelpPage)
#include "HelpPageTest.moc"
