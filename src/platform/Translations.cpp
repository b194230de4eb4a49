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

// A translator from the first folder holding `name` for the first of
// `locale`'s languages that has one, or none. English, wherever it stands in
// the list, is the texts' own language and ends the search.
std::unique_ptr<QTranslator> Load(const QLocale &locale, const QString &name, const QStringList &folders)
{
    for (const QString &language : locale.uiLanguages()) {
        const QLocale one(language);
        if (one.language() == QLocale::C || one.language() == QLocale::English)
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
    Replace(programTranslator, Load(locale, QStringLiteral("pictaro"), folders));
    Replace(qtTranslator, Load(locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)}));
    return programTranslator != nullptr;
}

bool InstallTranslators()
{
    return InstallTranslators(MessagesInCLocale() ? QLocale::c() : QLocale::system(),
                              TranslationFolders(QCoreApplication::applicationDirPath()));
}
