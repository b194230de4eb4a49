// The extraction engine over each format it reads: which icons, in which
// order, and the pixels that come out.

#include "EngineHelpers.h"
#include "support/ResourceWriters.h"

#include <QColor>

using namespace fixtures;

namespace {

// Distinct colours, one per icon, so that the order can be read off the pixels.
const QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};

// Groups stored in this order: two named ones (not sorted by name, so that
// stored order and sorted order differ), then two numbered ones.
IconResources FourGroups()
{
    // Image i + 1 gets colour i, so the one id in each group below fixes the colour its icon must
    // have.
    IconResources resources;
    for (std::uint16_t i = 0; i < 4; ++i)
        resources.images.push_back({std::uint16_t(i + 1), SolidDib(32, 24, kColours[i])});
    // Sorting would give APPLE, ZED, 2, 7. Both pairs are stored the other way round, so a reader
    // that sorts fails.
    resources.groups = {{QStringLiteral("ZED"), 0, {1}},
                        {QStringLiteral("APPLE"), 0, {2}},
                        {std::nullopt, 7, {3}},
                        {std::nullopt, 2, {4}}};
    return resources;
}

// The asserts here leave only this function; a calling test goes on after a failure. Comparing the
// whole pixel checks its alpha as well.
void ExpectColours(const std::vector<IconImage> &icons, std::vector<QRgb> expected)
{
    ASSERT_EQ(icons.size(), expected.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        ASSERT_FALSE(icons[i].isNull()) << "icon " << i;
        EXPECT_EQ(icons[i].size(), QSize(32, 32));
        EXPECT_EQ(PixelAt(icons[i], 16, 16), expected[i]) << "icon " << i << std::hex << " got "
                                                          << PixelAt(icons[i], 16, 16);
    }
}

// A file that cannot be read gives an empty list, which then fails the caller's comparison. Groups
// without a name appear as # and their number.
std::vector<QString> NamesOf(const QByteArray &file)
{
    std::vector<QString> names;
    const auto set = ReadIconSet(MemorySource(file));
    if (set)
        for (const FileIcon &icon : set->icons)
            names.push_back(icon.name);
    return names;
}

} // namespace

// Both kinds hold the same groups and must give the same icons; only the reported format may
// differ.
TEST(EngineFormats, PeGroupsComeInStoredOrderNamedFirst)
{
    for (const PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
        SCOPED_TRACE(kind == PeKind::Pe32 ? "PE32" : "PE32+");
        const QByteArray file = MakePe(FourGroups(), kind);
        const auto set = ReadIconSet(MemorySource(file));
        ASSERT_TRUE(set.ok()) << set.error().describe().toStdString();
        EXPECT_EQ(set->format, kind == PeKind::Pe32 ? IconFileFormat::Pe32 : IconFileFormat::Pe32Plus);
        EXPECT_EQ(NamesOf(file), (std::vector<QString>{"ZED", "APPLE", "#7", "#2"}));
        ExpectColours(IconsOf(file), {kColours[0], kColours[1], kColours[2], kColours[3]});
        EXPECT_TRUE(set->skipped.empty());
    }
}

// Reading only a file's first icons gives exactly the whole file's first
// icons, whatever lies between them: groups whose images are missing,
// groups naming one image several times or the images of others.
TEST(EngineFormats, FirstIconsAloneAreTheWholeFilesFirst)
{
    IconResources tangled = FourGroups();
    tangled.images.push_back({9, SolidDib(48, 32, kColours[4])});
    // No image has the id 20 or 21, so MISSING and 4 give no icon and the five groups leave three:
    // 3, 5 and 6. Group 3 names image 9 twice, and images 1 and 9 are shared between groups.
    tangled.groups = {{QStringLiteral("MISSING"), 0, {20, 21}}, {std::nullopt, 3, {9, 1, 9}},
                      {std::nullopt, 4, {20}},                  {std::nullopt, 5, {2, 9}},
                      {std::nullopt, 6, {1}}};
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"PE32", MakePe(FourGroups())},
        {"PE32+ with groups that give no icon and shared images", MakePe(tangled, PeKind::Pe32Plus)},
        {"NE", MakeNe(tangled)},
    };
    // Compares the name and, for each candidate in order, where its bytes lie and its width.
    // Nothing is decoded, so this checks the choice of images, not their pixels.
    const auto same = [](const FileIcon &a, const FileIcon &b) {
        if (a.name != b.name || a.candidates.size() != b.candidates.size())
            return false;
        for (std::size_t i = 0; i < a.candidates.size(); ++i)
            if (a.candidates[i].extent != b.candidates[i].extent || a.candidates[i].info.width != b.candidates[i].info.width)
                return false;
        return true;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySource source(c.file);
        const auto whole = ReadIconSet(source);
        ASSERT_TRUE(whole.ok());
        ASSERT_GE(whole->icons.size(), 3u);
        // Goes one past the number of icons, where asking for too many must simply give them all:
        // with three icons, asking for 1, 2, 3 and 4 gives 1, 2, 3 and 3.
        for (std::size_t wanted = 1; wanted <= whole->icons.size() + 1; ++wanted) {
            SCOPED_TRACE(wanted);
            const auto first = ReadIconSet(source, wanted);
            ASSERT_TRUE(first.ok());
            ASSERT_EQ(first->icons.size(), std::min(wanted, whole->icons.size()));
            for (std::size_t i = 0; i < first->icons.size(); ++i)
                EXPECT_TRUE(same(first->icons[i], whole->icons[i])) << "icon " << i;
        }
    }
}

// The same groups are written as a program and as an icon library, and both must read alike.
TEST(EngineFormats, NeProgramAndIconLibrary)
{
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "icon library" : "program");
        const QByteArray file = MakeNe(FourGroups(), library);
        const auto set = ReadIconSet(MemorySource(file));
        ASSERT_TRUE(set.ok()) << set.error().describe().toStdString();
        EXPECT_EQ(set->format, IconFileFormat::Ne);
        // NE tables keep the order they were written in.
        EXPECT_EQ(NamesOf(file), (std::vector<QString>{"ZED", "APPLE", "#7", "#2"}));
        ExpectColours(IconsOf(file), {kColours[0], kColours[1], kColours[2], kColours[3]});
    }
}

// The image of exactly 32 pixels must be chosen, though it is neither the first nor the one with
// the most colours: the 48-pixel image has 32 bits against its 8.
TEST(EngineFormats, IconFileIsOneIconWhateverItsImages)
{
    const QByteArray file = MakeIcoFile({{1, SolidDib(16, 4, kColours[0])},
                                         {2, SolidDib(32, 8, kColours[1])},
                                         {3, SolidDib(48, 32, kColours[2])}});
    ExpectColours(IconsOf(file), {kColours[1]});
}

// Takes each depth through the whole engine, from a PE file to the finished icon. 32 bits come
// twice, since transparency is taken from the mask in one case and from alpha in the other.
TEST(EngineFormats, EveryDibDepthWithItsMaskOrAlpha)
{
    struct Depth {
        int bits;
        bool alpha;
    };
    for (const Depth depth : {Depth{1, false}, Depth{4, false}, Depth{8, false}, Depth{16, false},
                              Depth{24, false}, Depth{32, false}, Depth{32, true}}) {
        SCOPED_TRACE(testing::Message() << depth.bits << " bits" << (depth.alpha ? " with alpha" : ""));
        IconResources resources;
        resources.images = {{1, TestDib(32, depth.bits, depth.alpha)}};
        resources.groups = {{std::nullopt, 1, {1}}};
        const auto icons = IconsOf(MakePe(resources));
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_FALSE(icons[0].isNull());
        const IconImage &icon = icons[0];
        // 16 bits keep five bits a channel; compare within what survives.
        const auto near = [](QRgb a, QRgb b) {
            // Dropping the low three bits moves a channel by at most 7, as when 7 is stored as 0
            // and comes back as 0. Alpha must match exactly.
            return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8
                && std::abs(qBlue(a) - qBlue(b)) < 8 && qAlpha(a) == qAlpha(b);
        };
        // The three points lie well inside the transparent quarter, the left half and the right
        // half, and the mask must agree with the colour at the first and the last.
        EXPECT_EQ(qAlpha(PixelAt(icon, 2, 2)), 0) << "top-left quarter is transparent";
        EXPECT_EQ(icon.mask().transparent(2, 2), 1);
        EXPECT_TRUE(near(PixelAt(icon, 2, 24), kTestDibLeft)) << std::hex << PixelAt(icon, 2, 24);
        EXPECT_TRUE(near(PixelAt(icon, 28, 2), kTestDibRight)) << std::hex << PixelAt(icon, 28, 2);
        EXPECT_EQ(icon.mask().transparent(28, 2), 0);
    }
}

TEST(EngineFormats, PngOnlyGroupIsScaledSmoothlyTo32)
{
    // The colour changes at x = 128. Eight source pixels go into one, so in the icon the edge
    // falls between columns 15 and 16.
    QImage big(256, 256, QImage::Format_ARGB32);
    big.fill(Qt::transparent);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            big.setPixel(x, y, x < 128 ? 0xFFFF0000 : 0xFF0000FF);
    IconResources resources;
    resources.images = {{1, PngBytes(big)}};
    resources.groups = {{std::nullopt, 1, {1}}};
    // The same image list is read once from a library and once from an icon file, and both must
    // scale it alike.
    for (const QByteArray &file : {MakePe(resources, PeKind::Pe32Plus), MakeIcoFile(resources.images)}) {
        const auto icons = IconsOf(file);
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_EQ(icons[0].size(), QSize(32, 32));
        // Columns 4 and 28 are far enough from the edge to keep their pure colours after
        // smoothing.
        EXPECT_EQ(PixelAt(icons[0], 4, 16), 0xFFFF0000);
        EXPECT_EQ(PixelAt(icons[0], 28, 16), 0xFF0000FF);
        // Smooth scaling blends across the edge instead of picking one side.
        const QRgb edge = PixelAt(icons[0], 16, 16);
        const QRgb before = PixelAt(icons[0], 15, 16);
        EXPECT_TRUE(qRed(edge) < 255 || qRed(before) < 255 || qBlue(before) > 0);
    }
}
