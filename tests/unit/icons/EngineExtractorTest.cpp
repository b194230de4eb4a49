// The extractor over files: parsing once, the .mun stand-in, and the service's
// answers.

#include "EngineHelpers.h"
#include "platform/RegularFile.h"
#include "support/ResourceWriters.h"

#include <QDir>

#include <cstdio>

using namespace fixtures;

namespace {

IconResources Groups(int count, QRgb colour)
{
    IconResources resources;
    for (int i = 0; i < count; ++i) {
        resources.images.push_back({std::uint16_t(i + 1), SolidDib(32, 24, colour)});
        resources.groups.push_back({std::nullopt, std::uint16_t(i + 1), {std::uint16_t(i + 1)}});
    }
    return resources;
}

class EngineExtractor : public testing::Test {
protected:
    QString path(const QString &relative)
    {
        const QString full = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        return full;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(EngineExtractor, ParsesAFileOnceForAllItsIndexes)
{
    const QString file = WriteFile(path("three.dll"), MakePe(Groups(3, 0xFFFF0000)));
    IconExtractor extractor;
    ASSERT_EQ(extractor.Count(file), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(extractor.Extract(file, i).hasIcon());
    EXPECT_EQ(extractor.Extract(file, 3).status, ExtractStatus::NoSuchIcon);
    EXPECT_EQ(extractor.filesParsed(), 1);

    // A file that changed is read again, not served stale.
    WriteFile(file, MakePe(Groups(5, 0xFF00FF00)));
    EXPECT_EQ(extractor.Count(file), 5);
    EXPECT_EQ(extractor.filesParsed(), 2);
    EXPECT_EQ(PixelAt(extractor.Extract(file, 4).icon, 16, 16), 0xFF00FF00);
}

TEST_F(EngineExtractor, LibraryWithoutGroupsGivesTheIconsOfItsMunFile)
{
    const QString stub = WriteFile(path("Windows/System32/imagelib.dll"), MakePe({}));
    WriteFile(path("Windows/SystemResources/imagelib.dll.mun"), MakePe(Groups(2, 0xFF0000FF), PeKind::Pe32Plus));
    IconExtractor extractor;
    ASSERT_EQ(extractor.Count(stub), 2);
    EXPECT_EQ(PixelAt(extractor.Extract(stub, 1).icon, 16, 16), 0xFF0000FF);
    EXPECT_TRUE(extractor.Inspect(stub).iconSource.endsWith("imagelib.dll.mun"));

    // A library with icons of its own keeps them.
    const QString own = WriteFile(path("Windows/System32/ownicons.dll"), MakePe(Groups(1, 0xFFFF0000)));
    WriteFile(path("Windows/SystemResources/ownicons.dll.mun"), MakePe(Groups(4, 0xFF0000FF)));
    EXPECT_EQ(extractor.Count(own), 1);

    // Only libraries and programs look for one.
    const QString control = WriteFile(path("Windows/System32/panel.cpl"), MakePe({}));
    WriteFile(path("Windows/SystemResources/panel.cpl.mun"), MakePe(Groups(2, 0xFF0000FF)));
    EXPECT_EQ(extractor.Count(control), 0);

    // A mounted disk may spell the folder in another case.
    const QString mounted = WriteFile(path("win/system32/shellres.exe"), MakePe({}));
    WriteFile(path("win/systemresources/SHELLRES.EXE.MUN"), MakePe(Groups(3, 0xFF0000FF)));
    EXPECT_EQ(extractor.Count(mounted), 3);

    // No stand-in: no icons, but still a file the service reads.
    const QString alone = WriteFile(path("Windows/System32/plain.dll"), MakePe({}));
    EXPECT_EQ(extractor.Count(alone), 0);
    EXPECT_EQ(extractor.Extract(alone, 0).code(), 0);
}

TEST_F(EngineExtractor, AnswersCountThenIconsThenBelowTwo)
{
    IconExtractor extractor;
    const QString program = WriteFile(path("two.exe"), MakeNe(Groups(2, 0xFFFF0000)));
    EXPECT_EQ(extractor.Count(program), 2);
    const ExtractResult first = extractor.Extract(program, 0);
    EXPECT_GE(first.code(), 2);
    EXPECT_EQ(first.icon.size(), QSize(32, 32));
    EXPECT_EQ(extractor.Extract(program, 2).code(), 0);

    const QString text = WriteFile(path("readme.exe"), "plain text, whatever the extension");
    EXPECT_EQ(extractor.Count(text), -1);
    EXPECT_EQ(extractor.Extract(text, 0).code(), 1);

    EXPECT_EQ(extractor.Count(path("missing.dll")), -1);
    EXPECT_EQ(extractor.Extract(path("missing.dll"), 0).code(), 1);
    EXPECT_EQ(extractor.Extract(m_dir.path(), 0).code(), 1) << "a folder is not read";
}

TEST_F(EngineExtractor, HoldsNoFileOpenBetweenCalls)
{
    // An open or mapped file would keep a stick from being unmounted while the
    // program merely shows the icons of its files.
    const QString file = WriteFile(path("two.dll"), MakePe(Groups(2, 0xFF0000FF)));
    const auto heldOpen = [&] {
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &entry : descriptors.entryInfoList(QDir::System))
            if (entry.symLinkTarget() == QFileInfo(file).canonicalFilePath())
                return true;
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(file));
    };
    IconExtractor extractor;
    ASSERT_EQ(extractor.Count(file), 2);
    EXPECT_FALSE(heldOpen());
    EXPECT_EQ(PixelAt(extractor.Extract(file, 1).icon, 16, 16), 0xFF0000FF);
    EXPECT_FALSE(heldOpen());
    EXPECT_EQ(extractor.filesParsed(), 1);
}

TEST_F(EngineExtractor, ReadsTheFileItsCallerOpenedWhileTheCallerHoldsIt)
{
    const QString file = WriteFile(path("three.dll"), MakePe(Groups(3, 0xFFFF0000)));
    auto opened = std::make_shared<const RegularFile>(file);
    IconExtractor extractor;
    const auto parsed = extractor.Open(file, opened);
    // The name now leads to another file: the one opened is still read,
    // and the name is not looked up again.
    const QString other = WriteFile(path("five.dll"), MakePe(Groups(5, 0xFF00FF00)));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(extractor.Count(file), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PixelAt(extractor.Extract(file, i).icon, 16, 16), 0xFFFF0000);
    EXPECT_EQ(extractor.filesParsed(), 1);

    // Another thread's extractor takes the parse over and reads the same
    // open file, without parsing it again.
    IconExtractor adopter;
    adopter.Adopt(parsed);
    EXPECT_EQ(adopter.Count(file), 3);
    EXPECT_EQ(PixelAt(adopter.Extract(file, 2).icon, 16, 16), 0xFFFF0000);
    EXPECT_EQ(adopter.filesParsed(), 0);

    // Once the caller lets go, the name counts again.
    opened.reset();
    EXPECT_EQ(extractor.Count(file), 5);
    EXPECT_EQ(extractor.filesParsed(), 2);
}

// An icon asked for at several sizes, and its images decoded for a tool,
// decode each image once: a PNG is inflated once in a run.
TEST_F(EngineExtractor, DecodesEachImageOnceWhateverTheSizesAsked)
{
    IconResources resources;
    resources.images = {{1, SolidDib(32, 24, 0xFFFF0000)}, {2, PngBytes(SolidImage(256, 0xFF00FF00))}};
    resources.groups = {{std::nullopt, 1, {1, 2}}, {std::nullopt, 2, {2}}};
    const QString file = WriteFile(path("two.dll"), MakePe(resources));
    IconExtractor extractor;
    ASSERT_TRUE(extractor.Extract(file, 0).hasIcon()); // the 32 x 32 bitmap
    const ExtractResult largest = extractor.Draw(file, 0, kLargestImage);
    ASSERT_TRUE(largest.hasIcon());
    ASSERT_TRUE(largest.drawnFrom && largest.drawnFrom->info.png);
    EXPECT_EQ(largest.icon.size(), QSize(256, 256));
    for (const int size : {256, 48, 32})
        EXPECT_TRUE(extractor.Draw(file, 1, size).hasIcon()) << size;
    EXPECT_TRUE(extractor.DecodeImage(file, *largest.drawnFrom));
    EXPECT_EQ(extractor.imagesDecoded(), 2u);
}
