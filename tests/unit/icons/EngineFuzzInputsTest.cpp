// Inputs of the fuzz harnesses: the seeds they start from, and every input
// that ever made a reader fail, kept in tests/data/regressions/<format>/.

#include "EngineHelpers.h"
#include "icons/qt/PictureImage.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "platform/Exceptions.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QDirIterator>

#include <map>

using namespace fixtures;

namespace {

// Small files of each format, with the features each reader handles:
// named and numbered groups, every depth, PNG images, several images a group.
std::map<QString, std::vector<QByteArray>> SeedFiles()
{
    IconResources mixed;
    mixed.images = {{1, TestDib(16, 1)}, {2, TestDib(16, 4)}, {3, TestDib(8, 32, true)},
                    {4, PngBytes(SolidImage(8, 0xFF3366CC))}};
    mixed.groups = {{QStringLiteral("MAIN"), 0, {1, 2}}, {std::nullopt, 5, {3}}, {std::nullopt, 9, {4, 1}}};
    IconResources deep;
    deep.images = {{1, TestDib(8, 8)}, {2, TestDib(8, 16)}, {3, TestDib(8, 24)}};
    deep.groups = {{std::nullopt, 1, {1, 2, 3}}};

    std::map<QString, std::vector<QByteArray>> seeds;
    seeds["fuzz_pe"] = {MakePe(mixed), MakePe(deep, PeKind::Pe32Plus)};
    seeds["fuzz_ne"] = {MakeNe(mixed), MakeNe(deep, true)};
    seeds["fuzz_ico"] = {MakeIcoFile(mixed.images), MakeIcoFile(deep.images)};
    seeds["fuzz_iconrecord"] = {BuildIconRecord(IconImageOf(ColourfulIcon(1))), MakeIconFile(TestDib(32, 8)),
                                MakeIcoFile({{1, PngBytes(SolidImage(16, 0xFF00AA00))}})};
    return seeds;
}

// Runs a regression input through the reader of its format, as the harness
// does, then through the extractor as a file.
void Replay(const QString &format, const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (format == QLatin1String("iconrecord")) {
        IconGraphic icon;
        try {
            icon.LoadRecord(bytes);
            (void)icon.Image();
        } catch (const Exception &) {
        }
        return;
    }
    (void)IconsOf(bytes);
    IconExtractor extractor;
    const int count = extractor.Count(path);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(extractor.Extract(path, i).status, ExtractStatus::NotReadable);
}

} // namespace

// Writes the seed files when PICTARO_WRITE_FUZZ_SEEDS names a folder (the
// fuzz/seeds folder of the source tree, to refresh the committed ones).
TEST(EngineFuzzInputs, WriteSeedsWhenAsked)
{
    const QString target = qEnvironmentVariable("PICTARO_WRITE_FUZZ_SEEDS");
    if (target.isEmpty())
        GTEST_SKIP() << "set PICTARO_WRITE_FUZZ_SEEDS to a folder to write the seeds";
    for (const auto &[harness, files] : SeedFiles()) {
        QDir dir(target + "/" + harness);
        ASSERT_TRUE(dir.mkpath("."));
        for (std::size_t i = 0; i < files.size(); ++i)
            WriteFile(dir.filePath(QStringLiteral("seed%1").arg(i)), files[i]);
    }
}

TEST(EngineFuzzInputs, SeedsAreReadable)
{
    for (const auto &[harness, files] : SeedFiles()) {
        if (harness == QLatin1String("fuzz_iconrecord"))
            continue;
        for (const QByteArray &file : files)
            EXPECT_FALSE(IconsOf(file).empty()) << harness.toStdString();
    }
}

TEST(EngineFuzzInputs, RegressionsStayFixed)
{
    const QDir root(QStringLiteral(PICTARO_TEST_DATA "/regressions"));
    int replayed = 0;
    for (const QString &format : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator it(root.filePath(format), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            SCOPED_TRACE(path.toStdString());
            Replay(format, path);
            ++replayed;
        }
    }
    if (replayed == 0)
        GTEST_SKIP() << "no regression inputs yet";
}
