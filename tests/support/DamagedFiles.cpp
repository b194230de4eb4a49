/*
 * Builds the table by writing well-formed PE, NE and icon files in memory and then overwriting or
 * cutting bytes at known places. Pe(), Ne() and Ico() wrap one such change in a function, so most
 * files are made when a row's make() is called, afresh each time. The PE and NE writers also fill
 * in a layout, which tells the damage where the headers, directories and data ended up.
 * DamagedFiles() pairs each maker with the expected count, icons and reason, and appends the
 * inflating PNG shapes last.
 */
#include "support/DamagedFiles.h"

#include "support/HostileFiles.h"
#include "support/IconFixtures.h"
#include "support/ResourceWriters.h"

namespace fixtures {

namespace {

// Each group has an image of its own, so damage to one must leave the other readable: spoiling the
// first image's address gives a count of 1, while losing the whole directory gives 0.
IconResources TwoGroups()
{
    IconResources resources;
    resources.images = {{1, SolidDib(32, 8, 0xFFFF0000)}, {2, SolidDib(32, 8, 0xFF0000FF)}};
    resources.groups = {{std::nullopt, 1, {1}}, {std::nullopt, 2, {2}}};
    return resources;
}

// A PE of two groups, changed by `damage` given the layout.
std::function<QByteArray()> Pe(std::function<void(QByteArray &, const PeLayout &)> damage)
{
    // The damage is captured by value because the returned function outlives this call. It can run
    // only after MakePe has filled in the layout, since it takes its offsets from there.
    return [damage] {
        PeLayout layout;
        QByteArray file = MakePe(TwoGroups(), PeKind::Pe32, &layout);
        damage(file, layout);
        return file;
    };
}

// Works as Pe() does, with the NE layout. The rows below patch 16-bit fields here, so 0xFFFF is
// the largest value they can plant.
std::function<QByteArray()> Ne(std::function<void(QByteArray &, const NeLayout &)> damage)
{
    return [damage] {
        NeLayout layout;
        QByteArray file = MakeNe(TwoGroups(), false, &layout);
        damage(file, layout);
        return file;
    };
}

// Needs no layout: with a single image, the directory fields sit at fixed offsets. One image also
// means that the expected count is 1 or 0, or kNotReadable.
std::function<QByteArray()> Ico(std::function<void(QByteArray &)> damage)
{
    return [damage] {
        QByteArray file = MakeIcoFile({{1, SolidDib(32, 8, 0xFFFF0000)}});
        damage(file);
        return file;
    };
}

// The first entry's size and offset of its image.
const int kIcoImageSize = 6 + 8;
// The first entry starts after the 6-byte header, so its size is at byte 14, its offset at byte
// 18, and the directory ends at byte 22. The row that truncates to 14 bytes thus keeps only the
// first half of the entry.
const int kIcoImageOffset = 6 + 12;

} // namespace

// A row that stops after its count leaves icons at -1, so every counted icon must load, and names
// no reason. Where the two differ, a group is still listed though its image fails: the PE cut
// inside its last image has count 2 and icons 1.
std::vector<DamagedFile> DamagedFiles(std::uint64_t inflatedZeros)
{
    // Field offsets used below: 0x3C in the DOS header points to the new header; 96 + 16 in a PE32
    // optional header is data directory 2, the resources, at 8 bytes each; 16 and 20 in a section
    // header are its raw size and file position. A resource directory has a 16-byte header and
    // 8-byte entries with the target in the last 4 bytes, so 16 + 4 is the first target and 24 + 4
    // the second.
    std::vector<DamagedFile> files = {
        {"empty file", [] { return QByteArray(); }, kNotReadable, -1, "empty file"},
        {"text file", [] { return QByteArray("These are not the icons you are looking for.\n").repeated(40); },
         kNotReadable},
        {"DOS program without a new header", [] { return QByteArray("MZ") + QByteArray(200, '\x90'); },
         kNotReadable},
        {"undamaged PE", Pe([](QByteArray &, const PeLayout &) {}), 2},

        // Truncated headers.
        {"PE cut inside the DOS header", Pe([](QByteArray &f, const PeLayout &) { f.truncate(0x30); }),
         kNotReadable},
        {"PE cut inside the file header", Pe([](QByteArray &f, const PeLayout &l) { f.truncate(l.peHeader + 10); }),
         kNotReadable},
        {"PE cut inside the section table",
         Pe([](QByteArray &f, const PeLayout &l) { f.truncate(l.sectionTable + 10); }), 0},
        {"PE cut inside the resource directory",
         Pe([](QByteArray &f, const PeLayout &l) { f.truncate(l.resourceSection + 20); }), 0, -1, "lie inside the file"},
        {"PE cut inside its last image",
         Pe([](QByteArray &f, const PeLayout &l) { f.truncate(l.imageData.back() + 100); }), 2, 1},

        // Offsets and sizes past the end.
        {"new header pointer past the end", Pe([](QByteArray &f, const PeLayout &) { Put32(f, 0x3C, 0xFFFFFFF0); }),
         kNotReadable, -1, "not an executable, library or icon file"},
        {"optional header of unknown kind", Pe([](QByteArray &f, const PeLayout &l) { Put16(f, l.optionalHeader, 0x107); }),
         kNotReadable},
        {"resource directory outside every section",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.optionalHeader + 96 + 16, 0x90000); }), 0},
        {"section data past the end",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.sectionTable + 20, 0x7FFFFFF0); }), 0},
        {"section size that overflows an offset",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.sectionTable + 16, 0xFFFFFFFF); }), 2},
        {"image address past the end",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.imageDataEntries[0], 0xFFFFFF00); }), 1, -1,
         "lies outside the file"},
        {"image size past the end (cut at the end of the file)",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.imageDataEntries[1] + 4, 0xFFFFFFF0); }), 2},
        {"group data entry past the end of the directory",
         Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.groupTypeDirectory + 16 + 4, 0x7FFFFFF0); }), 1},

        // Loops in the resource tree.
        {"root directory entries pointing back at the root",
         Pe([](QByteArray &f, const PeLayout &l) {
             // The high bit marks a subdirectory and the other 31 bits are its offset from the
             // start of the resources, so 0x80000000 means the root itself. Both types lead back
             // there, and no group can be reached.
             Put32(f, l.resourceSection + 16 + 4, 0x80000000u);
             Put32(f, l.resourceSection + 24 + 4, 0x80000000u);
         }),
         0},
        {"group directory pointing at itself",
         Pe([](QByteArray &f, const PeLayout &l) {
             // The target must be relative to the resource section, hence the subtraction. Only
             // the first group's entry loops; the second still leads to its icon, so the count is
             // 1.
             Put32(f, l.groupTypeDirectory + 16 + 4, 0x80000000u | std::uint32_t(l.groupTypeDirectory - l.resourceSection));
         }),
         1, -1, "refers back"},
        // A directory reached in two roles is read in each.
        {"two groups sharing one language directory",
         Pe([](QByteArray &f, const PeLayout &l) {
             // Copies the first group's whole target, high bit included, into the second entry.
             // This is sharing and not a loop, so a guard against cycles must not reject the
             // second visit.
             Put32(f, l.groupTypeDirectory + 24 + 4, Get32(f, l.groupTypeDirectory + 16 + 4));
         }),
         2},

        // Groups and their images.
        {"group naming a missing image", Pe([](QByteArray &f, const PeLayout &l) { Put16(f, l.groupData[0] + 6 + 12, 99); }), 1,
         -1, "names image 99, which is missing"},
        {"group listing no image", Pe([](QByteArray &f, const PeLayout &l) { Put16(f, l.groupData[0] + 4, 0); }), 1},
        {"group of the cursor kind", Pe([](QByteArray &f, const PeLayout &l) { Put16(f, l.groupData[1] + 2, 2); }), 1},
        {"group claiming 65535 images", Pe([](QByteArray &f, const PeLayout &l) { Put16(f, l.groupData[0] + 4, 0xFFFF); }), 2},
        {"root claiming 131070 entries",
         Pe([](QByteArray &f, const PeLayout &l) {
             // Named and numbered entries are counted in two 16-bit fields, so the largest total
             // is 65535 + 65535 = 131070. The two real entries still come first, and both groups
             // must be found.
             Put16(f, l.resourceSection + 12, 0xFFFF);
             Put16(f, l.resourceSection + 14, 0xFFFF);
         }),
         2, -1, "lists 131070 entries"},
        {"image claiming 60000 pixels a side", Pe([](QByteArray &f, const PeLayout &l) { Put32(f, l.imageData[0] + 4, 60000); }), 1},

        // Icon files.
        {"icon file listing no image", Ico([](QByteArray &f) { Put16(f, 4, 0); }), 0},
        {"icon file cut inside its directory", Ico([](QByteArray &f) { f.truncate(14); }), 0},
        {"icon file image past the end", Ico([](QByteArray &f) { Put32(f, kIcoImageOffset, 0xFFFFFF); }), 0},
        {"icon file image size past the end", Ico([](QByteArray &f) { Put32(f, kIcoImageSize, 0x7FFFFFFF); }), 1},
        {"icon file cut inside its image", Ico([](QByteArray &f) { f.truncate(f.size() - 50); }), 1, 0},
        {"icon file claiming 65535 images", Ico([](QByteArray &f) { Put16(f, 4, 0xFFFF); }), 1},
        {"icon file with a PNG claiming 100000 pixels a side",
         [] {
             // The width follows the 8-byte signature and the chunk's 4-byte length and 4-byte
             // type, so it is at byte 16. PNG numbers are big-endian while Put32 writes the low
             // byte first: 100000 is 0x000186A0, and 0xA0860100 is that value with its bytes
             // swapped.
             QByteArray png = PngBytes(SolidImage(32, 0xFF00FF00));
             Put32(png, 16, 0xA0860100); // big-endian 100000
             return MakeIcoFile({{1, png}});
         },
         0},
        {"cursor file", Ico([](QByteArray &f) { Put16(f, 2, 2); }), kNotReadable},
        {"icon file whose bit-field image is 12 bytes short",
         [] {
             // The 52-byte header is the usual 40 bytes plus three 4-byte colour masks. At 32 bits
             // a pixel, the 12 bytes chopped off equal three pixels. The cut is made before the
             // icon file is built around the image, so the entry is still listed but gives no
             // icon.
             DibLayout layout;
             layout.bitCount = 32;
             layout.compression = 3; // colour masks
             layout.headerSize = 52;
             layout.masks = {0xFF0000, 0xFF00, 0xFF};
             layout.withMask = false;
             QByteArray dib = MakeDib(layout, {}, [](int, int) { return 0xFF0000u; });
             dib.chop(12);
             return MakeIcoFile({{1, dib}});
         },
         1, 0},

        // NE images.
        {"undamaged NE", Ne([](QByteArray &, const NeLayout &) {}), 2},
        {"NE cut inside its header", Ne([](QByteArray &f, const NeLayout &l) { f.truncate(l.neHeader + 10); }),
         kNotReadable},
        {"NE resource table past the end", Ne([](QByteArray &f, const NeLayout &l) { Put16(f, l.neHeader + 0x24, 0xFFF0); }), 0},
        {"NE alignment shift of 40", Ne([](QByteArray &f, const NeLayout &l) { Put16(f, l.resourceTable, 40); }), 0, -1,
         "shift 40 is too large"},
        {"NE image past the end", Ne([](QByteArray &f, const NeLayout &l) { Put16(f, l.imageRecords[0], 0xFFFF); }), 1},
        {"NE image length past the end (cut at the end of the file)",
         Ne([](QByteArray &f, const NeLayout &l) { Put16(f, l.imageRecords[1] + 2, 0xFFFF); }), 2},
        {"NE type claiming 65535 resources",
         Ne([](QByteArray &f, const NeLayout &l) { Put16(f, l.resourceTable + 2 + 2, 0xFFFF); }), 0},
        {"NE resource table without its end", Ne([](QByteArray &f, const NeLayout &l) {
             // A resource record takes 12 bytes, so the file stops right behind the last group
             // record and the zero type that closes the table never comes.
             f.truncate(l.groupRecords.back() + 12);
         }),
         0},
    };

    // PNG data that inflates to far more than its rows: refused after a few
    // kilobytes, or passed over where no pixel comes from it.
    for (const InflateShape &shape : InflateShapes(inflatedZeros))
        files.push_back({shape.name, [ico = shape.ico] { return ico; }, 1, shape.draws ? 1 : 0,
                         shape.draws ? nullptr : shape.why});
    // The rows just added outlive the temporary list of shapes, because each maker holds its own
    // copy of the bytes.
    return files;
}

} // namespace fixtures
