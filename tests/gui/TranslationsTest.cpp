// The window in the user's language: the program's translation and Qt's own
// are found for a locale, a text a translation lacks stays English, and a
// language without a translation keeps the whole window English.

#include "app/MainWindow.h"
#include "app/model/PanelGrid.h"
#include "platform/Translations.h"
#include "support/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QLibraryInfo>

// Installs translators for a locale, then checks the texts of a newly made main window, of the
// counted captions and of Qt's own dialogs. Translators belong to the whole application, so the
// order matters: the temporary folder and settings path come first, then the translators, and the
// window last. Each test starts from reset fake services and a new folder, and cleanup puts the C
// locale back so that no language leaks into the next test.
class TestTranslations : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The macro has to expand to a string literal, since QStringLiteral takes nothing else. It is
    // kept as a list because InstallTranslators takes several folders.
    const QStringList m_translations = {QStringLiteral(PICTARO_TRANSLATIONS)};

    // A window made after the translators are installed, as the program makes
    // it; it saves no settings of the user's.
    std::unique_ptr<MainWindow> window()
    {
        // Needs the folder made by init(), and has to run before the window is constructed.
        PictaroApplication::setExecutablePath(m_dir->filePath(QStringLiteral("pictaro")));
        return std::make_unique<MainWindow>();
    }
    // Takes a pointer to a member of Commands, so one helper reads the text of whichever action a
    // test names.
    static QString menuText(const MainWindow &form, QAction *MainWindow::Commands::*item)
    {
        return (form.commands().*item)->text();
    }

private slots:
    void init()
    {
        FakeServices::current().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        // Set before a window exists, so that settings are looked up below the temporary folder;
        // encodeName gives the path in the bytes the file system uses.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    }

    void cleanup() { InstallTranslators(QLocale::c(), m_translations); }

    void theWindowSpeaksTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("extracted"); // the extracted panel's caption
        QTest::addColumn<QString>("library");   // with two icons
        QTest::addColumn<QString>("menuItem");  // the file list's first command
        QTest::addColumn<QString>("hint");

        QTest::newRow("German") << "de_DE" << true << "Extrahiert :" << "Bibliothek : 2 Symbole"
                                << "&Neue Sammlung"
                                << "Mit der rechten Maustaste erreichen Sie die Programmfunktionen !";
        QTest::newRow("Austrian German, by its language") << "de_AT" << true << "Extrahiert :"
                                                          << "Bibliothek : 2 Symbole" << "&Neue Sammlung"
                                                          << "Mit der rechten Maustaste erreichen Sie die "
                                                             "Programmfunktionen !";
        QTest::newRow("French") << "fr_FR" << true << "Extraites :" << "Bibliothèque : 2 icônes"
                                << "&Nouvelle collection"
                                << "Utilisez le bouton droit de la souris pour atteindre les fonctions du "
                                   "programme !";
        QTest::newRow("Japanese: no translation") << "ja_JP" << false << "Extracted :" << "Library : 2 Icons"
                                                  << "&New collection"
                                                  << "Use right mouse button to reach program functions !";
        // Not found is the expected result here too: the texts in the source are already English,
        // so the window is right without a translation.
        QTest::newRow("English") << "en_GB" << false << "Extracted :" << "Library : 2 Icons" << "&New collection"
                                 << "Use right mouse button to reach program functions !";
    }
    void theWindowSpeaksTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, found);
        QFETCH(QString, extracted);
        QFETCH(QString, library);
        QFETCH(QString, menuItem);
        QFETCH(QString, hint);

        // The result tells whether a translation was found, not whether the call worked: false is
        // what the Japanese and English rows expect.
        QCOMPARE(InstallTranslators(QLocale(locale), m_translations), found);
        const auto form = window();
        QCOMPARE(form->controls().ExtractedCaption->text(), extracted);
        // The first argument picks the panel, true for the extracted one and false for the
        // library; the second is the count, which also selects the plural form.
        QCOMPARE(PanelCaption(false, 2), library);
        QCOMPARE(menuText(*form, &MainWindow::Commands::newCollection), menuItem);
        QCOMPARE(form->controls().HintText->text(), hint);
    }

    void singularAndPluralCaptions()
    {
        QVERIFY(InstallTranslators(QLocale(QStringLiteral("de_DE")), m_translations));
        QCOMPARE(PanelCaption(true, 1), QStringLiteral("Extrahiert : 1 Symbol"));
        // German uses the plural for zero, French below the singular: 0 gives "Symbole" but
        // "icône".
        QCOMPARE(PanelCaption(true, 0), QStringLiteral("Extrahiert : 0 Symbole"));
        // Counts take the locale's grouping.
        const QLocale before;
        // Only the default locale changes here; the German translator stays installed. That is why
        // the French step below still expects "Extrahiert", but with a narrow no-break space in 62
        // 192 instead of the German point.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(PanelCaption(true, 62192), QStringLiteral("Extrahiert : 62.192 Symbole"));
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(PanelCaption(true, 62192), QStringLiteral("Extrahiert : 62\u202f192 Symbole"));
        // The default locale is separate from the translators, and cleanup() does not name it, so
        // it is put back here.
        QLocale::setDefault(before);
        QVERIFY(InstallTranslators(QLocale(QStringLiteral("fr_FR")), m_translations));
        QCOMPARE(PanelCaption(false, 1), QStringLiteral("Bibliothèque : 1 icône"));
        QCOMPARE(PanelCaption(false, 0), QStringLiteral("Bibliothèque : 0 icône"));
        // English keeps the one form it always had.
        InstallTranslators(QLocale::c(), m_translations);
        QCOMPARE(PanelCaption(true, 1), QStringLiteral("Extracted : 1 Icons"));
    }

    void aTextTheTranslationLacksStaysEnglish()
    {
        // This folder's translation has the extracted caption and the add command but lacks the
        // texts checked after them, so both languages stand in one window.
        QVERIFY(InstallTranslators(QLocale(QStringLiteral("de_DE")), {QStringLiteral(PICTARO_PARTIAL_TRANSLATIONS)}));
        const auto form = window();
        QCOMPARE(form->controls().ExtractedCaption->text(), QStringLiteral("Extrahiert :"));
        QCOMPARE(menuText(*form, &MainWindow::Commands::addIcons), QStringLiteral("Symbole &hinzufügen"));
        QCOMPARE(form->controls().LibraryCaption->text(), QStringLiteral("Library :"));
        // A counted text without a translation still gets its number filled in.
        QCOMPARE(PanelCaption(false, 3), QStringLiteral("Library : 3 Icons"));
        QCOMPARE(menuText(*form, &MainWindow::Commands::newCollection), QStringLiteral("&New collection"));
        QCOMPARE(form->controls().HintText->text(), QStringLiteral("Use right mouse button to reach program functions !"));
    }

    void aMissingTranslationFolderIsNoError()
    {
        // The path lies in the new temporary folder, where nothing has created "none".
        QVERIFY(!InstallTranslators(QLocale(QStringLiteral("de_DE")), {m_dir->filePath(QStringLiteral("none"))}));
        QCOMPARE(window()->controls().ExtractedCaption->text(), QStringLiteral("Extracted :"));
    }

    void qtsOwnDialogsFollowTheLanguage()
    {
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Qt's translations are installed separately from the program's, so a machine without them
        // skips the test rather than failing it.
        if (!QFileInfo::exists(qtFolder + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's own translations are not installed (Debian: qt6-translations-l10n)");
        InstallTranslators(QLocale(QStringLiteral("de_DE")), m_translations);
        // Looks the text up by Qt's own context, so the answer comes from Qt's translation and not
        // the program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        InstallTranslators(QLocale::c(), m_translations);
        // Installing for the C locale must also take Qt's German translator out again, not just
        // the program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

PICTARO_GUI_TEST_MAIN(TestTranslations)
#include "TranslationsTest.moc"
