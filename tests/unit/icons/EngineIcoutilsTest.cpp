// Our decoding against an independent reader of the same formats, Debian's
// icoutils, where it is installed (skipped otherwise).

#include "EngineHelpers.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

using namespace fixtures;

namespace {

// True only if the program started, ended by itself within 30 seconds and returned 0. A program
// that can't start or runs too long makes waitForFinished give false, so callers see one plain
// failure for each of these cases.
bool RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Every pixel equal, colours compared where they are visible.
void ExpectSamePixels(const QImage &theirs, const IconImage &ours)
{
    // The size check comes first because the loops below take their bounds from one image and read
    // both. A failure here leaves this helper only; the calling test goes on with its next case.
    ASSERT_EQ(theirs.size(), ours.size());
    // A loaded PNG may be indexed or lack an alpha channel, so it is brought to one 32-bit format
    // with unmultiplied colours first.
    const QImage argb = theirs.convertToFormat(QImage::Format_ARGB32);
    int differences = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb a = argb.pixel(x, y);
            const QRgb b = ours.color().pixel(x, y);
            // Alpha must match exactly, and colour counts only where alpha is not zero: 00FFFFFF
            // equals 00000000, but 80FF0000 differs from 80FE0000.
            const bool same = qAlpha(a) == qAlpha(b) && (qAlpha(a) == 0 || (a & 0xFFFFFF) == (b & 0xFFFFFF));
            // The counter moves only on a mismatch, so the first five are printed one by one while
            // the rest are still counted for the check at the end.
            if (!same && differences++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " theirs " << a << " ours " << b;
        }
    EXPECT_EQ(differences, 0);
}

// A 32-bit DIB of a colourful picture with real alpha.
QByteArray ColourfulDib(int seed)
{
    const QImage picture = ColourfulIcon(seed, 32).convertToFormat(QImage::Format_ARGB32);
    DibLayout layout;
    layout.bitCount = 32;
    // The second callback is true exactly where the alpha is zero, so it agrees with the alpha
    // carried in the colours from the first.
    return MakeDib(layout, {}, [&](int x, int y) { return std::uint32_t(picture.pixel(x, y)); },
                   [&](int x, int y) { return qAlpha(picture.pixel(x, y)) == 0; });
}

class EngineIcoutils : public testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests can use both tool paths
    // unchecked. Either tool missing skips every test of the fixture.
    void SetUp() override
    {
        m_icotool = QStandardPaths::findExecutable("icotool");
        m_wrestool = QStandardPaths::findExecutable("wrestool");
        if (m_icotool.isEmpty() || m_wrestool.isEmpty())
            GTEST_SKIP() << "icoutils is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }
    QString m_icotool;
    QString m_wrestool;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(EngineIcoutils, IconFilePixelsMatchIcotool)
{
    struct Case {
        const char *name;
        QByteArray dib;
    };
    // A 32-bit image whose alpha is zero everywhere is left out on purpose:
    // we draw it opaque through its mask, as the platform does, where
    // icotool draws it transparent.
    const Case cases[] = {{"1 bit", TestDib(32, 1)},   {"4 bits", TestDib(32, 4)},
                          {"8 bits", TestDib(32, 8)},  {"24 bits", TestDib(32, 24)},
                          {"32 bits with alpha", TestDib(32, 32, true)},
                          {"colourful 32 bits", ColourfulDib(3)}};
    int number = 0;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString ico = WriteFile(m_dir.filePath(QStringLiteral("%1.ico").arg(number)), MakeIcoFile({{1, test.dib}}));
        // The number moves on here, after the icon file's name has used it, so both files of a
        // case share it: 0.ico and 0.png.
        const QString png = m_dir.filePath(QStringLiteral("%1.png").arg(number++));
        ASSERT_TRUE(RunTool(m_icotool, {"-x", "-o", png, ico}));
        const QImage theirs(png);
        // A null image means the tool reported success but left no readable PNG under that name.
        ASSERT_FALSE(theirs.isNull());
        IconExtractor extractor;
        const ExtractResult ours = extractor.Extract(ico, 0);
        ASSERT_TRUE(ours.hasIcon()) << ours.reason.toStdString();
        ExpectSamePixels(theirs, ours.icon);
    }
}

TEST_F(EngineIcoutils, WrestoolFindsTheSameGroupsInOurExecutables)
{
    IconResources resources;
    // Each image has its own seed, so a picture tells its group apart. The groups get the numbers
    // 11, 12 and 13; the second is then named, which covers both ways of identifying a group.
    for (std::uint16_t i = 1; i <= 3; ++i) {
        resources.images.push_back({i, ColourfulDib(i)});
        resources.groups.push_back({std::nullopt, std::uint16_t(10 + i), {i}});
    }
    resources.groups[1].name = QStringLiteral("MAIN");
    for (const PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
        SCOPED_TRACE(kind == PeKind::Pe32 ? "PE32" : "PE32+");
        // Each kind gets its own folder, or the second pass would also count the icon files left
        // by the first.
        QDir out(m_dir.filePath(kind == PeKind::Pe32 ? "pe32" : "pe64"));
        ASSERT_TRUE(out.mkpath("."));
        const QString exe = WriteFile(out.filePath("program.exe"), MakePe(resources, kind));
        // Resource type 14 is the icon group, so the tool writes one icon file for each group.
        ASSERT_TRUE(RunTool(m_wrestool, {"-x", "-t14", "-o", out.path(), exe}));
        const QStringList icons = out.entryList({"*.ico"}, QDir::Files, QDir::Name);
        ASSERT_EQ(icons.size(), 3);
        // Each group wrestool rebuilt as an icon file draws as ours does.
        IconExtractor extractor;
        std::vector<IconImage> fromExe;
        for (int i = 0; i < extractor.Count(exe); ++i)
            fromExe.push_back(extractor.Extract(exe, i).icon);
        // Also catches a failed count, which would leave the loop above without a pass.
        ASSERT_EQ(fromExe.size(), 3u);
        for (const QString &name : icons) {
            const ExtractResult fromIco = extractor.Extract(out.filePath(name), 0);
            ASSERT_TRUE(fromIco.hasIcon()) << name.toStdString();
            // Matched by picture, not position: the files are sorted by name, which need not
            // follow the extractor's index order.
            const bool found = std::any_of(fromExe.begin(), fromExe.end(), [&](const IconImage &icon) {
                return icon.color() == fromIco.icon.color();
            });
            EXPECT_TRUE(found) << name.toStdString();
        }
    }
}
