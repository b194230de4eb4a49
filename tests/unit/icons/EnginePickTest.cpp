// Which image of a group is drawn at 32 x 32.

#include "EngineHelpers.h"
#include "support/ResourceWriters.h"

using namespace fixtures;

namespace {

struct Offer {
    int side;
    int bits;
    int claimedSide = -1; // what the directory entry says, -1: the truth
    bool png = false;
};

struct PickCase {
    const char *name;
    std::vector<Offer> offers;
    std::size_t expected; // index into offers
};

// Each offered image is one solid colour; the colour drawn tells the pick.
QRgb ColourOf(std::size_t index)
{
    return qRgb(40 * int(index + 1), 255 - 30 * int(index), 100);
}

// A program with one icon group offering `offers` in order, image i of
// colour ColourOf(i).
QByteArray ProgramOffering(const std::vector<Offer> &offers)
{
    IconResources resources;
    ResourceGroup group;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const Offer &offer = offers[i];
        const QByteArray bytes = offer.png ? PngBytes(SolidImage(offer.side, ColourOf(i)))
                                           : SolidDib(offer.side, offer.bits, ColourOf(i));
        resources.images.push_back({std::uint16_t(i + 1), bytes, offer.claimedSide});
        group.imageIds.push_back(std::uint16_t(i + 1));
    }
    resources.groups = {group};
    return MakePe(resources);
}

} // namespace

TEST(EnginePick, ChoosesBySizeAndDepthFromTheImagesThemselves)
{
    const PickCase cases[] = {
        {"exact 32 with the greatest depth", {{16, 4}, {32, 4}, {32, 32}, {32, 8}, {48, 32}}, 2},
        {"exact 32 at 24 bits over 32 x 32 at 8", {{32, 8}, {32, 24}}, 1},
        {"no 32: the larger of two equally near", {{16, 32}, {48, 32}}, 1},
        {"no 32: larger preferred even when farther", {{24, 32}, {64, 32}, {256, 32, -1, true}}, 1},
        {"only smaller: the largest", {{16, 8}, {24, 4}, {20, 32}}, 1},
        {"only larger: the smallest", {{256, 32, -1, true}, {48, 8}, {64, 32}}, 1},
        {"equal sizes: greater depth", {{48, 4}, {48, 24}}, 1},
        {"directory entries lie about sizes", {{16, 32, 32}, {48, 32, 32}, {32, 4, 16}}, 2},
        {"PNG at exactly 32 beats a 4-bit bitmap", {{32, 4}, {32, 32, -1, true}}, 1},
    };
    for (const PickCase &test : cases) {
        SCOPED_TRACE(test.name);
        const auto icons = IconsOf(ProgramOffering(test.offers));
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_EQ(icons[0].size(), QSize(32, 32));
        // 4 and 8 bits draw through a table holding the exact colour; 16 bits
        // are not offered, so the colour comes back exactly.
        EXPECT_EQ(PixelAt(icons[0], 16, 16), ColourOf(test.expected))
            << std::hex << PixelAt(icons[0], 16, 16) << " expected " << ColourOf(test.expected);
    }
}

TEST(EnginePick, WithoutTheAskedSizeTakesTheSmallestLargerImageElseTheLargestSmaller)
{
    // Groups that lack the size asked for: the nearest image is not the rule.
    // Every image at least as large as the size asked comes before every
    // smaller one, however much farther it is.
    const struct {
        const char *name;
        int asked;
        std::vector<Offer> offers;
        std::size_t expected;
    } cases[] = {
        {"32 from 16 and 64: 64, four times as far", 32, {{16, 8}, {64, 8}}, 1},
        {"32 from 24 and 48: 48", 32, {{24, 8}, {48, 8}}, 1},
        {"32 from 48, 64, 256: the smallest larger", 32, {{256, 32, -1, true}, {64, 8}, {48, 8}}, 2},
        {"32 from 16 and 24: the largest smaller", 32, {{24, 8}, {16, 8}}, 0},
        {"16 from 32 and 48: 32", 16, {{48, 8}, {32, 8}}, 1},
        {"48 from 32 and 256: 256", 48, {{32, 8}, {256, 32, -1, true}}, 1},
        {"64 from 16, 32, 48: 48", 64, {{16, 8}, {48, 8}, {32, 8}}, 1},
        {"20 from 16 and 24: 24", 20, {{16, 4}, {24, 4}}, 1},
        {"two larger of one size: the deeper", 32, {{48, 4}, {16, 32}, {48, 8}}, 2},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray file = ProgramOffering(test.offers);
        const MemorySource source(file);
        const auto set = ReadIconSet(source);
        ASSERT_TRUE(set);
        ASSERT_EQ(set->icons.size(), 1u);
        std::size_t chosen = test.offers.size();
        const auto drawn = DecodeFileIcon(source, set->icons[0], test.asked, nullptr, &chosen);
        ASSERT_TRUE(drawn) << drawn.error().describe().toStdString();
        EXPECT_EQ(chosen, test.expected);
        EXPECT_EQ(drawn->size(), QSize(test.asked, test.asked));
        EXPECT_EQ(PixelAt(*drawn, test.asked / 2, test.asked / 2), ColourOf(test.expected));
    }
}

TEST(EnginePick, FallsBackWhenTheBestImageDoesNotDecode)
{
    // The 32 x 32 image keeps a sound header but loses its pixels: the next
    // best image is drawn instead of no icon.
    QByteArray broken = SolidDib(32, 32, ColourOf(0));
    broken.truncate(60);
    IconResources resources;
    resources.images = {{1, broken}, {2, SolidDib(16, 8, ColourOf(1))}};
    resources.groups = {{std::nullopt, 1, {1, 2}}};
    const auto icons = IconsOf(MakePe(resources));
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_FALSE(icons[0].isNull());
    EXPECT_EQ(PixelAt(icons[0], 16, 16), ColourOf(1));
}

TEST(EnginePick, DrawsAtAnySizeOrItsLargestImageAndReadsImagesAsStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = PngBytes(SolidImage(64, 0xFF00FF00));
    IconResources resources;
    resources.images = {{1, SolidDib(16, 8, 0xFFFF0000)}, {2, SolidDib(48, 4, 0xFF0000FF)}, {3, png}};
    resources.groups = {{std::nullopt, 7, {1, 2, 3}}};
    const QString file = WriteFile(dir.filePath(QStringLiteral("sizes.dll")), MakePe(resources));

    IconExtractor extractor;
    const struct {
        int size;
        QSize drawn;
        QRgb colour;
    } cases[] = {{48, {48, 48}, 0xFF0000FF}, {40, {40, 40}, 0xFF0000FF}, {16, {16, 16}, 0xFFFF0000},
                 {kLargestImage, {64, 64}, 0xFF00FF00}, {128, {128, 128}, 0xFF00FF00}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.size);
        const ExtractResult result = extractor.Draw(file, 0, test.size);
        ASSERT_TRUE(result.hasIcon()) << result.reason.toStdString();
        EXPECT_EQ(result.icon.size(), test.drawn);
        EXPECT_EQ(PixelAt(result.icon, test.drawn.width() / 2, test.drawn.height() / 2), test.colour);
    }

    const auto icons = extractor.Icons(file);
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->icons.size(), 1u);
    EXPECT_EQ(icons->icons[0].name, QStringLiteral("#7"));
    ASSERT_EQ(icons->icons[0].candidates.size(), 3u);
    const auto stored = extractor.ReadImage(file, icons->icons[0].candidates[2]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, png);
    EXPECT_TRUE(icons->icons[0].candidates[2].info.png);
}
