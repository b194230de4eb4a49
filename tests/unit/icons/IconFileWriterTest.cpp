// Icon files made from an icon's images: the limits the tool's --ico relies
// on, which no real file reaches. The entries and bytes of ordinary icons
// are checked through the tool (tests/cli).

#include "icons/IconFileWriter.h"

#include <gtest/gtest.h>

namespace {

IconFileImage Image(int side, int depth, qsizetype bytes)
{
    return {ImageInfo{side, side, depth, false}, QByteArray(bytes, 'x')};
}

std::uint32_t Le32(const QByteArray &file, qsizetype at)
{
    return std::uint8_t(file[at]) | std::uint8_t(file[at + 1]) << 8 | std::uint8_t(file[at + 2]) << 16
        | std::uint32_t(std::uint8_t(file[at + 3])) << 24;
}

TEST(IconFileWriter, RefusesWhatAnIconFileCannotHold)
{
    EXPECT_FALSE(BuildIconFile({}));
    EXPECT_FALSE(BuildIconFile(std::vector<IconFileImage>(kMaxImagesPerGroup + 1, Image(16, 4, 8))));
    // Past the size no real icon reaches, before anything is copied.
    const auto header = 6 + 16 * 2;
    EXPECT_TRUE(BuildIconFile({Image(16, 4, kMaxIconFileBytes / 2 - header), Image(16, 4, kMaxIconFileBytes / 2)}));
    EXPECT_FALSE(BuildIconFile({Image(16, 4, kMaxIconFileBytes / 2 - header + 1), Image(16, 4, kMaxIconFileBytes / 2)}));
}

TEST(IconFileWriter, TheMostImagesAndTheLargestSidesFit)
{
    std::vector<IconFileImage> images(kMaxImagesPerGroup, Image(16, 8, 3));
    images[0] = Image(256, 32, 5);
    images[1] = Image(1024, 32, 7); // larger than the byte can say: 0, as for 256
    const auto file = BuildIconFile(images);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::uint8_t((*file)[4]) | std::uint8_t((*file)[5]) << 8, kMaxImagesPerGroup);
    EXPECT_EQ((*file)[6], 0);
    EXPECT_EQ((*file)[6 + 16], 0);
    EXPECT_EQ((*file)[6 + 32], 16);
    // The images follow the directory, each where its entry says.
    const qsizetype first = 6 + 16 * kMaxImagesPerGroup;
    EXPECT_EQ(Le32(*file, 6 + 12), std::uint32_t(first));
    EXPECT_EQ(Le32(*file, 6 + 16 + 12), std::uint32_t(first + 5));
    EXPECT_EQ(file->size(), first + 5 + 7 + 3 * (kMaxImagesPerGroup - 2));
}

} // namespace
