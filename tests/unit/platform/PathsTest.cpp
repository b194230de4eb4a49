/*
 * Checks the path functions against tables of inputs and expected results. The first test wraps
 * each function to take one string and return one, so a single loop can run them all, and it
 * creates no files. The second makes real files in a temporary folder and looks them up by names
 * that differ in case. Both loops use EXPECT_EQ, so a wrong row is reported and the rows after it
 * still run.
 */
#include "platform/Paths.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

TEST(Paths, Helpers)
{
    using Helper = std::function<QString(const QString &)>;
    // The rows hold references to these wrappers, so they share one object per function instead of
    // copying it.
    const Helper addBackslash = AddBackslash, removeBackslash = RemoveBackslash,
                 extractFileExt = ExtractFileExt, expandFileName = ExpandFileName;
    // Only what follows the last dot of the name is replaced: /opt/a.b.exe gives /opt/a.b.INI.
    const Helper toIni = [](const QString &p) { return ChangeFileExt(p, ".INI"); };
    const Helper folderOf = [](const QString &p) { return ExtractFileDir(p); };
    // An empty folder must add no slash, since /a.ico would be an absolute path.
    const Helper joinName = [](const QString &p) { return JoinPath(p, "a.ico"); };
    // Relative inputs are expected under the directory the tests run in, so sub/.. gives cwd
    // itself, though nothing here creates sub.
    const QString cwd = QDir::currentPath();
    const struct {
        const char *helper;
        const Helper &f;
        QString input;
        QString expected;
    } cases[] = {
        {"AddBackslash", addBackslash, "", ""},
        {"AddBackslash", addBackslash, "/", "/"},
        {"AddBackslash", addBackslash, "/media/usb", "/media/usb/"},
        {"AddBackslash", addBackslash, "/media/usb/", "/media/usb/"},
        {"RemoveBackslash", removeBackslash, "/", "/"},
        {"RemoveBackslash", removeBackslash, "", ""},
        {"RemoveBackslash", removeBackslash, "/media/usb/", "/media/usb"},
        {"RemoveBackslash", removeBackslash, "/media/usb", "/media/usb"},
        {"ChangeFileExt", toIni, "/usr/bin/pictaro", "/usr/bin/pictaro.INI"},
        {"ChangeFileExt", toIni, "/opt/pictaro.bin", "/opt/pictaro.INI"},
        {"ChangeFileExt", toIni, "/opt/a.b.exe", "/opt/a.b.INI"},
        {"ChangeFileExt", toIni, "/opt/v1.2/pictaro", "/opt/v1.2/pictaro.INI"}, // dot of a folder
        {"ChangeFileExt", toIni, "pictaro", "pictaro.INI"},
        {"ExtractFileExt", extractFileExt, "/x/Icons.ICS", ".ICS"},
        {"ExtractFileExt", extractFileExt, "/x/archive.tar.gz", ".gz"},
        {"ExtractFileExt", extractFileExt, "/x.d/file", ""},
        {"ExtractFileExt", extractFileExt, "/x/file.", "."},
        {"ExtractFileExt", extractFileExt, "", ""},
        {"ExtractFileDir", folderOf, "/usr/bin/pictaro", "/usr/bin"},
        {"ExtractFileDir", folderOf, "/pictaro", "/"},
        {"ExtractFileDir", folderOf, "/", "/"},
        {"ExtractFileDir", folderOf, "pictaro", "."},
        {"ExtractFileDir", folderOf, "/usr/bin/", "/usr/bin"},
        {"JoinPath", joinName, "/x", "/x/a.ico"},
        {"JoinPath", joinName, "/x/", "/x/a.ico"},
        {"JoinPath", joinName, "/", "/a.ico"},
        {"JoinPath", joinName, "", "a.ico"},
        {"ExpandFileName", expandFileName, "/a/b/../c", "/a/c"},
        {"ExpandFileName", expandFileName, "/a/./b/", "/a/b"},
        {"ExpandFileName", expandFileName, "sub/..", cwd},
        {"ExpandFileName", expandFileName, "file.ico", cwd + "/file.ico"},
        {"ExpandFileName", expandFileName, "/..", "/"},
        {"ExpandFileName", expandFileName, "/a/../../b", "/b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.f(c.input), c.expected) << c.helper << "(\"" << c.input.toStdString() << "\")";
}

TEST(Paths, FindsANameIgnoringTheCaseOfAToZ)
{
    QTemporaryDir dir;
    // Qt gives an empty path when the folder could not be made, and the files below would then
    // land in the root directory.
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    // In UTF-8 the byte E9 opens a three-byte sequence, which the dot cannot continue.
    const QString undecodable = DecodeFileName("Caf\xE9.MUN"); // not UTF-8
    for (const QString &name : {QStringLiteral("SystemResources"), QStringLiteral("\u00C4rger.dll"), undecodable}) {
        // By its bytes: Qt's file classes would not keep those of the undecodable name.
        std::FILE *file = std::fopen(EncodeFileName(folder + '/' + name).constData(), "w");
        ASSERT_NE(file, nullptr) << name.toStdString();
        std::fclose(file);
    }
    // A match comes back as spelled on disk, with one slash even if the folder already ends in
    // one. The capital Ä in the last Ärger row matches exactly, so only its A to Z letters need
    // folding.
    const struct {
        QString folder;
        QString name;
        QString found; // empty: none
    } cases[] = {
        {folder, "systemresources", folder + "/SystemResources"},
        {folder, "SYSTEMRESOURCES", folder + "/SystemResources"},
        {folder + '/', "SystemResources", folder + "/SystemResources"},
        {folder, "systemresource", ""},             // a prefix is another name
        {folder, "\u00E4rger.dll", ""},           // letters beyond A-Z keep their case
        {folder, "\u00C4RGER.DLL", folder + "/\u00C4rger.dll"},
        {folder, DecodeFileName("caf\xE9.mun"), folder + '/' + undecodable}, // bytes kept both ways
        {folder + "/missing", "systemresources", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindNameIgnoringAsciiCase(c.folder, c.name), c.found) << c.name.toStdString();
}
