// pictaro-cli extract: the icons of many files into a collection, PNG
// pictures (at one size, or every image) and icon files, on several threads.

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/InputFiles.h"
#include "cli/InputGuard.h"
#include "cli/Json.h"
#include "cli/OrderedRun.h"
#include "cli/Progress.h"
#include "cli/Records.h"
#include "cli/TakenIcons.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "icons/IconFileWriter.h"
#include "icons/Limits.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <QIODevice>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace cli {

namespace {

const char *const kExtractHelpHead = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli extract [OPTION]... FILE...\n"
    "Take the icons of the files, in the order given, each file's icons in the\n"
    "program's order. A file whose lower-cased extension is .ics and that ends\n"
    "with the collection trailer is read as a collection.\n"
    "\n"
    "  -o, --output OUT.ics   write the icons as a collection file (replaced\n"
    "                         atomically: a failed write leaves it as it was;\n"
    "                         when no icon is found it is not written)\n"
    "      --png DIR          write each icon's 32 x 32 image with alpha as\n"
    "                         DIR/<file name>-<n>.png, n the icon's index in its\n"
    "                         file as list shows it\n"
    "      --size N|max       with --png: the picture for N x N (the image of\n"
    "                         that size with the most colours, else the nearest,\n"
    "                         larger preferred, scaled), or the largest image\n"
    "                         at its own size (max); 32 when not given\n"
    "      --all-sizes        with --png: every image of each icon as it is, as\n"
    "                         DIR/<file name>-<n>-<width>x<height>-<bits>.png\n"
    "      --ico DIR          write each icon with all its images, as stored,\n"
    "                         as the icon file DIR/<file name>-<n>.ico\n");
const char *const kExtractHelpTail = QT_TRANSLATE_NOOP(
    "cli",
    "\n"
    "Prints \"N icons from M files\" on standard error, and on a terminal the\n"
    "progress of a run that takes longer than a second.\n"
    "Exit status: 0 when icons were found, 1 (\"No icons found !\") when none,\n"
    "2 on a usage or file error (a file that cannot be read or written is\n"
    "named, and the other files are still done).\n");

// Reasons given for the images of a part of a file that cannot be written
// as pictures; past this the rest are only counted, so that a damaged file
// does not flood the terminal.
constexpr int kImageErrorsShown = 16;
// Pictures of images kept per part of a file: icons of one file often
// share images.
constexpr std::size_t kRecentPictures = 8;
// Icons of a file done as one part of the work, and the most parts a file
// is split into (so that what is said once per part of a damaged file stays
// bounded).
constexpr int kIconsPerPart = 8;
constexpr int kMaxPartsPerFile = 64;

struct ExtractSettings {
    QString collection; // -o, or empty
    QString pngFolder;  // --png, or empty
    QString icoFolder;  // --ico, or empty
    int size = kExtractedIconSize;
    bool allSizes = false;
    IconSelection selection;
};

struct ExtractPiece {
    // Unreadable: an Error that is why the file, or a part of it, could not
    // be read.
    enum class Kind { Record, Picture, IconFile, Error, Unreadable, Done };
    Kind kind = Kind::Done;
    QString path;     // the file to write, or the file a message is about
    QByteArray bytes; // the record or the file's content
    QString message;  // for Error and Unreadable
    int icons = 0;    // for Done: the icons of the part,
    bool read = false;     // whether it could be read,
    bool lastPart = false; // whether it was the file's last part
};

// Makes `path` and its missing parents. Returns why it could not, or nothing.
std::optional<QString> MakeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(EncodeFileName(path).toStdString()), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    return std::nullopt;
}

// What one file gives, made on a worker thread and handed on as pieces.
class FileExtraction {
public:
    FileExtraction(IconExtractor &extractor, const InputFile &input, const ExtractSettings &settings,
                   Sink<ExtractPiece> &sink)
        : m_extractor(extractor), m_input(input), m_settings(settings), m_sink(sink)
    {
    }

    // Takes the icons of `unit`. The first part of a file with many icons
    // splits it, so that its parts run on several threads; how depends
    // only on the number of icons, so every run splits a file alike.
    void run(const WorkUnit &unit)
    {
        int icons = 0;
        bool read = true;
        int parts = unit.parts;
        try {
            const int places = IconPlaces(m_extractor, m_input.path);
            if (unit.part == 0) {
                parts = partsFor(places);
                if (parts > 1)
                    m_sink.split(parts);
            }
            const auto first = int(std::int64_t(places) * unit.part / parts);
            const auto end = int(std::int64_t(places) * (unit.part + 1) / parts);
            ForEachTakenIcon(
                m_extractor, m_input.path, m_settings.selection,
                [&](const TakenIcon &taken) {
                    ++icons;
                    if (!m_settings.collection.isEmpty())
                        record(taken);
                    if (!m_settings.pngFolder.isEmpty())
                        m_settings.allSizes ? everyImage(taken) : picture(taken);
                    if (!m_settings.icoFolder.isEmpty())
                        iconFile(taken);
                },
                first, end);
        } catch (const std::exception &error) {
            fail(m_input.path, Describe(error), ExtractPiece::Kind::Unreadable);
            read = false;
        }
        if (m_imageErrors > kImageErrorsShown)
            fail(m_input.path, Texts::tr("%1 more images could not be written as pictures")
                                   .arg(m_imageErrors - kImageErrorsShown));
        ExtractPiece done;
        done.path = m_input.path;
        done.icons = icons;
        done.read = read;
        done.lastPart = unit.part + 1 >= parts;
        m_sink.put(std::move(done));
    }

    // Parts of a file: one for up to kIconsPerPart icons, then one more for
    // each kIconsPerPart, up to kMaxPartsPerFile. Only runs that write
    // something split: counting alone is quicker than a second parse.
    int partsFor(int places) const
    {
        if (m_settings.collection.isEmpty() && m_settings.pngFolder.isEmpty() && m_settings.icoFolder.isEmpty())
            return 1;
        return std::clamp((places + kIconsPerPart - 1) / kIconsPerPart, 1, kMaxPartsPerFile);
    }

private:
    void put(ExtractPiece::Kind kind, const QString &path, QByteArray bytes)
    {
        const auto size = std::size_t(bytes.size());
        ExtractPiece piece;
        piece.kind = kind;
        piece.path = path;
        piece.bytes = std::move(bytes);
        m_sink.put(std::move(piece), size);
    }

    void fail(const QString &path, const QString &message, ExtractPiece::Kind kind = ExtractPiece::Kind::Error)
    {
        ExtractPiece piece;
        piece.kind = kind;
        piece.path = path;
        piece.message = message;
        m_sink.put(std::move(piece));
    }

    QString outputPath(const QString &folder, int index, const QString &suffix) const
    {
        return JoinPath(folder, QStringLiteral("%1-%2%3").arg(m_input.outputName, QString::number(index), suffix));
    }

    void record(const TakenIcon &taken)
    {
        QByteArray bytes = CollectionRecordOf(taken.icon);
        if (!bytes.isEmpty())
            put(ExtractPiece::Kind::Record, {}, std::move(bytes));
    }

    // The picture at the size asked for.
    void picture(const TakenIcon &taken)
    {
        const QString path = outputPath(m_settings.pngFolder, taken.index, QStringLiteral(".png"));
        QImage image;
        if (const auto why = taken.icon.DecodeError()) {
            fail(path, *why);
            return;
        }
        std::optional<IconCandidate> drawnFrom;
        if (m_settings.size == kExtractedIconSize) {
            image = taken.icon.Handle().color();
            drawnFrom = taken.drawnFrom;
        } else if (taken.group) {
            const ExtractResult drawn = m_extractor.Draw(m_input.path, taken.index, m_settings.size);
            if (!drawn.hasIcon()) {
                fail(path, drawn.reason);
                return;
            }
            image = drawn.icon.color();
            drawnFrom = drawn.drawnFrom;
        } else if (m_settings.size == kLargestImage) {
            // A record holds one image: at its own size.
            const auto stored = RecordImage(taken.record, taken.icon);
            auto decoded = stored ? DecodeIconImage(AsBytes(stored->bytes)) : Result<IconImage>(stored.error());
            if (!decoded) {
                fail(path, decoded.error().describe());
                return;
            }
            image = decoded->color();
        } else {
            image = taken.icon.Handle().scaled(QSize(m_settings.size, m_settings.size)).color();
        }
        // A stored PNG that already is the picture asked for is written as it
        // is: scaling it to its own size and encoding it again costs more
        // than everything else, for the same pixels.
        if (drawnFrom && drawnFrom->info.png
            && (m_settings.size == kLargestImage
                || (drawnFrom->info.width == m_settings.size && drawnFrom->info.height == m_settings.size))) {
            if (auto stored = m_extractor.ReadImage(m_input.path, *drawnFrom)) {
                put(ExtractPiece::Kind::Picture, path, std::move(*stored));
                return;
            }
        }
        try {
            put(ExtractPiece::Kind::Picture, path, EncodePng(image.convertToFormat(QImage::Format_ARGB32)));
        } catch (const std::exception &error) {
            fail(path, Describe(error));
        }
    }

    // Every image of the icon, each at its own size. A PNG image is written
    // as stored, once it is known to decode.
    void everyImage(const TakenIcon &taken)
    {
        std::map<QString, int> names; // two images of one size and depth get -2, -3, ...
        const auto pathOf = [&](const ImageInfo &info) {
            const QString base = QStringLiteral("%1-%2-%3x%4-%5")
                                     .arg(m_input.outputName, QString::number(taken.index), QString::number(info.width),
                                          QString::number(info.height), QString::number(info.depth));
            const int n = ++names[base];
            return JoinPath(m_settings.pngFolder,
                            n == 1 ? base + QStringLiteral(".png")
                                   : QStringLiteral("%1-%2.png").arg(base, QString::number(n)));
        };
        if (!taken.group) {
            const auto stored = RecordImage(taken.record, taken.icon);
            if (!stored) {
                fail(m_input.path, Texts::tr("record %1: %2").arg(QString::number(taken.index), stored.error().what));
                return;
            }
            const auto decoded = DecodeIconImage(AsBytes(stored->bytes));
            if (!decoded) {
                fail(m_input.path,
                     Texts::tr("record %1: %2").arg(QString::number(taken.index), decoded.error().describe()));
                return;
            }
            writeImage(pathOf(stored->info), stored->info, stored->bytes, *decoded);
            return;
        }
        for (const IconCandidate &image : taken.group->candidates) {
            const QString path = pathOf(image.info);
            if (const auto recent = recentPicture(image.extent)) {
                put(ExtractPiece::Kind::Picture, path, *recent);
                continue;
            }
            if (m_decoded.failedBefore(image.extent) || m_passedOver.count(image.extent))
                continue; // said once already
            const auto pixels = std::uint64_t(image.info.width) * std::uint64_t(image.info.height);
            if (m_decoded.budgetSpent() && pixels > kCheapImagePixels) {
                m_passedOver.insert(image.extent);
                imageError(taken, image.info,
                           Texts::tr("not decoded: the file's damaged images used up its decoding budget"));
                continue;
            }
            // Decoded through the extractor, which keeps what it decoded for
            // the icon: a PNG is inflated once.
            auto decoded = m_extractor.DecodeImage(m_input.path, image);
            const auto stored = image.info.png && decoded ? m_extractor.ReadImage(m_input.path, image)
                                                          : Result<QByteArray>(QByteArray());
            if (!decoded || !stored) {
                const ParseError &why = decoded ? stored.error() : decoded.error();
                m_decoded.noteFailure(image.extent, image.info, why);
                imageError(taken, image.info, why.describe());
                continue;
            }
            if (const auto png = writeImage(path, image.info, *stored, *decoded))
                remember(image.extent, *png);
        }
    }

    std::optional<QByteArray> writeImage(const QString &path, const ImageInfo &info, const QByteArray &stored,
                                         const IconImage &decoded)
    {
        try {
            QByteArray png = info.png ? stored : EncodePng(decoded.color());
            put(ExtractPiece::Kind::Picture, path, png);
            return png;
        } catch (const std::exception &error) {
            fail(path, Describe(error));
            return std::nullopt;
        }
    }

    void imageError(const TakenIcon &taken, const ImageInfo &info, const QString &reason)
    {
        if (++m_imageErrors > kImageErrorsShown)
            return;
        fail(m_input.path, Texts::tr("icon %1, image %2 x %3 at %4 bpp: %5")
                               .arg(QString::number(taken.index), QString::number(info.width),
                                    QString::number(info.height), QString::number(info.depth), reason));
    }

    std::optional<QByteArray> recentPicture(const Extent &extent) const
    {
        for (const auto &[kept, png] : m_recent)
            if (kept == extent)
                return png;
        return std::nullopt;
    }

    void remember(const Extent &extent, const QByteArray &png)
    {
        m_recent.emplace_back(extent, png);
        if (m_recent.size() > kRecentPictures)
            m_recent.pop_front();
    }

    void iconFile(const TakenIcon &taken)
    {
        const QString path = outputPath(m_settings.icoFolder, taken.index, QStringLiteral(".ico"));
        Result<QByteArray> file =
            taken.group ? IconFileOfIcon(m_extractor, m_input.path, *taken.group) : RecordIconFile(taken);
        if (!file) {
            fail(path, file.error().what);
            return;
        }
        put(ExtractPiece::Kind::IconFile, path, std::move(*file));
    }

    // A collection record's icon file: the record's one image.
    static Result<QByteArray> RecordIconFile(const TakenIcon &taken)
    {
        const auto stored = RecordImage(taken.record, taken.icon);
        if (!stored)
            return stored.error();
        return BuildIconFile({*stored});
    }

    IconExtractor &m_extractor;
    const InputFile &m_input;
    const ExtractSettings &m_settings;
    Sink<ExtractPiece> &m_sink;
    int m_imageErrors = 0;
    DecodeMemo m_decoded;
    std::set<Extent> m_passedOver;
    std::deque<std::pair<Extent, QByteArray>> m_recent;
};

// The collection of -o, written while the icons come into a new file that
// replaces the earlier one only when everything went well.
class CollectionOutput {
public:
    // What became of the file.
    enum class Fate {
        Written,
        NothingFound, // no collection of nothing: the earlier file stays, none is made
        NotCreated,   // it could not be made, and so the icons did not come
        Failed,       // the icons came, but the file could not be written
    };
    struct Outcome {
        Fate fate = Fate::Written;
        QString reason; // for NotCreated and Failed
    };

    explicit CollectionOutput(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    // Adds a record. A failed write ends the collection but not the run:
    // the pictures and the messages of the other files still come.
    void add(const QByteArray &record)
    {
        if (m_device && !m_failure && m_device->write(record) != record.size())
            m_failure = m_device->errorString();
    }

    // Runs `extract`, whose records go into the new file; it returns how
    // many icons it found.
    Outcome write(const std::function<int()> &extract)
    {
        // The save leaves the earlier file in place only when its writer
        // throws: a collection of nothing leaves by a type of its own, a
        // failure as the save's error, and both end here as an Outcome.
        struct NothingFound {};
        bool started = false;
        try {
            SaveFileAtomically(m_path, [&](QIODevice &device) {
                started = true;
                m_device = &device;
                const int icons = extract();
                m_device = nullptr;
                if (m_failure)
                    throw EWriteError(*m_failure);
                if (icons == 0)
                    throw NothingFound();
                const auto trailer = qint64(CollectionTrailer.size());
                if (device.write(CollectionTrailer.data(), trailer) != trailer)
                    throw EWriteError(device.errorString());
            });
            return {Fate::Written, {}};
        } catch (const NothingFound &) {
            return {Fate::NothingFound, {}};
        } catch (const std::exception &error) {
            m_device = nullptr;
            return {started ? Fate::Failed : Fate::NotCreated, Describe(error)};
        }
    }

private:
    QString m_path;
    QIODevice *m_device = nullptr;   // while the icons come
    std::optional<QString> m_failure; // the device's words on a failed write
};

// Takes the pieces in file order on the calling thread: writes the files,
// the collection's records and the messages, and keeps the counts. With
// JSON Lines, each file's line goes out as its last part is taken.
class ExtractWriter {
public:
    // `lines` is on only for JSON Lines: a document is one summary at the end.
    ExtractWriter(const ExtractSettings &settings, const InputGuard &inputs, JsonForm json, JsonFileList &lines)
        : m_settings(settings), m_inputs(inputs), m_json(json), m_lines(lines)
    {
    }

    int status = kSuccess;
    int iconsFound = 0;
    int filesRead = 0;
    std::size_t filesDone = 0;
    std::size_t picturesWritten = 0;
    std::size_t iconFilesWritten = 0;
    QByteArray errorsJson;

    // Where records go, with -o.
    CollectionOutput *collection = nullptr;

    Progress *progress = nullptr;

    void take(ExtractPiece &&piece)
    {
        switch (piece.kind) {
        case ExtractPiece::Kind::Record:
            if (collection)
                collection->add(piece.bytes);
            break;
        case ExtractPiece::Kind::Picture:
            if (save(piece, m_pictures))
                ++picturesWritten;
            break;
        case ExtractPiece::Kind::IconFile:
            if (save(piece, m_iconFiles))
                ++iconFilesWritten;
            break;
        case ExtractPiece::Kind::Error:
            error(piece.path, piece.message);
            break;
        case ExtractPiece::Kind::Unreadable:
            error(piece.path, piece.message, true);
            break;
        case ExtractPiece::Kind::Done:
            // The parts of a file come one after another.
            iconsFound += piece.icons;
            m_file.icons += piece.icons;
            m_file.failed = m_file.failed || !piece.read;
            if (piece.lastPart) {
                filesRead += m_file.failed ? 0 : 1;
                fileLine(piece.path);
                m_file = FileState();
                m_file.picturesBefore = picturesWritten;
                m_file.iconFilesBefore = iconFilesWritten;
                if (progress)
                    progress->update(++filesDone, iconsFound);
            }
            break;
        }
    }

    // Waits once for every picture and icon file to reach the disk.
    void finish()
    {
        const auto finishBatch = [&](SaveBatch &batch, const QString &folder) {
            try {
                batch.Finish();
            } catch (const std::exception &failure) {
                error(folder, Describe(failure));
            }
        };
        if (!m_settings.pngFolder.isEmpty())
            finishBatch(m_pictures, m_settings.pngFolder);
        if (!m_settings.icoFolder.isEmpty())
            finishBatch(m_iconFiles, m_settings.icoFolder);
    }

    // `unreadable`: why the file being done could not be read, which its
    // JSON line says as its "error".
    void error(const QString &file, const QString &message, bool unreadable = false)
    {
        FileError(file, message);
        status = kFailure;
        const QByteArray object = "{\"file\": " + JsonString(file) + ", \"error\": " + JsonString(message) + '}';
        if (m_json == JsonForm::Document)
            errorsJson += QByteArray(errorsJson.isEmpty() ? "\n    " : ",\n    ") + object;
        if (m_json != JsonForm::Lines)
            return;
        if (!unreadable)
            m_file.errors += (m_file.errors.isEmpty() ? "" : ", ") + object;
        else if (m_file.reason.isEmpty())
            m_file.reason = message;
    }

    // The errors said since the last file's line: with JSON Lines, those of
    // the run itself once every file is done.
    QByteArray lineErrors() const { return m_file.errors; }

private:
    void fileLine(const QString &path)
    {
        if (m_json != JsonForm::Lines)
            return;
        QByteArray facts = ", \"icons\": " + QByteArray::number(m_file.icons)
            + ", \"pictures\": " + QByteArray::number(qulonglong(picturesWritten - m_file.picturesBefore))
            + ", \"icon_files\": " + QByteArray::number(qulonglong(iconFilesWritten - m_file.iconFilesBefore))
            + ", \"errors\": [" + m_file.errors + ']';
        if (m_file.failed)
            facts += ", \"error\": " + JsonString(m_file.reason);
        m_lines.entry(path, facts, m_file.failed);
    }

    bool save(const ExtractPiece &piece, SaveBatch &batch)
    {
        // Below a walked folder, pictures keep the path below it: its
        // folders are made as they are first needed.
        const QString folder = piece.path.left(piece.path.lastIndexOf(QLatin1Char('/')));
        if (!folder.isEmpty() && !m_folders.count(folder)) {
            if (belowFailedFolder(folder))
                return false; // said once, for the folder that could not be made
            if (const auto why = MakeFolder(folder)) {
                m_failedFolders.insert(folder);
                error(folder, Texts::tr("cannot create the folder: %1").arg(*why));
                return false;
            }
            m_folders.insert(folder);
        }
        // A picture's name may lead to an input by a link: that input stays.
        if (const auto input = m_inputs.inputAt(piece.path)) {
            error(piece.path, InputGuard::Refusal(*input));
            return false;
        }
        try {
            SaveBytesAtomically(piece.path, piece.bytes, &batch);
            return true;
        } catch (const std::exception &failure) {
            error(piece.path, Describe(failure));
            return false;
        }
    }

    bool belowFailedFolder(const QString &folder) const
    {
        for (const QString &failed : m_failedFolders)
            if (folder == failed || folder.startsWith(failed + QLatin1Char('/')))
                return true;
        return false;
    }

    const ExtractSettings &m_settings;
    const InputGuard &m_inputs;
    const JsonForm m_json;
    JsonFileList &m_lines;
    SaveBatch m_pictures;
    SaveBatch m_iconFiles;
    std::set<QString> m_folders;
    std::set<QString> m_failedFolders;
    // The file whose parts are being taken.
    struct FileState {
        std::size_t picturesBefore = 0;
        std::size_t iconFilesBefore = 0;
        int icons = 0;
        bool failed = false;
        QString reason;    // why it could not be read
        QByteArray errors; // with JSON Lines, the other errors said meanwhile
    } m_file;
};

std::optional<QString> TakeFolder(QString &into, const QString &option, const QString &value)
{
    if (value.isEmpty())
        return Texts::tr("%1 needs a folder").arg(option);
    into = value;
    return std::nullopt;
}

} // namespace

int Extract(const QStringList &arguments)
{
    ExtractSettings settings;
    FileOptions common;
    bool sizeGiven = false;
    std::vector<Option> options = common.options();
    options.push_back({"-o", "--output", true, [&](const QString &value) -> std::optional<QString> {
                           if (value.isEmpty())
                               return Texts::tr("%1 needs a file name").arg(QStringLiteral("--output"));
                           settings.collection = value;
                           return std::nullopt;
                       }});
    options.push_back({"", "--png", true, [&](const QString &value) {
                           return TakeFolder(settings.pngFolder, QStringLiteral("--png"), value);
                       }});
    options.push_back({"", "--ico", true, [&](const QString &value) {
                           return TakeFolder(settings.icoFolder, QStringLiteral("--ico"), value);
                       }});
    options.push_back({"", "--size", true, [&](const QString &value) -> std::optional<QString> {
                           bool number = false;
                           const int size = value.toInt(&number);
                           if (value == QLatin1String("max"))
                               settings.size = kLargestImage;
                           else if (number && size >= 1 && size <= kMaxIconSide)
                               settings.size = size;
                           else
                               return Texts::tr("--size takes a number from 1 to %1 or 'max', not '%2'")
                                   .arg(QString::number(kMaxIconSide), value);
                           sizeGiven = true;
                           return std::nullopt;
                       }});
    options.push_back({"", "--all-sizes", false, [&](const QString &) -> std::optional<QString> {
                           settings.allSizes = true;
                           return std::nullopt;
                       }});
    QStringList names;
    const QString help = HelpText({kExtractHelpHead, kFileOptionsHelp, kHelpOptionHelp, kExtractHelpTail});
    if (const auto status = ReadArguments(QStringLiteral("extract"), arguments, options, help, names))
        return *status;
    if ((sizeGiven || settings.allSizes) && settings.pngFolder.isEmpty())
        return UsageError(Texts::tr("extract: %1 needs --png").arg(sizeGiven ? "--size" : "--all-sizes"));
    if (sizeGiven && settings.allSizes)
        return UsageError(Texts::tr("extract: --size and --all-sizes exclude each other"));
    settings.selection = IconSelection(common.ids);

    const InputFiles inputs = CollectInputFiles(names, common.recursive);
    InputGuard guard;
    for (const InputFile &input : inputs.files)
        guard.add(input.path);
    if (!settings.collection.isEmpty()) {
        if (const auto input = guard.inputAt(settings.collection)) {
            FileError(settings.collection, InputGuard::Refusal(*input));
            return kFailure;
        }
    }
    const bool writesFiles = !settings.pngFolder.isEmpty() || !settings.icoFolder.isEmpty();
    if (writesFiles) {
        // Two files of one name would write the same output names over each other.
        const QString shared = SharedOutputName(inputs.files);
        if (!shared.isEmpty())
            return UsageError(Texts::tr("extract: two files are named %1; their images would share the names %1-<n>%2")
                                  .arg(DisplayFileName(shared),
                                       settings.pngFolder.isEmpty() ? QStringLiteral(".ico") : QStringLiteral(".png")));
        for (const QString &folder : {settings.pngFolder, settings.icoFolder}) {
            if (folder.isEmpty())
                continue;
            if (const auto why = MakeFolder(folder)) {
                FileError(folder, Texts::tr("cannot create the folder: %1").arg(*why));
                return kFailure;
            }
        }
    }

    JsonFileList lines(common.json == JsonForm::Lines ? JsonForm::Lines : JsonForm::None);
    ExtractWriter writer(settings, guard, common.json, lines);
    if (lines.on()) {
        writer.status = ReportInputFailures(inputs, lines);
    } else {
        for (const auto &failure : inputs.failures)
            writer.error(failure.path, failure.reason);
    }
    Progress progress(Messages(), inputs.files.size());
    writer.progress = &progress;
    const auto extractAll = [&] {
        RunInOrder<ExtractPiece, IconExtractor>(
            inputs.files.size(), common.jobCount(inputs.files.size()),
            [&](IconExtractor &extractor, const WorkUnit &unit, Sink<ExtractPiece> &sink) {
                FileExtraction(extractor, inputs.files[unit.file], settings, sink).run(unit);
            },
            [&](const WorkUnit &, ExtractPiece &&piece) { writer.take(std::move(piece)); });
    };

    bool collectionWritten = false;
    if (settings.collection.isEmpty()) {
        extractAll();
    } else {
        CollectionOutput collection(settings.collection);
        writer.collection = &collection;
        const CollectionOutput::Outcome outcome = collection.write([&] {
            extractAll();
            return writer.iconsFound;
        });
        writer.collection = nullptr;
        switch (outcome.fate) {
        case CollectionOutput::Fate::Written:
            collectionWritten = true;
            break;
        case CollectionOutput::Fate::NothingFound:
            break;
        case CollectionOutput::Fate::NotCreated:
            // A file that cannot be created is only an error when there is
            // something to write into it: take the icons first, as always.
            extractAll();
            if (writer.iconsFound > 0)
                writer.error(collection.path(), outcome.reason);
            break;
        case CollectionOutput::Fate::Failed:
            writer.error(collection.path(), outcome.reason);
            break;
        }
    }
    writer.finish();
    progress.wipe();

    Message(Texts::tr("%1 icons from %2 files").arg(writer.iconsFound).arg(writer.filesRead));
    if (inputs.skipped > 0)
        Message(Texts::tr("%1 entries skipped: neither files nor folders, or links that loop").arg(inputs.skipped));
    const bool noIcons = writer.status == kSuccess && writer.iconsFound == 0;
    if (noIcons)
        Message(Texts::tr("No icons found !"));
    const QByteArray collectionJson = collectionWritten ? JsonString(settings.collection) : QByteArray("null");
    if (common.json == JsonForm::Lines) {
        lines.close(", \"icons\": " + QByteArray::number(writer.iconsFound)
                        + ", \"skipped\": " + QByteArray::number(qulonglong(inputs.skipped))
                        + ", \"pictures\": " + QByteArray::number(qulonglong(writer.picturesWritten))
                        + ", \"icon_files\": " + QByteArray::number(qulonglong(writer.iconFilesWritten)),
                    ", \"collection\": " + collectionJson + ", \"errors\": [" + writer.lineErrors() + ']');
    } else if (common.json == JsonForm::Document) {
        QByteArray json = "{\"files\": " + QByteArray::number(writer.filesRead)
            + ", \"failed\": " + QByteArray::number(qulonglong(inputs.files.size() - std::size_t(writer.filesRead)))
            + ", \"icons\": " + QByteArray::number(writer.iconsFound)
            + ", \"skipped\": " + QByteArray::number(qulonglong(inputs.skipped))
            + ", \"collection\": " + collectionJson
            + ", \"pictures\": " + QByteArray::number(qulonglong(writer.picturesWritten))
            + ", \"icon_files\": " + QByteArray::number(qulonglong(writer.iconFilesWritten))
            + ", \"errors\": [" + writer.errorsJson + (writer.errorsJson.isEmpty() ? "]" : "\n  ]") + "}\n";
        PrintBytes(stdout, json);
    }
    if (writer.status != kSuccess)
        return writer.status;
    return noIcons ? kNoIcons : kSuccess;
}

} // namespace cli
