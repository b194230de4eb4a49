// The tool in the user's language: its messages on standard error and its
// help follow the locale, while what scripts read (the counts and listings
// on standard output, JSON answers with the reasons they give, the names of
// the files it writes) stays the same in every language.

#include "CliSupport.h"

#include <QDir>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using namespace clitest;

// Runs the tool with the locale variables given and no others.
CliRun cliWithLocale(const QStringList &arguments, const QStringList &locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString &setting : locale)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return cliWithEnvironment(arguments, environment);
}

const QStringList French = {"LANG=fr_FR.UTF-8"};

TEST_F(CommandLine, SpeaksFrenchUnderAFrenchLocale)
{
    const QString exe = write("two.exe", program(2));
    const CliRun run = cliWithLocale({"extract", "-o", dir.filePath("out.ics"), exe}, French);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.toStdString(), "2 icônes de 1 fichiers\n");

    const CliRun none = cliWithLocale({"extract", write("notes.txt", "hello")}, French);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err.toStdString(), "0 icônes de 1 fichiers\nAucune icône trouvée !\n");

    const CliRun usage = cliWithLocale({"extract", "--size", "7", exe}, French);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.toStdString(), "pictaro-cli : extract : --size demande --png\n"
                                       "Essayez « pictaro-cli --help » pour plus d'informations.\n");

    const CliRun missing = cliWithLocale({"count", dir.filePath("missing.exe")}, French);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.indexOf(QStringLiteral("Impossible d'ouvrir le fichier")), -1) << missing.err.toStdString();

    const CliRun help = cliWithLocale({"--help"}, French);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage : pictaro-cli COMMANDE"))) << help.out.toStdString();
}

TEST_F(CommandLine, WhatScriptsReadIsTheSameInEveryLanguage)
{
    const QString exe = write("two.exe", program(2));
    const QString ics = dir.filePath("out.ics");
    ASSERT_EQ(cli({"extract", "-o", ics, exe}).status, 0);
    const QString missing = dir.filePath("missing.exe");
    const QString text = write("notes.txt", "hello");
    const QList<QStringList> commands = {
        {"count", exe, ics},
        {"count", "--json", exe, missing},
        {"list", exe, ics},
        {"list", "--json-lines", exe, ics, missing, text},
        {"extract", "--json", "--png", dir.filePath("png"), exe, missing},
    };
    for (const QStringList &command : commands) {
        const CliRun english = cli(command);
        for (const char *language : {"fr_FR.UTF-8", "de_DE.UTF-8"}) {
            const CliRun translated = cliWithLocale(command, {QStringLiteral("LANG=") + QLatin1String(language)});
            EXPECT_EQ(translated.status, english.status) << command.join(' ').toStdString();
            EXPECT_EQ(translated.rawOut, english.rawOut) << command.join(' ').toStdString();
        }
    }
    // The pictures' names too.
    const QString french = dir.filePath("fr");
    ASSERT_EQ(cliWithLocale({"extract", "--png", french, "--ico", french, exe}, French).status, 0);
    EXPECT_EQ(QDir(french).entryList(QDir::Files, QDir::Name),
              QStringList({"two.exe-0.ico", "two.exe-0.png", "two.exe-1.ico", "two.exe-1.png"}));
}

TEST_F(CommandLine, StaysEnglishWhereNoTranslationIsWanted)
{
    const QString text = write("notes.txt", "hello");
    const std::string english = "0 icons from 1 files\nNo icons found !\n";
    // A language without a translation; English asked for ahead of French;
    // the C locale, or none, also with LANGUAGE naming French (as the C
    // library has it); and LC_ALL over LANG.
    const QList<QStringList> locales = {
        {"LANG=ja_JP.UTF-8"},
        {"LANG=fr_FR.UTF-8", "LANGUAGE=en_GB:fr"},
        {"LANG=C.UTF-8"},
        {"LANG=C.UTF-8", "LANGUAGE=fr"},
        {"LANGUAGE=fr"},
        {"LANG=fr_FR.UTF-8", "LC_ALL=C"},
    };
    for (const QStringList &locale : locales)
        EXPECT_EQ(cliWithLocale({"extract", text}, locale).err.toStdString(), english) << locale.join(' ').toStdString();
    EXPECT_EQ(cliWithLocale({"extract", text}, {"LANG=de_DE.UTF-8"}).err.toStdString(),
              "0 Symbole aus 1 Dateien\nKeine Symbole gefunden !\n");
}

} // namespace
