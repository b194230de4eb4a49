// What extract writes of each icon (whole icon files, pictures at any size,
// every image) and what list says of every kind of file.

#include "CliSupport.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace {

using namespace clitest;

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kOtherBlue = qRgb(0, 0, 128);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// A program of two icons. The named one comes first, as resource
// directories store names before numbers:
//   0 "MAIN": 48 x 48 at 8 bits, 32 x 32 at 1 bit;
//   1 #1:     16 x 16 at 4 bits (listed twice, offered once), 32 x 32 at
//             32 bits, a 256 x 256 PNG, another 16 x 16 at 4 bits.
struct TwoIcons {
    QByteArray main48 = fixtures::SolidDib(48, 8, kYellow);
    QByteArray main32 = fixtures::SolidDib(32, 1, kYellow);
    QByteArray small = fixtures::SolidDib(16, 4, kBlue);
    QByteArray standard = fixtures::SolidDib(32, 32, kGreen);
    QByteArray large = fixtures::PngBytes(fixtures::SolidImage(256, kRed));
    QByteArray otherSmall = fixtures::SolidDib(16, 4, kOtherBlue);

    QByteArray pe() const
    {
        fixtures::IconResources resources;
        resources.images = {{1, small}, {2, standard}, {3, large}, {4, main48}, {5, main32}, {6, otherSmall}};
        resources.groups = {{QStringLiteral("MAIN"), 0, {4, 5}}, {std::nullopt, 1, {1, 2, 1, 3, 6}}};
        return fixtures::MakePe(resources);
    }
};

QRgb Centre(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST_F(CommandLine, IconFilesHoldEveryImageOfTheGroupAsStored)
{
    const TwoIcons icons;
    const QString exe = write("app.exe", icons.pe());
    const QByteArray record = fixtures::SolidRecord(kBlue);
    const QString ics = write("one.ics", fixtures::CollectionFile({record}));
    const QString out = dir.filePath("ico");
    const CliRun run = cli({"extract", "--ico", out, exe, ics});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "3 icons from 2 files\n");
    EXPECT_EQ(tree(out), QStringList({"app.exe-0.ico", "app.exe-1.ico", "one.ics-0.ico"}));

    // Each entry from the image's own header; each image byte for byte.
    const struct {
        QString file;
        std::vector<IcoImage> images; // width, height, colours, reserved, planes, bits, bytes
    } expected[] = {
        {"app.exe-0.ico", {{48, 48, 0, 0, 1, 8, icons.main48}, {32, 32, 2, 0, 1, 1, icons.main32}}},
        {"app.exe-1.ico",
         {{16, 16, 16, 0, 1, 4, icons.small},
          {32, 32, 0, 0, 1, 32, icons.standard},
          {0, 0, 0, 0, 1, 32, icons.large},
          {16, 16, 16, 0, 1, 4, icons.otherSmall}}},
        // A collection record gives its one image, with a standard entry.
        {"one.ics-0.ico", {{32, 32, 16, 0, 1, 4, record.mid(22, 744)}}},
    };
    for (const auto &file : expected) {
        const std::vector<IcoImage> images = ReadIco(read(QDir(out).filePath(file.file)));
        ASSERT_EQ(images.size(), file.images.size()) << file.file.toStdString();
        for (std::size_t i = 0; i < images.size(); ++i) {
            const IcoImage &got = images[i];
            const IcoImage &want = file.images[i];
            const std::string what = file.file.toStdString() + " image " + std::to_string(i);
            EXPECT_EQ(got.width, want.width) << what;
            EXPECT_EQ(got.height, want.height) << what;
            EXPECT_EQ(got.colours, want.colours) << what;
            EXPECT_EQ(got.reserved, 0) << what;
            EXPECT_EQ(got.planes, 1) << what;
            EXPECT_EQ(got.bitCount, want.bitCount) << what;
            EXPECT_TRUE(got.bytes == want.bytes) << what;
        }
    }
    // The tool reads its own icon files back as the same icon.
    const CliRun listed = cli({"list", QDir(out).filePath("app.exe-0.ico")});
    EXPECT_EQ(listed.out.toStdString(), QStringLiteral("0\t-\n\t48 x 48\t8 bpp\tBMP\t%1 bytes\n"
                                                       "\t32 x 32\t1 bpp\tBMP\t%2 bytes\n")
                                            .arg(icons.main48.size())
                                            .arg(icons.main32.size())
                                            .toStdString());

    // A damaged record is refused, as export refuses it; the others are written.
    QByteArray damaged = fixtures::SolidRecord(kGreen);
    fixtures::Put32(damaged, 22, 7); // a bitmap header of no known size
    const QString mixed = write("mixed.ics", fixtures::CollectionFile({damaged, record}));
    const QString out2 = dir.filePath("ico2");
    const CliRun refused = cli({"extract", "--ico", out2, mixed});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("pictaro-cli: %1/mixed.ics-0.ico: ").arg(out2)))
        << refused.err.toStdString();
    EXPECT_EQ(tree(out2), QStringList{"mixed.ics-1.ico"});
}

TEST_F(CommandLine, PicturesAtTheSizeAskedFor)
{
    const QString exe = write("app.exe", TwoIcons().pe());
    const QString ics = write("one.ics", fixtures::CollectionFile({fixtures::SolidRecord(kBlue)}));
    const struct {
        QString size; // "" for the default
        QSize main;
        QRgb mainColour;
        QSize first;
        QRgb firstColour;
        QSize record;
    } cases[] = {
        {"", {32, 32}, kYellow, {32, 32}, kGreen, {32, 32}},          // exact size, deepest first
        {"48", {48, 48}, kYellow, {48, 48}, kRed, {48, 48}},          // the 256 scaled down, not the 32 up
        {"20", {20, 20}, kYellow, {20, 20}, kGreen, {20, 20}},        // the nearest larger
        {"max", {48, 48}, kYellow, {256, 256}, kRed, {32, 32}},       // the largest at its own size
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath("png" + c.size);
        QStringList arguments{"extract", "--png", out};
        if (!c.size.isEmpty())
            arguments << "--size" << c.size;
        const CliRun run = cli(arguments << exe << ics);
        const std::string what = c.size.toStdString();
        ASSERT_EQ(run.status, 0) << what << run.err.toStdString();
        const QImage main(QDir(out).filePath("app.exe-0.png"));
        const QImage first(QDir(out).filePath("app.exe-1.png"));
        const QImage record(QDir(out).filePath("one.ics-0.png"));
        EXPECT_EQ(main.size(), c.main) << what;
        EXPECT_EQ(Centre(main), c.mainColour) << what;
        EXPECT_EQ(first.size(), c.first) << what;
        EXPECT_EQ(Centre(first), c.firstColour) << what;
        EXPECT_EQ(record.size(), c.record) << what;
        EXPECT_EQ(Centre(record), kBlue) << what;
    }
    // A stored PNG that already is the size asked is written as stored.
    for (const QString size : {"max", "256"}) {
        const QString out = dir.filePath("stored" + size);
        ASSERT_EQ(cli({"extract", "--png", out, "--size", size, exe}).status, 0);
        EXPECT_EQ(read(QDir(out).filePath("app.exe-1.png")), TwoIcons().large) << size.toStdString();
    }
}

TEST_F(CommandLine, EveryImageAsAPictureOfItsOwn)
{
    const TwoIcons icons;
    const QString exe = write("app.exe", icons.pe());
    const QString out = dir.filePath("all");
    const CliRun run = cli({"extract", "--png", out, "--all-sizes", exe});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(tree(out), QStringList({"app.exe-0-32x32-1.png", "app.exe-0-48x48-8.png", "app.exe-1-16x16-4-2.png",
                                      "app.exe-1-16x16-4.png", "app.exe-1-256x256-32.png",
                                      "app.exe-1-32x32-32.png"}));
    // A PNG image stays the file it was; bitmaps become pictures of their colours.
    EXPECT_TRUE(read(QDir(out).filePath("app.exe-1-256x256-32.png")) == icons.large);
    const struct {
        QString name;
        int side;
        QRgb colour;
    } pictures[] = {
        {"app.exe-0-48x48-8.png", 48, kYellow},  {"app.exe-0-32x32-1.png", 32, kYellow},
        {"app.exe-1-16x16-4.png", 16, kBlue},    {"app.exe-1-16x16-4-2.png", 16, kOtherBlue},
        {"app.exe-1-32x32-32.png", 32, kGreen},
    };
    for (const auto &p : pictures) {
        const QImage image(QDir(out).filePath(p.name));
        EXPECT_EQ(image.size(), QSize(p.side, p.side)) << p.name.toStdString();
        EXPECT_EQ(Centre(image), p.colour) << p.name.toStdString();
    }

    // An image whose header reads but whose pixels are missing is named with
    // the reason; the icon still draws from its other image, and the rest
    // of the run is done.
    fixtures::IconResources resources;
    resources.images = {{1, fixtures::SolidDib(32, 32, kGreen)}, {2, fixtures::SolidDib(48, 8, kRed).left(40)}};
    resources.groups = {{std::nullopt, 1, {1, 2}}};
    const QString cut = write("cut.exe", fixtures::MakePe(resources));
    const QString out2 = dir.filePath("all2");
    const CliRun damaged = cli({"extract", "--png", out2, "--all-sizes", cut, exe});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_TRUE(damaged.err.startsWith(QStringLiteral("pictaro-cli: %1: icon 0, image 48 x 48 at 8 bpp: ").arg(cut)))
        << damaged.err.toStdString();
    EXPECT_TRUE(damaged.err.endsWith("\n3 icons from 2 files\n")) << damaged.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out2).filePath("cut.exe-0-32x32-32.png")));
    EXPECT_EQ(tree(out2).size(), 7);
}

TEST_F(CommandLine, IdsPickIcons)
{
    const QString exe = write("app.exe", TwoIcons().pe());
    const QString ico = write("plain.ico", fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 32, kBlue)}}));
    const struct {
        QStringList ids;
        QStringList pictures;
    } cases[] = {
        {{"1"}, {"app.exe-1.png"}},
        {{"#1"}, {"app.exe-1.png"}},
        {{"main"}, {"app.exe-0.png"}}, // names without regard to case
        {{"MAIN", "1"}, {"app.exe-0.png", "app.exe-1.png"}},
        {{"7"}, {}},
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath("png-" + c.ids.join('-'));
        QStringList arguments{"extract", "--png", out};
        for (const QString &id : c.ids)
            arguments << "--id" << id;
        const CliRun run = cli(arguments << exe << ico);
        const std::string what = c.ids.join(' ').toStdString();
        EXPECT_EQ(run.status, c.pictures.isEmpty() ? 1 : 0) << what;
        EXPECT_EQ(tree(out), c.pictures) << what;
    }
    // count and list pick the same icons; an icon file has no id.
    EXPECT_EQ(cli({"count", "--id", "1", exe, ico}).out.toStdString(),
              QStringLiteral("1\t%1\n0\t%2\n").arg(exe, ico).toStdString());
    EXPECT_TRUE(cli({"list", "--id=MAIN", exe}).out.startsWith("0\tMAIN\n"));
    EXPECT_EQ(cli({"list", "--id", "1", exe}).out.count('\n'), 1 + 4);
}

TEST_F(CommandLine, ListDescribesEveryKindOfFile)
{
    const TwoIcons icons;
    const QString exe = write("app.exe", icons.pe());
    fixtures::IconResources resources;
    resources.images = {{1, fixtures::SolidDib(32, 4, kBlue)}};
    resources.groups = {{std::nullopt, 9, {1}}};
    const QString ne = write("old.icl", fixtures::MakeNe(resources, true));
    const QString ics = write("one.ics", fixtures::CollectionFile({fixtures::SolidRecord(kBlue)}));
    const QString text = write("notes.txt", "hello");

    const CliRun one = cli({"list", exe});
    EXPECT_EQ(one.status, 0);
    const auto line = [](int side, int bits, const char *format, const QByteArray &bytes) {
        return QStringLiteral("\t%1 x %1\t%2 bpp\t%3\t%4 bytes\n").arg(side).arg(bits).arg(format).arg(bytes.size());
    };
    const QString appListing = "0\tMAIN\n" + line(48, 8, "BMP", icons.main48) + line(32, 1, "BMP", icons.main32)
        + "1\t#1\n" + line(16, 4, "BMP", icons.small) + line(32, 32, "BMP", icons.standard)
        + line(256, 32, "PNG", icons.large) + line(16, 4, "BMP", icons.otherSmall);
    EXPECT_EQ(one.out.toStdString(), appListing.toStdString());

    // Several files: each listing after its name; a file of nothing the tool
    // reads is an error, and the others are still listed.
    // An NE resource's length is counted in alignment units (16 bytes here).
    const qsizetype neBytes = (fixtures::SolidDib(32, 4, kBlue).size() + 15) / 16 * 16;
    const CliRun several = cli({"list", ics, text, ne});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.out.toStdString(),
              QStringLiteral("%1:\n0\t32 x 32\t4 bpp\n%2:\n0\t#9\n\t32 x 32\t4 bpp\tBMP\t%3 bytes\n")
                  .arg(ics, ne)
                  .arg(neBytes)
                  .toStdString());
    EXPECT_EQ(several.err.toStdString(),
              QStringLiteral("pictaro-cli: %1: not an executable, library, icon file or collection\n")
                  .arg(text)
                  .toStdString());
    // A .ics file that is not a collection keeps its message.
    const CliRun notCollection = cli({"list", write("plain.ics", "not a collection at all")});
    EXPECT_EQ(notCollection.status, 2);
    EXPECT_TRUE(notCollection.err.endsWith("not a collection file (.ics ending with the collection trailer)\n"));

    // The same facts in JSON.
    const CliRun json = cli({"list", "--json", exe, ics, ne});
    EXPECT_EQ(json.status, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json.rawOut, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    const QJsonArray files = root["files"].toArray();
    ASSERT_EQ(files.size(), 3);
    const QJsonObject app = files[0].toObject();
    EXPECT_EQ(app["file"].toString(), exe);
    EXPECT_EQ(app["format"].toString(), "PE32");
    const QJsonArray appIcons = app["icons"].toArray();
    ASSERT_EQ(appIcons.size(), 2);
    EXPECT_EQ(appIcons[0].toObject()["name"].toString(), "MAIN");
    EXPECT_EQ(appIcons[1].toObject()["id"].toInt(), 1);
    const QJsonArray images = appIcons[1].toObject()["images"].toArray();
    ASSERT_EQ(images.size(), 4);
    const QJsonObject png = images[2].toObject();
    EXPECT_EQ(png["width"].toInt(), 256);
    EXPECT_EQ(png["height"].toInt(), 256);
    EXPECT_EQ(png["bits"].toInt(), 32);
    EXPECT_EQ(png["format"].toString(), "PNG");
    EXPECT_EQ(png["bytes"].toInt(), icons.large.size());
    const QJsonObject collection = files[1].toObject();
    EXPECT_EQ(collection["format"].toString(), "collection");
    EXPECT_EQ(collection["records"].toArray()[0].toObject()["record"].toString(), "icon");
    EXPECT_EQ(files[2].toObject()["format"].toString(), "NE");
    EXPECT_EQ(root["skipped"].toInt(), 0);
}

// The collection named as one of the pictures or icon files the run writes:
// refused before anything is written, whichever name reaches the folder.
TEST_F(CommandLine, ACollectionNamedAsAPictureOfTheRunIsRefused)
{
    const QString app = write("app.exe", program(2));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("png")));
    ASSERT_EQ(::symlink("png", QFile::encodeName(dir.filePath("pictures")).constData()), 0);
    const struct {
        const char *collection;
        const char *option;
    } cases[] = {
        {"png/app.exe-1.png", "--png"},
        {"png/../png/./app.exe-0.png", "--png"},
        {"pictures/app.exe-0.png", "--png"},
        {"ico/app.exe-0.ico", "--ico"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.collection);
        const QString collection = dir.filePath(c.collection);
        const CliRun run = cli({"extract", "-o", collection, "--png", dir.filePath("png"), "--ico", dir.filePath("ico"), app});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), ("pictaro-cli: " + collection + ": is also the name of a file that "
                                          + c.option + " writes; nothing was written\n").toStdString());
        EXPECT_EQ(tree(dir.filePath("png")), QStringList());
        EXPECT_FALSE(QFile::exists(dir.filePath("ico")));
    }
    // A collection of another name in the pictures' folder is fine.
    const CliRun beside = cli({"extract", "-o", dir.filePath("png/all.ics"), "--png", dir.filePath("png"), app});
    EXPECT_EQ(beside.status, 0) << beside.err.toStdString();
    EXPECT_EQ(tree(dir.filePath("png")), (QStringList{"all.ics", "app.exe-0.png", "app.exe-1.png"}));
}

} // namespace
