#pragma once
// The entries of one folder as the file list sees them: name, attribute bits,
// size and modification time, read in one pass; and the tests that decide
// which entries the list shows.
//
// Attribute bits keep the numbers the list's rules are written in, mapped to
// what a Linux file system has:
//   read-only  the user may not write the entry (or the volume is mounted
//              read-only)
//   hidden     the name begins with "." ("." and ".." themselves are not hidden)
//   system     neither a regular file nor a folder: a device, socket, FIFO or
//              dangling link
//   volume id  never
//   directory  a folder, or a link to one
//   archive    a regular file, or a link to one

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>

enum FileAttributeBit : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
};

// A set of values of a small enumeration: value i is bit i of one byte, as the
// component's stored settings number them.
template <typename Enum>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            m_bits |= bit(value);
    }
    static constexpr EnumSet fromBits(std::uint8_t bits)
    {
        EnumSet set;
        set.m_bits = bits;
        return set;
    }

    constexpr bool contains(Enum value) const { return m_bits & bit(value); }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr std::uint8_t bits() const { return m_bits; }
    constexpr EnumSet with(Enum value) const { return fromBits(m_bits | bit(value)); }
    constexpr EnumSet without(Enum value) const { return fromBits(m_bits & ~bit(value)); }
    constexpr bool operator==(const EnumSet &) const = default;

private:
    static constexpr std::uint8_t bit(Enum value) { return std::uint8_t(1u << unsigned(value)); }
    std::uint8_t m_bits = 0;
};

// Attributes a listing may ask for. Normal means "whatever the attributes".
enum class FileAttribute { ReadOnly, Hidden, System, VolumeId, Directory, Archive, Normal };
using FileAttributes = EnumSet<FileAttribute>;

struct DirEntry {
    QString name; // the bytes on disk, as DecodeFileName keeps them
    unsigned attributes = 0; // FileAttributeBit values
    qint64 size = 0;
    qint64 modifiedMs = 0; // milliseconds since the epoch; 0 or less when unknown

    bool isDirectory() const { return attributes & faDirectory; }
    // The modification time in local time; invalid when unknown.
    QDateTime modified() const;
};

// Reads every entry of `folder` ("." and ".." and hidden ones included), in
// the order the file system gives them, calling `entry` for each. `folder` and
// the names are kept as DecodeFileName gives them. Returns false, having
// called nothing, when the folder cannot be opened (errno then says why); entries that vanish while
// being read are skipped.
bool EnumerateDirectory(const QString &folder, const std::function<void(const DirEntry &entry)> &entry);

// The program's default date-and-time text: the locale's short date, a blank
// and its long time (without a time-zone name), the time left out at exactly
// midnight.
QString DateTimeToStr(const QDateTime &time);

// What a listing shows.
struct ListingRules {
    QStringList patterns; // lower-cased, as SplitFileMask gives them
    bool foldersShown = false;
    FileAttributes fileType{FileAttribute::Normal};
};

// The attribute test: with FileAttribute::Normal in the set every entry passes; otherwise
// one with an attribute the set asks for (archive, read-only, hidden,
// system). Folders take the test as files do.
bool PassesAttributeTest(unsigned attributes, FileAttributes fileType);

// Whether a listing under `rules` shows `entry`: never ".", never a volume
// label, folders only when folders are shown; then the attribute test; then
// the name, lower-cased, against the patterns, which folders need not pass.
bool ShowsEntry(const ListingRules &rules, const DirEntry &entry);
