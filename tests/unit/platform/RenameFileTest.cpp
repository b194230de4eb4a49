/*
 * Checks that a rename succeeds only onto a free name, and which strings count as the name of one
 * folder entry. The rename steps share real files in a temporary folder, so their order matters:
 * `a` has to exist until it is moved to `c`.
 */
#include "platform/RenameFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    // The marker tells a file that is gone from one that is empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(RenameFileNoReplace, RenamesButNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.exe");
    const QString b = dir.filePath("b.exe");
    const QString c = dir.filePath("c.exe");
    writeFile(a, "A");
    writeFile(b, "B");

    EXPECT_FALSE(RenameFileNoReplace(a, b));
    EXPECT_EQ(readFile(a), "A");
    EXPECT_EQ(readFile(b), "B");

    // A folder blocks the name as a file does, and the source is not moved into it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_FALSE(RenameFileNoReplace(a, dir.filePath("folder")));
    EXPECT_EQ(readFile(a), "A");

    EXPECT_TRUE(RenameFileNoReplace(a, c));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(readFile(c), "A");

    EXPECT_FALSE(RenameFileNoReplace(a, dir.filePath("d.exe"))); // gone
    EXPECT_FALSE(RenameFileNoReplace(c, QString()));
}

TEST(IsPlainFileName, RefusesNamesThatAreNotOneEntry)
{
    // The last name has a zero character inside, where a C string would end, leaving just "a".
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("/"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")})
        EXPECT_FALSE(IsPlainFileName(name)) << name.toStdString();
    for (const QString &name : {QStringLiteral("a.exe"), QStringLiteral(".hidden"), QStringLiteral("..."),
                                QStringLiteral(" lead"), QStringLiteral("a\\b")})
        EXPECT_TRUE(IsPlainFileName(name)) << name.toStdString();
}

} // namespace
