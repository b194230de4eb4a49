// The help pages describe what the window offers: each is well-formed, and
// every item of both context menus, the view sizes and the two panel captions
// appear in it as the window shows them in the page's language, so a renamed
// command cannot leave a page describing one that no longer exists. The
// program shows the page of its language.

#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "platform/Translations.h"
#include "support/WindowUnderTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>


namespace {

QString helpPagePath(const QString &ending)
{
    return QDir::cleanPath(QStringLiteral(PICTARO_TEST_DATA "/../../doc/pictaro") + ending);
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

// Each page is checked against the window in its own language: English
// without a translation, German and French with theirs.
class TestHelpPage : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The page's text, its words separated as a reader sees them, and its
    // language; the test fails where the page is not well-formed.
    static bool readPage(const QString &path, QString &text, QString &language)
    {
        QFile page(path);
        if (!page.open(QIODevice::ReadOnly)) {
            qWarning("%s cannot be read", qPrintable(path));
            return false;
        }
        QXmlStreamReader reader(&page);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("html"))
                language = reader.attributes().value(QStringLiteral("lang")).toString();
            if (reader.isCharacters())
                text += reader.text();
            else if (reader.isStartElement() || reader.isEndElement())
                text += QLatin1Char(' ');
        }
        if (reader.hasError()) {
            qWarning("%s, line %lld: %s", qPrintable(path), reader.lineNumber(), qPrintable(reader.errorString()));
            return false;
        }
        text = text.simplified();
        return true;
    }

private slots:
    void cleanup() { InstallTranslators(QLocale::c(), {QStringLiteral(PICTARO_TRANSLATIONS)}); }

    void everyCommandIsDescribedInEachLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "C" << ".html" << "en";
        QTest::newRow("German") << "de_DE" << ".de.html" << "de";
        QTest::newRow("French") << "fr_FR" << ".fr.html" << "fr";
    }

    void everyCommandIsDescribedInEachLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, ending);
        QFETCH(QString, language);
        QString text, pageLanguage;
        QVERIFY(readPage(helpPagePath(ending), text, pageLanguage));
        QCOMPARE(pageLanguage, language);
        InstallTranslators(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale),
                           {QStringLiteral(PICTARO_TRANSLATIONS)});
        FakeServices::current().reset();
        PictaroApplication::setExecutablePath(m_dir.filePath(QStringLiteral("pictaro")));
        MainWindow form;
        const auto verifyMentioned = [&](const QString &caption) {
            QVERIFY2(text.contains(caption),
                     qPrintable(QStringLiteral("\"%1\" is not in the help page %2").arg(caption, ending)));
        };

        // Both context menus, the view sizes and the two panel captions.
        for (const QMenu *popup : {form.controls().FileMenu, form.controls().IconMenu}) {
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
        for (int i = 0; i < 4; ++i) {
            auto *size = form.findChild<QAbstractButton *>(QStringLiteral("ViewSizeItem%1").arg(i));
            QVERIFY(size);
            verifyMentioned(size->text());
        }
        verifyMentioned(form.controls().ExtractedCaption->text());
        verifyMentioned(form.controls().LibraryCaption->text());

        // The page the program shows is the one of its language.
        QFile::remove(m_dir.filePath(QStringLiteral("pictaro.html")));
        for (const QString &copy : {QStringLiteral(".html"), ending})
            QFile::copy(helpPagePath(copy), m_dir.filePath(QStringLiteral("pictaro") + copy));
        ShowStartedUp(form);
        QCOMPARE(PictaroApplication::helpFile(), m_dir.filePath(QStringLiteral("pictaro") + ending));
    }
};

PICTARO_GUI_TEST_MAIN(TestHelpPage)
#include "HelpPageTest.moc"
