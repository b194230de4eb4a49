#include "platform/Translations.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The translators installed last; the application refers to them, so they
// live until they are replaced.
std::unique_ptr<QTranslator> programTranslator;
std::unique_ptr<QTranslator> qtTranslator;

bool IsTextsOwnLanguage(const QLocale &locale)
{
    return locale.language() == QLocale::C || locale.language() == QLocale::English;
}

// Whether any translation can serve `locale`: not when the first of its
// languages is the texts' own.
bool AsksForTranslation(const QLocale &locale)
{
    const QStringList languages = locale.uiLanguages();
    return !languages.isEmpty() && !IsTextsOwnLanguage(QLocale(languages.first()));
}

// A translator from the first folder holding `name` for the first of
// `locale`'s languages that has one, or none. English, wherever it stands in
// the list, is the texts' own language and ends the search.
std::unique_ptr<QTranslator> Load(const QLocale &locale, const QString &name, const QStringList &folders)
{
    for (const QString &language : locale.uiLanguages()) {
        const QLocale one(language);
        if (IsTextsOwnLanguage(one))
            return nullptr;
        for (const QString &folder : folders) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(one, name, QStringLiteral("_"), folder))
                return translator;
        }
    }
    return nullptr;
}

// The C library's rule: in the C locale (LC_ALL, LC_MESSAGES or LANG, the
// first that is set, is "C", "C.<charset>" or "POSIX", or none is set) texts
// stay as written, whatever languages LANGUAGE lists.
bool MessagesInCLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return true;
}

void Replace(std::unique_ptr<QTranslator> &installed, std::unique_ptr<QTranslator> next)
{
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = std::move(next);
    if (installed)
        QCoreApplication::installTranslator(installed.get());
}

} // namespace

QStringList TranslationFolders(const QString &exeFolder)
{
    const QDir beside(exeFolder);
    QStringList folders = {beside.absoluteFilePath(QStringLiteral("translations")),
                           QDir::cleanPath(beside.absoluteFilePath(QStringLiteral("../share/pictaro/translations"))),
                           QStringLiteral(PICTARO_DATADIR "/pictaro/translations")};
    folders.removeDuplicates();
    return folders;
}

bool InstallTranslators(const QLocale &locale, const QStringList &folders)
{
    // Qt's folder is asked for only when a translation is wanted: asking
    // reads its configuration, a cost every start in English would pay.
    const bool wanted = AsksForTranslation(locale);
    Replace(programTranslator, wanted ? Load(locale, QStringLiteral("pictaro"), folders) : nullptr);
    Replace(qtTranslator,
            wanted ? Load(locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
                   : nullptr);
    return programTranslator != nullptr;
}

bool TranslationWanted()
{
    return !MessagesInCLocale() && AsksForTranslation(QLocale::system());
}

bool InstallTranslators()
{
    return InstallTranslators(MessagesInCLocale() ? QLocale::c() : QLocale::system(),
                              TranslationFolders(QCoreApplication::applicationDirPath()));
}
