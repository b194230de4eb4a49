#include "cli/ExtractFile.h"

#include "cli/Cli.h"
#include "cli/ExtractRun.h"
#include "cli/InputFiles.h"
#include "cli/InputGuard.h"
#include "cli/Records.h"
#include "cli/TakenIcons.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "icons/IconFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace cli {

namespace {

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

// What one file gives, made on a worker thread and handed on as pieces.
class FileExtraction {
public:
    FileExtraction(IconExtractor &extractor, const InputFile &input, const ExtractSettings &settings,
                   OutputFiles &outputs, Sink<ExtractPiece> &sink)
        : m_extractor(extractor), m_input(input), m_settings(settings), m_outputs(outputs), m_sink(sink)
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
        // The file is opened and parsed once, by its first part; the
        // other parts read the same open file through what it parsed,
        // whichever thread they run on.
        std::shared_ptr<const OpenedInput> input = std::static_pointer_cast<const OpenedInput>(unit.shared);
        try {
            if (!input)
                input = std::make_shared<const OpenedInput>(OpenInput(m_extractor, m_input.path));
            const int places = IconPlaces(m_extractor, *input);
            if (unit.part == 0) {
                parts = partsFor(places);
                if (parts > 1)
                    m_sink.split(parts, input);
            }
            m_outputBudget = kOutputBytesPerInput / std::uint64_t(parts);
            const auto first = int(std::int64_t(places) * unit.part / parts);
            const auto end = int(std::int64_t(places) * (unit.part + 1) / parts);
            ForEachTakenIcon(
                m_extractor, *input, m_settings.selection,
                [&](const TakenIcon &taken) {
                    ++icons;
                    if (!m_settings.collection.isEmpty())
                        record(taken);
                    if (m_outputBudgetReached)
                        return; // its pictures and icon files are left out, said once at the end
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
        done.outputBudgetReached = m_outputBudgetReached;
        done.decodeBudgetReached = read && DecodeBudgetReached(m_extractor, *input);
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
        if (!m_settings.writesAnything())
            return 1;
        return std::clamp((places + kIconsPerPart - 1) / kIconsPerPart, 1, kMaxPartsPerFile);
    }

private:
    void put(ExtractPiece::Kind kind, const QString &path, QByteArray bytes)
    {
        const auto size = std::size_t(bytes.size());
        if (kind != ExtractPiece::Kind::Record) {
            if (m_outputBytes + size > m_outputBudget) {
                m_outputBudgetReached = true;
                return;
            }
            m_outputBytes += size;
        }
        ExtractPiece piece;
        piece.kind = kind;
        piece.path = path;
        if (kind == ExtractPiece::Kind::Record) {
            piece.bytes = std::move(bytes);
            m_sink.put(std::move(piece), size);
            return;
        }
        // Written here, so that writing files, most of the work of a run of
        // many small pictures, goes on in every job.
        m_outputs.write(piece, bytes);
        m_sink.put(std::move(piece));
    }

    // Before making a piece of about `bytes` (an icon file, a picture): the
    // run's bound on memory counts it while it is made.
    void reserve(std::uint64_t bytes)
    {
        m_sink.reserve(std::size_t(std::min<std::uint64_t>(bytes, SIZE_MAX)));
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
        Picture image;
        if (const auto why = taken.icon.DecodeError()) {
            fail(path, *why);
            return;
        }
        std::optional<IconCandidate> drawnFrom;
        if (m_settings.size == kExtractedIconSize) {
            image = taken.icon.Image().color();
            drawnFrom = taken.drawnFrom;
        } else if (taken.group) {
            // The largest image stored as a PNG that is known to decode is
            // written as it is, undecoded.
            if (m_settings.size == kLargestImage)
                if (auto stored = m_extractor.LargestStoredPng(m_input.path, taken.index)) {
                    reserve(std::uint64_t(stored->size()));
                    put(ExtractPiece::Kind::Picture, path, std::move(*stored));
                    return;
                }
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
            image = taken.icon.Image().scaled(QSize(m_settings.size, m_settings.size)).color();
        }
        // A stored PNG that already is the picture asked for is written as it
        // is: scaling it to its own size and encoding it again costs more
        // than everything else, for the same pixels.
        if (drawnFrom && drawnFrom->info.png
            && (m_settings.size == kLargestImage
                || (drawnFrom->info.width == m_settings.size && drawnFrom->info.height == m_settings.size))) {
            reserve(drawnFrom->extent.size);
            if (auto stored = m_extractor.ReadImage(m_input.path, *drawnFrom)) {
                put(ExtractPiece::Kind::Picture, path, std::move(*stored));
                return;
            }
        }
        try {
            reserve(std::uint64_t(image.byteCount()));
            put(ExtractPiece::Kind::Picture, path, EncodePng(image));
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
            reserve(image.info.png ? image.extent.size : pixels * 4);
            // A PNG is written as stored once it is known to decode, which
            // a check of its data tells without decoding its pixels; any
            // other image is decoded through the extractor, which keeps what
            // it decoded for the icon.
            const auto stored = image.info.png ? m_extractor.ReadDecodableImage(m_input.path, image)
                                               : Result<QByteArray>(QByteArray());
            const auto decoded =
                image.info.png ? Result<IconImage>(IconImage()) : m_extractor.DecodeImage(m_input.path, image);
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
        if (taken.group) {
            std::uint64_t bytes = 0;
            for (const IconCandidate &image : taken.group->candidates)
                bytes += image.extent.size;
            reserve(bytes);
        }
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
    OutputFiles &m_outputs;
    Sink<ExtractPiece> &m_sink;
    int m_imageErrors = 0;
    std::uint64_t m_outputBudget = kOutputBytesPerInput; // this part's share
    std::uint64_t m_outputBytes = 0;
    bool m_outputBudgetReached = false;
    DecodeMemo m_decoded;
    std::set<Extent> m_passedOver;
    std::deque<std::pair<Extent, QByteArray>> m_recent;
};

} // namespace

void OutputFiles::write(ExtractPiece &piece, const QByteArray &bytes)
{
    // Below a walked folder, pictures keep the path below it: its folders
    // are made as they are first needed.
    const QString folder = piece.path.left(piece.path.lastIndexOf(QLatin1Char('/')));
    if (!folder.isEmpty())
        if ((piece.folderError = makeFolder(folder)))
            return;
    // A picture's name may lead to an input by a link: that input stays.
    if (const auto input = m_inputs.inputAt(piece.path)) {
        piece.writeError = InputGuard::Refusal(*input);
        return;
    }
    try {
        SaveBytesAtomically(piece.path, bytes,
                            piece.kind == ExtractPiece::Kind::Picture ? &pictures : &iconFiles);
    } catch (const std::exception &failure) {
        piece.writeError = Describe(failure);
    }
}

std::optional<QString> OutputFiles::makeFolder(const QString &folder)
{
    const std::lock_guard lock(m_mutex);
    if (m_folders.count(folder))
        return std::nullopt;
    if (auto why = MakeFolder(folder))
        return why;
    m_folders.insert(folder);
    return std::nullopt;
}

void ExtractPart(IconExtractor &extractor, const InputFile &input, const ExtractSettings &settings,
                 OutputFiles &outputs, const WorkUnit &unit, Sink<ExtractPiece> &sink)
{
    FileExtraction(extractor, input, settings, outputs, sink).run(unit);
}

} // namespace cli
