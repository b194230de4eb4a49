/*
 * Writes whole PE, NE and icon files in memory from lists of images and groups, and makes the
 * bitmaps and PNG pieces to put in them. Directory entries are derived from the image bytes
 * themselves, so they agree with the image unless a claimed side overrides them. The PE and NE
 * writers settle where the parts go before filling in the references to them, because directories
 * point forward to names and data. Both can report the resulting file positions through an
 * optional layout, which lets a caller alter chosen fields afterwards.
 */
#include "ResourceWriters.h"

#include "IconFixtures.h"

#include <QBuffer>

#include <zlib.h>

#include <map>

namespace fixtures {

namespace {

// The height here is that of the picture alone, without the mask rows that a bitmap header counts.
struct Appearance {
    int width = 0;
    int height = 0;
    int bitCount = 0;
};

// What an image's own header says (written independently of the engine).
Appearance AppearanceOf(const QByteArray &image)
{
    // PNG sizes are big-endian 32-bit numbers at 16 and 20; only their low two bytes are read,
    // which is enough up to 65535. The depth is given as 32 whatever the PNG's own colour type.
    if (image.startsWith("\x89PNG") && image.size() >= 24)
        return {int(std::uint8_t(image[18])) << 8 | std::uint8_t(image[19]),
                int(std::uint8_t(image[22])) << 8 | std::uint8_t(image[23]), 32};
    // Bytes too short for a header give zeros, so the directory entry is still written, with zero
    // width, height and bit count.
    if (image.size() < 16)
        return {};
    // Both bitmap forms store the rows of colour and mask together, hence the halving: a stored 64
    // means 32 rows.
    if (Get32(image, 0) == 12)
        return {Get16(image, 4), Get16(image, 6) / 2, Get16(image, 10)};
    return {int(Get32(image, 4)), int(std::int32_t(Get32(image, 8))) / 2, Get16(image, 14)};
}

// The first image with the id wins if ids repeat. The pointer leads into the caller's vector and
// holds only while that vector is unchanged.
const ResourceImage *FindImage(const std::vector<ResourceImage> &images, std::uint16_t id)
{
    for (const ResourceImage &image : images)
        if (image.id == id)
            return &image;
    return nullptr;
}

void Align(QByteArray &bytes, int to)
{
    // Adds nothing when the size is already a multiple of `to`, which must not be zero.
    while (bytes.size() % to)
        bytes += '\0';
}

// The bytes shared by group and icon-file directory entries: width, height,
// colours, reserved, planes, bit count, bytes in resource.
QByteArray EntryStart(const ResourceImage &image)
{
    const Appearance look = AppearanceOf(image.bytes);
    // A claimed side of zero or more replaces both width and height, so an entry can misstate its
    // image; the bit count and byte size still come from the real bytes.
    const int width = image.claimedSide >= 0 ? image.claimedSide : look.width;
    const int height = image.claimedSide >= 0 ? image.claimedSide : look.height;
    QByteArray entry(12, '\0');
    // One byte cannot hold 256, so the format writes 0 for it; larger sides are written as 0 too.
    entry[0] = char(width >= 256 ? 0 : width);
    entry[1] = char(height >= 256 ? 0 : height);
    // 4 bits give 16 colours; from 8 bits up the count no longer fits the byte and 0 is written.
    entry[2] = char(look.bitCount < 8 ? 1 << look.bitCount : 0);
    Put16(entry, 4, 1);
    Put16(entry, 6, std::uint16_t(look.bitCount));
    Put32(entry, 8, std::uint32_t(image.bytes.size()));
    return entry;
}

// A resource directory tree: type, name, language.
struct Node {
    // When set, the directory entry refers to this string and `id` is not written.
    std::optional<QString> name;
    std::uint32_t id = 0;
    std::vector<Node> children; // none: a data leaf
    QByteArray data;
    // Not stored in the file: it decides the order in which data is placed and which layout list a
    // node is reported in.
    enum Kind { Other, GroupType, Group, Image } kind = Other;
};

} // namespace

QByteArray GroupDirectory(const std::vector<std::uint16_t> &imageIds, const std::vector<ResourceImage> &images)
{
    // A 6-byte header, then 14 bytes per image: the 12 shared bytes and a 2-byte image id, where
    // an icon file has a 4-byte offset.
    QByteArray group(6, '\0');
    Put16(group, 2, 1);
    Put16(group, 4, std::uint16_t(imageIds.size()));
    for (const std::uint16_t id : imageIds) {
        const ResourceImage *image = FindImage(images, id);
        // An id without an image still gets an entry, all zero but for the id, so a group can
        // refer to an image that is not there.
        QByteArray entry = image ? EntryStart(*image) : QByteArray(12, '\0');
        entry += QByteArray(2, '\0');
        Put16(entry, 12, id);
        group += entry;
    }
    return group;
}

// Works in stages: build the tree, give each part an offset within the section, fill the section,
// then wrap it in headers. `layout` may be null.
QByteArray MakePe(const IconResources &resources, PeKind kind, PeLayout *layout)
{
    PeLayout where;
    const bool plus = kind == PeKind::Pe32Plus;
    constexpr int kFileAlignment = 0x200;
    constexpr std::uint32_t kSectionRva = 0x1000;

    // The tree: icons (type 3) before groups (type 14), as numbered types sort.
    Node root;
    Node icons;
    icons.id = 3;
    for (const ResourceImage &image : resources.images) {
        Node name;
        name.id = image.id;
        Node language;
        language.id = 1033;
        language.data = image.bytes;
        language.kind = Node::Image;
        name.children.push_back(language);
        icons.children.push_back(name);
    }
    Node groups;
    groups.id = 14;
    groups.kind = Node::GroupType;
    // Within each pass the caller's order is kept, so numbered groups come out sorted by id only
    // if they were given that way.
    for (int pass = 0; pass < 2; ++pass) { // named entries come first
        for (const ResourceGroup &group : resources.groups) {
            if (group.name.has_value() != (pass == 0))
                continue;
            Node name;
            name.name = group.name;
            name.id = group.id;
            Node language;
            language.id = 1033;
            language.data = GroupDirectory(group.imageIds, resources.images);
            language.kind = Node::Group;
            name.children.push_back(language);
            groups.children.push_back(name);
        }
    }
    // A type without children must stay out of the tree, since a node without children is taken
    // for a data leaf.
    if (!icons.children.empty())
        root.children.push_back(icons);
    if (!groups.children.empty())
        root.children.push_back(groups);

    // Directories breadth first, then data entries, names, data.
    std::vector<const Node *> directories{&root};
    // The list grows while it is walked, so the loop goes by index; iterators would not survive
    // the push_back. The nodes' addresses serve as map keys from here on, so the tree must not
    // change any more.
    for (std::size_t i = 0; i < directories.size(); ++i)
        for (const Node &child : directories[i]->children)
            if (!child.children.empty())
                directories.push_back(&child);
    // Offsets from the start of the section, for directories and, further down, for data entries
    // as well.
    std::map<const Node *, int> offsets;
    int next = 0;
    for (const Node *directory : directories) {
        offsets[directory] = next;
        // A 16-byte header and 8 bytes per entry: a root with both types takes 32 bytes, so the
        // next directory starts at 32.
        next += 16 + 8 * int(directory->children.size());
    }
    std::vector<const Node *> leaves;
    for (const Node *directory : directories)
        for (const Node &child : directory->children)
            if (child.children.empty()) {
                offsets[&child] = next;
                next += 16;
                leaves.push_back(&child);
            }
    std::map<const Node *, int> nameOffsets;
    for (const Node *directory : directories)
        for (const Node &child : directory->children)
            if (child.name) {
                // A name is a 2-byte length and its UTF-16 units without a terminator, padded to 4
                // bytes: "AB" takes 6 and the next name starts 8 further on.
                nameOffsets[&child] = next;
                next += 2 + 2 * int(child.name->size());
                next = (next + 3) & ~3;
            }
    // Group directories before the images, so that a file cut inside its
    // last image keeps every group.
    std::map<const Node *, int> dataOffsets;
    for (const bool groupPass : {true, false})
        for (const Node *leaf : leaves) {
            if ((leaf->kind == Node::Group) != groupPass)
                continue;
            // Data starts at multiples of 8; the gaps keep the zeros the section is created with.
            next = (next + 7) & ~7;
            dataOffsets[leaf] = next;
            next += int(leaf->data.size());
        }

    // The full size is known only now. Fields that are not set below stay zero.
    QByteArray section(next, '\0');
    for (const Node *directory : directories) {
        const int at = offsets[directory];
        int named = 0;
        for (const Node &child : directory->children)
            named += child.name ? 1 : 0;
        // The header counts named and numbered entries separately, and a reader tells them apart
        // by position, so the named ones must come first, as the two passes above arrange.
        Put16(section, at + 12, std::uint16_t(named));
        Put16(section, at + 14, std::uint16_t(directory->children.size() - std::size_t(named)));
        for (std::size_t i = 0; i < directory->children.size(); ++i) {
            const Node &child = directory->children[i];
            const int entry = at + 16 + 8 * int(i);
            // The high bit marks the rest as the offset of a name; without it the value is the id.
            Put32(section, entry, child.name ? 0x80000000u | std::uint32_t(nameOffsets[&child]) : child.id);
            // Here the high bit means that the offset leads to another directory, and a clear bit
            // that it leads to a data entry.
            Put32(section, entry + 4,
                  child.children.empty() ? std::uint32_t(offsets[&child])
                                         : 0x80000000u | std::uint32_t(offsets[&child]));
        }
    }
    for (const auto &[node, at] : nameOffsets) {
        Put16(section, at, std::uint16_t(node->name->size()));
        for (int i = 0; i < node->name->size(); ++i)
            Put16(section, at + 2 + 2 * i, node->name->at(i).unicode());
    }
    for (const Node *leaf : leaves) {
        // Unlike the offsets in the directories, this is an address in the loaded image: data at
        // 0x120 in the section is written as 0x1120.
        Put32(section, offsets[leaf], kSectionRva + std::uint32_t(dataOffsets[leaf]));
        Put32(section, offsets[leaf] + 4, std::uint32_t(leaf->data.size()));
        section.replace(dataOffsets[leaf], int(leaf->data.size()), leaf->data);
    }

    // Headers: DOS header, signature, file header, optional header, one section.
    const int optionalSize = plus ? 240 : 224;
    // One alignment unit holds the headers of either kind: with the larger optional header they
    // end at 64 + 4 + 20 + 240 + 40 = 368 of 512 bytes.
    QByteArray file(kFileAlignment, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    where.peHeader = 0x40;
    Put32(file, 0x3C, std::uint32_t(where.peHeader));
    file.replace(where.peHeader, 4, QByteArray("PE\0\0", 4));
    const int fileHeader = where.peHeader + 4;
    Put16(file, fileHeader, plus ? 0x8664 : 0x14C);
    Put16(file, fileHeader + 2, 1);
    Put16(file, fileHeader + 16, std::uint16_t(optionalSize));
    Put16(file, fileHeader + 18, 0x2102); // executable, 32-bit or large-address, library
    where.optionalHeader = fileHeader + 20;
    const int optional = where.optionalHeader;
    // The page before the section plus the section rounded up to whole pages: 0x1234 bytes of
    // resources give 0x1000 + 0x2000 = 0x3000.
    const std::uint32_t imageSize = kSectionRva + ((std::uint32_t(section.size()) + 0xFFF) & ~0xFFFu);
    Put16(file, optional, plus ? 0x20B : 0x10B);
    Put32(file, optional + 32, 0x1000);          // section alignment
    Put32(file, optional + 36, kFileAlignment);  // file alignment
    Put16(file, optional + 40, 4);               // operating system version
    Put16(file, optional + 48, 4);               // subsystem version
    Put32(file, optional + 56, imageSize);
    Put32(file, optional + 60, kFileAlignment);  // size of headers
    Put16(file, optional + 68, 2);               // graphical subsystem
    // The fields before this count are 16 bytes longer in PE32+, so the count and the data
    // directories behind it move by that much.
    const int directoryCount = optional + (plus ? 108 : 92);
    Put32(file, directoryCount, 16);
    // Skips the 4-byte count and two 8-byte directories, as resources are the third.
    const int resourceDirectory = directoryCount + 4 + 8 * 2;
    Put32(file, resourceDirectory, kSectionRva);
    Put32(file, resourceDirectory + 4, std::uint32_t(section.size()));
    where.sectionTable = optional + optionalSize;
    const int header = where.sectionTable;
    file.replace(header, 5, QByteArray(".rsrc"));
    // Rounded up to the file alignment: 1000 bytes become 1024. The section header gets the exact
    // size as well as this padded one.
    const int rawSize = (int(section.size()) + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
    Put32(file, header + 8, std::uint32_t(section.size()));
    Put32(file, header + 12, kSectionRva);
    Put32(file, header + 16, std::uint32_t(rawSize));
    Put32(file, header + 20, std::uint32_t(kFileAlignment));
    Put32(file, header + 36, 0x40000040); // initialised data, readable
    // The padding comes after the exact size has been written to the data directory and the
    // section header; done earlier, both would hold the padded size.
    section.resize(rawSize, '\0');
    where.resourceSection = int(file.size());
    where.resourceRva = kSectionRva;
    file += section;

    // Section offsets become file offsets here. The order is breadth first, so the root directory
    // is the first one reported.
    for (const Node *directory : directories) {
        where.directories.push_back(where.resourceSection + offsets[directory]);
        if (directory->kind == Node::GroupType)
            where.groupTypeDirectory = where.resourceSection + offsets[directory];
    }
    // Groups are reported in tree order, named ones first, which differs from the order in
    // `resources.groups` when a numbered group precedes a named one.
    for (const Node *leaf : leaves) {
        const int entry = where.resourceSection + offsets[leaf];
        const int data = where.resourceSection + dataOffsets[leaf];
        if (leaf->kind == Node::Group) {
            where.groupDataEntries.push_back(entry);
            where.groupData.push_back(data);
        } else {
            where.imageDataEntries.push_back(entry);
            where.imageData.push_back(data);
        }
    }
    if (layout)
        *layout = where;
    return file;
}

// NE resource records give data positions in units of 1 << shift and sit ahead of the data, so the
// table is appended with blank positions that are filled in as the data is added.
QByteArray MakeNe(const IconResources &resources, bool library, NeLayout *layout)
{
    NeLayout where;
    const int shift = where.alignShift;
    where.neHeader = 0x40;
    where.resourceTable = where.neHeader + 0x40;

    // The resource table: shift, icon type, group type, end; then names.
    struct Record {
        bool group;
        QByteArray data;
        std::uint16_t id;              // numbered id (high bit added)
        std::optional<QString> name;
    };
    // Both record lists are finished before `placed` takes pointers into them; a later push_back
    // could leave those pointers dangling.
    std::vector<Record> imageRecords;
    for (const ResourceImage &image : resources.images)
        imageRecords.push_back({false, image.bytes, image.id, std::nullopt});
    std::vector<Record> groupRecords;
    for (const ResourceGroup &group : resources.groups)
        groupRecords.push_back({true, GroupDirectory(group.imageIds, resources.images), group.id, group.name});

    QByteArray table(2, '\0');
    Put16(table, 0, std::uint16_t(shift));
    std::vector<std::pair<int, const Record *>> placed; // record offset in the table
    for (const auto *records : {&imageRecords, &groupRecords}) {
        // A type without records is left out altogether.
        if (records->empty())
            continue;
        QByteArray type(8, '\0');
        // The high bit marks a numbered type: 3 for icons and 14 for groups, as in the PE tree.
        Put16(type, 0, records == &imageRecords ? 0x8003 : 0x800E);
        Put16(type, 2, std::uint16_t(records->size()));
        table += type;
        for (const Record &record : *records) {
            placed.emplace_back(int(table.size()), &record);
            table += QByteArray(12, '\0');
        }
    }
    table += QByteArray(2, '\0'); // end of types
    for (auto &[at, record] : placed) {
        if (!record->name) {
            Put16(table, at + 6, std::uint16_t(0x8000 | record->id));
            continue;
        }
        // A named record holds the offset of its string from the start of the table. It must stay
        // below 0x8000, or the high bit would make it look like a number.
        Put16(table, at + 6, std::uint16_t(table.size()));
        const QByteArray latin = record->name->toLatin1();
        // The length is a single byte, so a name can have at most 255 characters.
        table += char(latin.size());
        table += latin;
    }
    table += '\0'; // no more names

    QByteArray residentNames;
    const QByteArray module = library ? QByteArray("ICONS") : QByteArray("PROGRAM");
    // The module name with its length byte, a 2-byte ordinal of zero, then a zero length that ends
    // the list.
    residentNames += char(module.size());
    residentNames += module;
    residentNames += QByteArray(2, '\0');
    residentNames += '\0';

    QByteArray file(where.resourceTable, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    Put32(file, 0x3C, std::uint32_t(where.neHeader));
    const int ne = where.neHeader;
    file[ne] = 'N';
    file[ne + 1] = 'E';
    file[ne + 2] = 5; // linker version
    // Offsets in the NE header count from that header, which is 0x40 bytes long with the resource
    // table right behind it.
    const int tablesEnd = 0x40 + int(table.size());
    const int namesEnd = tablesEnd + int(residentNames.size());
    Put16(file, ne + 0x04, std::uint16_t(namesEnd)); // entry table (empty)
    // The entry table's length in bytes: just the closing zero appended after the resident names.
    Put16(file, ne + 0x06, 1);
    Put16(file, ne + 0x0C, library ? 0x8000 : 0x0002); // library / multiple data
    Put16(file, ne + 0x22, 0x40);                     // segment table (no segments)
    Put16(file, ne + 0x24, 0x40);                     // resource table
    Put16(file, ne + 0x26, std::uint16_t(tablesEnd)); // resident names
    // Module references and imported names have no entries, so both share the position of the
    // entry table.
    Put16(file, ne + 0x28, std::uint16_t(namesEnd));  // module references
    Put16(file, ne + 0x2A, std::uint16_t(namesEnd));  // imported names
    Put16(file, ne + 0x32, std::uint16_t(shift));     // segment alignment shift
    file[ne + 0x36] = 2;                              // for Windows
    Put16(file, ne + 0x3E, 0x0300);                   // Windows 3.0
    file += table;
    file += residentNames;
    file += '\0'; // empty entry table

    for (auto &[at, record] : placed) {
        // The record stores the position divided by the unit, so data has to begin on a unit
        // boundary: with a shift of 4, position 0x150 is stored as 0x15.
        Align(file, 1 << shift);
        // The length counts whole units, rounded up: with a shift of 4, 100 bytes become 7 units,
        // and a reader sees 112 bytes, the last 12 being padding.
        const int units = (int(record->data.size()) + (1 << shift) - 1) >> shift;
        const int tableRecord = where.resourceTable + at;
        // The position has 16 bits, so data must start within the first 65,536 units of the file.
        Put16(file, tableRecord, std::uint16_t(file.size() >> shift));
        Put16(file, tableRecord + 2, std::uint16_t(units));
        Put16(file, tableRecord + 4, 0x1C30); // moveable, pure, discardable
        (record->group ? where.groupRecords : where.imageRecords).push_back(tableRecord);
        file += record->data;
    }
    // Pads the last resource too, so that its rounded-up length does not run past the end of the
    // file.
    Align(file, 1 << shift);
    if (layout)
        *layout = where;
    return file;
}

// Image ids play no part here: entries and data follow the order of the list, and an image listed
// twice is stored twice.
QByteArray MakeIcoFile(const std::vector<ResourceImage> &images)
{
    QByteArray file(6, '\0');
    Put16(file, 2, 1);
    Put16(file, 4, std::uint16_t(images.size()));
    // Data begins after the whole directory: with two images the first lies at 6 + 32 = 38 and the
    // second right behind it, without padding.
    int offset = 6 + 16 * int(images.size());
    for (const ResourceImage &image : images) {
        QByteArray entry = EntryStart(image) + QByteArray(4, '\0');
        Put32(entry, 12, std::uint32_t(offset));
        offset += int(image.bytes.size());
        file += entry;
    }
    for (const ResourceImage &image : images)
        file += image.bytes;
    return file;
}

// PNG numbers are big-endian, unlike those the Put functions write, so they are appended from the
// high byte down. `type` must have at least four characters.
QByteArray ChunkBytes(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    const auto length = std::uint32_t(data.size());
    chunk.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    chunk.append(type, 4).append(data);
    // The checksum covers type and data but not the length, hence the skip of 4 bytes; a chunk
    // without data still has one, over its type.
    const auto crc = std::uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(chunk.constData() + 4), uInt(4 + data.size())));
    chunk.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return chunk;
}

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before the image is saved into it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The left and right halves differ in colour, and the top left quarter is marked transparent in
// the mask at any depth, so a flipped, mirrored or unmasked result can be told from the right one.
QByteArray TestDib(int side, int bitCount, bool alpha)
{
    const auto left = [side](int x) { return x < side / 2; };
    const auto hidden = [side](int x, int y) { return x < side / 2 && y < side / 2; };
    std::vector<QRgb> table;
    PixelValue pixel;
    switch (bitCount) {
    case 1:
        table = {kTestDibLeft, kTestDibRight};
        pixel = [=](int x, int) { return left(x) ? 0u : 1u; };
        break;
    case 4:
    case 8:
        // Entry 0 is black and no pixel uses it; the halves are entries 1 and 2, and MakeDib fills
        // the rest of the table with black.
        table = {qRgb(0, 0, 0), kTestDibLeft, kTestDibRight};
        pixel = [=](int x, int) { return left(x) ? 1u : 2u; };
        break;
    case 16: // 5-5-5
        // Full red on the left and full blue on the right, five bits per channel.
        pixel = [=](int x, int) { return left(x) ? 0x7C00u : 0x001Fu; };
        break;
    case 24:
        pixel = [=](int x, int) { return (left(x) ? kTestDibLeft : kTestDibRight) & 0xFFFFFFu; };
        break;
    default:
        pixel = [=](int x, int y) {
            const std::uint32_t colour = (left(x) ? kTestDibLeft : kTestDibRight) & 0xFFFFFFu;
            // The top byte then stays zero throughout, so only the mask tells which pixels are
            // transparent. With alpha, the hidden quarter gets 0 and the rest 255, in agreement
            // with the mask.
            if (!alpha)
                return colour;
            return hidden(x, y) ? colour : colour | 0xFF000000u;
        };
    }
    DibLayout layout;
    layout.width = side;
    layout.height = side;
    layout.bitCount = bitCount;
    return MakeDib(layout, table, pixel, hidden);
}

// No mask callback is passed, so the mask rows are written as zeros and hide nothing.
QByteArray SolidDib(int side, int bitCount, QRgb colour)
{
    DibLayout layout;
    layout.width = side;
    layout.height = side;
    layout.bitCount = bitCount;
    // Up to 8 bits the value stays 0, the index of the one table entry that holds the colour.
    std::uint32_t value = 0;
    // Keeps the top five bits of each channel, so 200 becomes 25 and the lowest three bits are
    // lost.
    if (bitCount == 16)
        value = std::uint32_t(qRed(colour) >> 3) << 10 | std::uint32_t(qGreen(colour) >> 3) << 5
            | std::uint32_t(qBlue(colour) >> 3);
    else if (bitCount > 16)
        value = colour & 0xFFFFFFu;
    return MakeDib(layout, {colour}, [value](int, int) { return value; });
}

QImage SolidImage(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // For this format the value is stored as it is, so an alpha below 255 in the colour carries
    // over.
    image.fill(colour);
    return image;
}

// Each colour becomes one 24-bit 32 x 32 image and an unnamed group of the same id, counted from 1
// in the order given. An empty list still gives a PE file, whose resource root has no entries.
QByteArray ProgramWithSolidIcons(const std::vector<QRgb> &colours)
{
    IconResources resources;
    std::uint16_t id = 1;
    for (QRgb colour : colours) {
        resources.images.push_back({id, SolidDib(32, 24, colour)});
        resources.groups.push_back({std::nullopt, id, {id}});
        ++id;
    }
    return MakePe(resources);
}

} // namespace fixtures
