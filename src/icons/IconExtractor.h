#pragma once
// The icon extraction service: the icons of executables, libraries, 16-bit
// programs, icon libraries and icon files, each handed out at 32 x 32.
//
// Called with a path and an index, like the platform service the program was
// written against: index -1 gives the number of icons; an index from 0 gives
// that icon, or "no such icon" (0), or "not a file this service reads" (1).
// Callers rely only on the count and on any answer below 2 meaning no icon.
//
//   IconExtractor extractor;            // one per run of extraction
//   const int count = extractor.Count(path);
//   for (int i = 0; i < count; ++i) {
//       const ExtractResult result = extractor.Extract(path, i);
//       if (!result.hasIcon()) break;   // the answer was below 2
//       use(result.icon);               // 32 x 32
//   }
//
// What counts as an icon:
//  - PE32 and PE32+ images whatever their extension, and NE images: their
//    icon groups in resource-directory order (named before numbered, as
//    stored). A group none of whose images can be read is not counted, so the
//    groups after it keep their place in a caller's count-then-index loop;
//  - an icon file: one icon;
//  - a .dll or .exe without icon groups whose icons were moved out to
//    <folder>/../SystemResources/<file name>.mun (as on current Windows disks):
//    the icons of that file;
//  - anything else: not a file this service reads.
// Each icon is its group's image of exactly 32 x 32 with the greatest depth;
// a group without one gives its smallest image larger than 32 x 32, and only
// a group without a larger one its largest smaller image, scaled smoothly
// (see RankCandidates); sizes come from the images, not from the directory
// entries.
//
// A file is opened and parsed once however many indexes are asked: the
// extractor keeps the last few files, keyed by path, size and modification
// time. The parse reads the headers, the resource directory and each image's
// header with positioned reads; an icon reads just the image it draws (the
// next in rank only when one fails to decode). Nothing is mapped, so a file
// shortened meanwhile gives fewer icons or a reason, never a signal.
//
// A caller that opened the file already (ClassifyFile) hands it over with
// Open: while the caller holds it open, every call for that path reads it,
// with no lookup of the name and no second open. Otherwise no file stays
// open between calls, so that a stick can still be unmounted: each call
// looks the path up and opens it. What Open parsed can be handed to the
// extractors of other threads (Adopt), which then read the file without
// parsing it again.
//
// Looking for a .mun stand-in reads a folder at most once per run of the
// extractor (kept while the folder is unchanged), whatever its size.

#include "icons/ByteSource.h"
#include "icons/IconGroup.h"
#include "icons/IconImage.h"
#include "icons/Result.h"

#include <QString>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// Reads the icons of a file (PE, NE or icon file), or only its first
// `wanted` icons (see ReadPeIcons). Fails when the bytes are none of these.
Result<IconSet> ReadIconSet(const ByteSource &file, std::size_t wanted = kEveryIcon);

enum class ExtractStatus {
    NoSuchIcon = 0,  // the index is past the icons, or the icon does not decode
    NotReadable = 1, // not an executable, library or icon file (or cannot be read)
    Icon = 2,
};

struct ExtractResult {
    ExtractStatus status = ExtractStatus::NotReadable;
    IconImage icon; // 32 x 32 (or the size asked for) when status is Icon
    QString reason; // why there is no icon
    Fault fault = Fault::None; // what is wrong, for an icon whose pictures do not decode
    // The image the icon was drawn from, when status is Icon: a tool may
    // copy a stored image that already is the size it wants.
    std::optional<IconCandidate> drawnFrom;

    bool hasIcon() const { return status == ExtractStatus::Icon; }
    // The service's answer: 0, 1, or 2 for an icon (anything below 2 is none).
    int code() const { return int(status); }
};

// What the extractor found in a file, for tools and diagnostics.
struct FileIconsReport {
    bool readable = false;
    QString reason;                  // why it is not readable
    IconFileFormat format = IconFileFormat::Ico;
    QString iconSource;              // the file the icons come from (the .mun when used)
    std::vector<QString> iconNames;  // one per icon, in order
    std::vector<ParseError> skipped; // parts of the file that gave no icon, and why
};

class RegularFile;

class IconExtractor {
public:
    // A file's icons as parsed, with the open file they were read from:
    // shared between the extractors of several threads, none of which
    // changes it.
    struct ParsedFile;

    // An extractor of only the first `iconsWanted` icons of each file: for
    // a caller that wants a file's first icon, which then costs a library
    // of hundreds of icons little more than a program of one. Its counts and
    // indexes are those of the first icons only.
    explicit IconExtractor(std::size_t iconsWanted = kEveryIcon);
    ~IconExtractor();
    IconExtractor(const IconExtractor &) = delete;
    IconExtractor &operator=(const IconExtractor &) = delete;

    // Parses `file`, which the caller opened at `path`, unless it was
    // parsed already; the calls for `path` read it while the caller holds
    // it. Returns the parse, for Adopt.
    std::shared_ptr<const ParsedFile> Open(const QString &path, const std::shared_ptr<const RegularFile> &file);
    // Takes over what another extractor's Open parsed: the calls for its
    // path read the caller's open file without parsing it again.
    void Adopt(const std::shared_ptr<const ParsedFile> &parsed);

    // The number of icons, or -1 when the file is not one this service reads.
    int Count(const QString &path);
    // The icon at `index` (from 0) at 32 x 32.
    ExtractResult Extract(const QString &path, int index);
    // The icon at `index` drawn at `size` x `size` by the same ranking (the
    // exact size, deepest first, else the smallest larger image, else the
    // largest smaller one, scaled);
    // with kLargestImage, its largest image at its own size.
    ExtractResult Draw(const QString &path, int index, int size);
    FileIconsReport Inspect(const QString &path);
    // Every icon of `path` in order at `size` x `size`, as Count and then
    // Draw for each index would give them, with the file looked at once:
    // `take` gets each index and its result, icons that do not draw included.
    // Returns the count (-1: not a file this service reads).
    int DrawEach(const QString &path, int size, const std::function<void(int index, const ExtractResult &result)> &take);

    // The icons of a file with the images each offers (those of its stand-in
    // when it has one), for tools that write whole groups; null when the
    // file is not one this service reads. Stays valid while it is held.
    std::shared_ptr<const IconSet> Icons(const QString &path);
    // The bytes of one image of those icons exactly as the file stores them,
    // read with one positioned read.
    Result<QByteArray> ReadImage(const QString &path, const IconCandidate &image);
    // One image of those icons decoded at its own size, through what the
    // extractor learnt of the file: an image drawn for an icon is not
    // decoded again, nor is one that failed.
    Result<IconImage> DecodeImage(const QString &path, const IconCandidate &image);
    // The bytes of one image exactly as the file stores them, once it is
    // known to decode (ReadDecodableImage): what is written out as stored.
    Result<QByteArray> ReadDecodableImage(const QString &path, const IconCandidate &image);
    // The stored bytes of the image Draw(path, index, kLargestImage) would
    // draw, when it is a PNG that is known to decode without decoding it;
    // fails otherwise (another kind of image, or one only decoding tells).
    Result<QByteArray> LargestStoredPng(const QString &path, int index);

    // Whether an image of `path` was left undecoded because the file spent
    // its budget of decoded pixels (kDecodedPixelsPerFile), so that a tool
    // can say that icons past it are missing.
    bool DecodeBudgetReached(const QString &path);

    // How many times a file was opened and parsed so far (a .mun stand-in
    // counts as a file of its own). Lets tests check that asking for many
    // indexes reads a file once.
    int filesParsed() const { return m_filesParsed; }

    // How many images were decoded so far: lets tests check that an image
    // asked for at several sizes, or drawn and then written, is decoded once.
    std::uint64_t imagesDecoded() const { return m_imagesDecoded; }

    // How many times a folder was read through while looking for stand-ins.
    int foldersListed() const { return m_foldersListed; }

    // Files kept parsed at once: a run of extraction asks for one file at a
    // time, so a few are plenty.
    static constexpr std::size_t kCachedFiles = 4;
    // Answers kept for stand-in lookups.
    static constexpr std::size_t kCachedLookups = 4096;

private:
    struct LoadedFile;
    // A name looked for in a folder in any case, and what was found.
    struct Lookup {
        std::int64_t modifiedNs = 0; // of the folder when it was read
        QString found;               // the path as spelt on disk; empty: none
    };
    std::shared_ptr<LoadedFile> load(const QString &path);
    std::shared_ptr<const ParsedFile> parse(const QString &path, const std::shared_ptr<const RegularFile> &opened,
                                            bool allowStandIn);
    // Puts `loaded` first in the cache, and takes the entry of a path out.
    void remember(std::shared_ptr<LoadedFile> loaded);
    std::shared_ptr<LoadedFile> takeCached(const QString &absolute);
    ExtractResult draw(const LoadedFile &loaded, int index, int size, std::optional<FileSource> &file);
    QString standInPath(const QString &path);
    QString childPath(const QString &folder, const QString &name);

    const std::size_t m_iconsWanted;
    std::list<std::shared_ptr<LoadedFile>> m_cache; // most recently used first
    std::unordered_map<QString, Lookup> m_lookups; // folder + "/" + lowered name -> answer
    int m_filesParsed = 0;
    std::uint64_t m_imagesDecoded = 0;
    int m_foldersListed = 0;
};
