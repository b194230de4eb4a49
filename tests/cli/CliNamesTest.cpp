// Names are whatever a folder or a file says. On a terminal and in messages
// their control characters are shown, never sent: no name sets the
// terminal's title or starts a forged line of its own; JSON keeps their
// bytes. Text put into a message is never read as one of its placeholders.

#include "CliSupport.h"
#include "support/ResourceWriters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace clitest;

// ESC ] 0 ; ... BEL sets a terminal's title; U+009B is the one-character
// form of ESC [; the newline would start a forged line.
const QString kHostile = QString::fromUtf8("name%1with%2\x1b]0;title\x07\nforged\xc2\x9b.exe");
const QString kShown = QStringLiteral("name%1with%2\\x1b]0;title\\x07\\x0aforged\\u009b.exe");

TEST_F(CommandLine, NamesShowTheirControlCharactersAndKeepTheirPlaceholders)
{
    const QString missing = dir.filePath(kHostile);
    const CliRun failed = cli({"count", missing});
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.err.toStdString(),
              ("pictaro-cli: " + dir.filePath(kShown) + ": Cannot open file " + dir.filePath(kShown)
               + ": No such file or directory\n")
                  .toStdString());

    const QString present = write(kHostile, program(1));
    const CliRun counted = cli({"count", present});
    EXPECT_EQ(counted.out.toStdString(), ("1\t" + dir.filePath(kShown) + "\n").toStdString());
    const CliRun listed = cli({"list", present, present});
    EXPECT_EQ(listed.out.count('\n'), 6) << listed.out.toStdString(); // name, icon, image; twice
    EXPECT_TRUE(listed.out.startsWith(dir.filePath(kShown) + ":\n")) << listed.out.toStdString();

    // JSON gives the name exactly.
    const CliRun json = cli({"count", "--json", present});
    const QJsonArray files = QJsonDocument::fromJson(json.rawOut).object()["files"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["file"].toString(), present);

    const CliRun usage = cli({"export", present, kHostile, dir.filePath("out.ico")});
    EXPECT_EQ(usage.err.toStdString(),
              ("pictaro-cli: export: " + kShown + " is not an index\n"
               "Try 'pictaro-cli --help' for more information.\n").toStdString());
}

TEST_F(CommandLine, ResourceNamesShowTheirControlCharactersAndKeepTheirPlaceholders)
{
    fixtures::IconResources resources;
    resources.images.push_back({1, fixtures::SolidDib(32, 24, qRgb(1, 2, 3))});
    resources.groups.push_back({QString::fromUtf8("A\xc2\x85" "B\x1b[2J%1"), 1, {1}});
    // A group naming an image the file lacks: the reason names the group.
    resources.groups.push_back({QStringLiteral("X%1Y"), 2, {7}});
    const QString app = write("app.exe", fixtures::MakePe(resources));
    const CliRun listed = cli({"list", app});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("\tA\\u0085B\\x1b[2J%1\n")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("icon X%1Y names image 7, which is missing")) << listed.out.toStdString();
    EXPECT_FALSE(listed.out.contains(QChar(0x1b)));
}

} // namespace
