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
        IconResources resources;
        ResourceGroup group;
        for (std::size_t i = 0; i < test.offers.size(); ++i) {
            const Offer &offer = test.offers[i];
            const QByteArray bytes = offer.png ? PngBytes(SolidImage(offer.side, ColourOf(i)))
                                               : SolidDib(offer.side, offer.bits, ColourOf(i));
            resources.images.push_back({std::uint16_t(i + 1), bytes, offer.claimedSide});
            group.imageIds.push_back(std::uint16_t(i + 1));
        }
        resources.groups = {group};
        const auto icons = IconsOf(MakePe(resources));
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_EQ(icons[0].size(), QSize(32, 32));
        // 4 and 8 bits draw through a table holding the exact colour; 16 bits
        // are not offered, so the colour comes back exactly.
        EXPECT_EQ(PixelAt(icons[0], 16, 16), ColourOf(test.expected))
            << std::hex << PixelAt(icons[0], 16, 16) << " expected " << ColourOf(test.expected);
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
