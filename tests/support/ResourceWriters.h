#pragma once
// In-memory writers of the files the extraction engine reads: PE32 and PE32+
// images with a resource section, 16-bit NE images (programs and .icl
// libraries), and icon files of several images. Each also reports where it
// put its structures, so that tests can damage exactly one of them.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fixtures {

// An image resource: a DIB as icons store it, or a PNG file.
struct ResourceImage {
    std::uint16_t id = 1;
    QByteArray bytes;
    // The side written into group and icon-file directory entries; -1 writes
    // the image's own size. Lets tests make the directory lie.
    int claimedSide = -1;
};

// A group resource: named when `name` is set, otherwise numbered by `id`.
struct ResourceGroup {
    std::optional<QString> name;
    std::uint16_t id = 1;
    std::vector<std::uint16_t> imageIds;
};

struct IconResources {
    std::vector<ResourceGroup> groups; // written in this order, named ones first
    std::vector<ResourceImage> images;
};

// The group directory (GRPICONDIR) of `imageIds`, entries from `images`.
QByteArray GroupDirectory(const std::vector<std::uint16_t> &imageIds,
                          const std::vector<ResourceImage> &images);

// Where MakePe put things, as file offsets.
struct PeLayout {
    int peHeader = 0;
    int optionalHeader = 0;
    int sectionTable = 0;
    int resourceSection = 0;          // the root resource directory
    std::uint32_t resourceRva = 0;
    std::vector<int> directories;     // root, the type directories, name directories, ...
    int groupTypeDirectory = 0;       // the directory listing the groups
    std::vector<int> groupDataEntries; // one per group, in written order
    std::vector<int> imageDataEntries; // one per image, in written order
    std::vector<int> groupData;        // the group directories themselves
    std::vector<int> imageData;        // the images themselves
};

enum class PeKind { Pe32, Pe32Plus };

// A PE image with one resource section holding the icon and group resources.
QByteArray MakePe(const IconResources &resources, PeKind kind = PeKind::Pe32, PeLayout *layout = nullptr);

// Where MakeNe put things, as file offsets.
struct NeLayout {
    int neHeader = 0;
    int resourceTable = 0;
    std::vector<int> groupRecords; // each group's 12-byte record
    std::vector<int> imageRecords;
    int alignShift = 4;
};

// A 16-bit NE image (a program, or with `library` a resource-only library as
// .icl files are) holding the icon and group resources.
QByteArray MakeNe(const IconResources &resources, bool library = false, NeLayout *layout = nullptr);

// An icon file offering several images (entries from the images' headers).
QByteArray MakeIcoFile(const std::vector<ResourceImage> &images);

// `image` written as a PNG file.
QByteArray PngBytes(const QImage &image);

// One whole PNG chunk: length, type, `data` and checksum.
QByteArray ChunkBytes(const char *type, const QByteArray &data);

// A square test icon DIB of `side` pixels at `bitCount` bits: the left half
// kTestDibLeft, the right half kTestDibRight, the top-left quarter
// transparent. At 32 bits with `alpha`, the alpha channel says so (0 there,
// 255 elsewhere); otherwise alpha is 0 everywhere and the mask alone decides.
inline constexpr QRgb kTestDibLeft = 0xFFFF0000;
inline constexpr QRgb kTestDibRight = 0xFF0000FF;
QByteArray TestDib(int side, int bitCount, bool alpha = false);

// A square DIB of `side` pixels at `bitCount` bits, all of `colour`, opaque.
QByteArray SolidDib(int side, int bitCount, QRgb colour);

// A square ARGB image of `side` pixels filled with `colour`.
QImage SolidImage(int side, QRgb colour);

// A program whose icon groups each hold one 32 x 32 image of their own
// colour, in the order given.
QByteArray ProgramWithSolidIcons(const std::vector<QRgb> &colours);

} // namespace fixtures
