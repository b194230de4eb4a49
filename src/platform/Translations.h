#pragma once
// The program's texts in the user's language: the translation of the
// program's own texts and Qt's for its standard dialogs and buttons, both
// looked up by the languages a locale lists (German for "de-AT" too). A text
// a translation lacks stays English, and a language without a translation
// keeps the program English.

#include <QLocale>
#include <QString>
#include <QStringList>

// Where the program's translations are looked for, in this order: the folder
// "translations" beside the executable (the build tree), the installed data
// folder beside it ("../share/pictaro/translations"), and the data folder the
// build was configured for.
QStringList TranslationFolders(const QString &exeFolder);

// Installs the translators for `locale` into the running application, in
// place of any installed before. The program's translation is the first
// "pictaro_<language>.qm" found in `folders` for the first of the locale's
// languages that has one; Qt's comes from Qt's own translation folder.
// English, or the C locale, in the list before any other language that has
// one, leaves the texts as they are (and removes translators installed
// before). A missing file is no error. Returns whether the program's
// translation was found.
bool InstallTranslators(const QLocale &locale, const QStringList &folders);

// Whether the user's locale asks for a language other than the texts' own
// (English), so that a program that has nothing else to do with an
// application object makes one only then. As with the C library's messages,
// the C locale keeps the texts English also where LANGUAGE names other
// languages.
bool TranslationWanted();

// The same for the user's locale and the folders of the running executable;
// the application object is made. The C locale keeps the texts English, as
// TranslationWanted says.
bool InstallTranslators();
