#include "platform/Paths.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

TEST(Paths, Helpers)
{
    using Helper = std::function<QString(const QString &)>;
    const Helper addBackslash = AddBackslash, removeBackslash = RemoveBackslash,
                 extractFileExt = ExtractFileExt, expandFileName = ExpandFileName;
    const Helper toIni = [](const QString &p) { return ChangeFileExt(p, ".INI"); };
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
