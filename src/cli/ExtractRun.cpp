#include "cli/ExtractRun.h"

#include "cli/ExtractFile.h"
#include "cli/InputFiles.h"
#include "cli/InputGuard.h"
#include "cli/Json.h"
#include "cli/OrderedRun.h"
#include "cli/Progress.h"
#include "icons/Collection.h"
#include "icons/IconExtractor.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <QIODevice>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>

namespace cli {

namespace {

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
        // A collection of nothing is declined, so the earlier file stays;
        // the save's failures end here as an Outcome.
        bool started = false;
        try {
            const bool saved = SaveFileAtomicallyUnlessDeclined(m_path, [&](QIODevice &device) {
                started = true;
                m_device = &device;
                const int icons = extract();
                m_device = nullptr;
                if (m_failure)
                    throw EWriteError(*m_failure);
                if (icons == 0)
                    return false;
                const auto trailer = qint64(CollectionTrailer.size());
                if (device.write(CollectionTrailer.data(), trailer) != trailer)
                    throw EWriteError(device.errorString());
                return true;
            });
            return {saved ? Fate::Written : Fate::NothingFound, {}};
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

// Takes the pieces in file order on the calling thread: writes the
// collection's records and the messages (of the files the workers wrote
// too), and keeps the counts. With JSON Lines, each file's line goes out as
// its last part is taken.
class ExtractWriter {
public:
    // `lines` is on only for JSON Lines: a document is one summary at the end.
    ExtractWriter(const ExtractSettings &settings, OutputFiles &outputs, JsonForm json, JsonFileList &lines)
        : m_settings(settings), m_outputs(outputs), m_json(json), m_lines(lines)
    {
    }

    // The counts and the errors said; the collection's fate is the run's.
    ExtractOutcome outcome;
    std::size_t filesDone = 0;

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
            if (written(piece))
                ++outcome.picturesWritten;
            break;
        case ExtractPiece::Kind::IconFile:
            if (written(piece))
                ++outcome.iconFilesWritten;
            break;
        case ExtractPiece::Kind::Error:
            error(piece.path, piece.message);
            break;
        case ExtractPiece::Kind::Unreadable:
            error(piece.path, piece.message, true);
            break;
        case ExtractPiece::Kind::Done:
            // The parts of a file come one after another.
            outcome.iconsFound += piece.icons;
            m_file.icons += piece.icons;
            m_file.failed = m_file.failed || !piece.read;
            m_file.outputBudgetReached = m_file.outputBudgetReached || piece.outputBudgetReached;
            m_file.decodeBudgetReached = m_file.decodeBudgetReached || piece.decodeBudgetReached;
            if (piece.lastPart) {
                if (m_file.outputBudgetReached)
                    error(piece.path, OutputBudgetText());
                if (m_file.decodeBudgetReached)
                    error(piece.path, DecodeBudgetText());
                outcome.filesRead += m_file.failed ? 0 : 1;
                fileLine(piece.path);
                m_file = FileState();
                m_file.picturesBefore = outcome.picturesWritten;
                m_file.iconFilesBefore = outcome.iconFilesWritten;
                if (progress)
                    progress->update(++filesDone, outcome.iconsFound);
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
            finishBatch(m_outputs.pictures, m_settings.pngFolder);
        if (!m_settings.icoFolder.isEmpty())
            finishBatch(m_outputs.iconFiles, m_settings.icoFolder);
    }

    // `unreadable`: why the file being done could not be read, which its
    // JSON line says as its "error".
    void error(const QString &file, const QString &message, bool unreadable = false)
    {
        FileError(file, message);
        outcome.status = kFailure;
        const QByteArray object = "{\"file\": " + JsonString(file) + ", \"error\": " + JsonString(message) + '}';
        if (m_json == JsonForm::Document)
            outcome.errorsJson += QByteArray(outcome.errorsJson.isEmpty() ? "\n    " : ",\n    ") + object;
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
            + ", \"pictures\": " + QByteArray::number(qulonglong(outcome.picturesWritten - m_file.picturesBefore))
            + ", \"icon_files\": " + QByteArray::number(qulonglong(outcome.iconFilesWritten - m_file.iconFilesBefore))
            + ", \"errors\": [" + m_file.errors + ']';
        if (m_file.failed)
            facts += ", \"error\": " + JsonString(m_file.reason);
        m_lines.entry(path, facts, m_file.failed);
    }

    // Says why a file written by a worker is not there. A folder that could
    // not be made is said once: the files below it are left out silently.
    bool written(const ExtractPiece &piece)
    {
        if (piece.folderError) {
            const QString folder = piece.path.left(piece.path.lastIndexOf(QLatin1Char('/')));
            if (!belowFailedFolder(folder)) {
                m_failedFolders.insert(folder);
                error(folder, Texts::tr("cannot create the folder: %1").arg(*piece.folderError));
            }
            return false;
        }
        if (piece.writeError) {
            error(piece.path, *piece.writeError);
            return false;
        }
        return true;
    }

    bool belowFailedFolder(const QString &folder) const
    {
        for (const QString &failed : m_failedFolders)
            if (folder == failed || folder.startsWith(failed + QLatin1Char('/')))
                return true;
        return false;
    }

    const ExtractSettings &m_settings;
    OutputFiles &m_outputs;
    const JsonForm m_json;
    JsonFileList &m_lines;
    std::set<QString> m_failedFolders;
    // The file whose parts are being taken.
    struct FileState {
        std::size_t picturesBefore = 0;
        std::size_t iconFilesBefore = 0;
        int icons = 0;
        bool failed = false;
        bool outputBudgetReached = false;
        bool decodeBudgetReached = false;
        QString reason;    // why it could not be read
        QByteArray errors; // with JSON Lines, the other errors said meanwhile
    } m_file;
};

// Runs `extractAll` with the records of the icons going into the collection
// `path`. Returns whether it was written; why not is said unless no icon
// was found.
bool ExtractIntoCollection(const QString &path, ExtractWriter &writer, const std::function<void()> &extractAll)
{
    CollectionOutput collection(path);
    writer.collection = &collection;
    const CollectionOutput::Outcome outcome = collection.write([&] {
        extractAll();
        return writer.outcome.iconsFound;
    });
    writer.collection = nullptr;
    switch (outcome.fate) {
    case CollectionOutput::Fate::Written:
        return true;
    case CollectionOutput::Fate::NothingFound:
        break;
    case CollectionOutput::Fate::NotCreated:
        // A file that cannot be created is only an error when there is
        // something to write into it: take the icons first, as always.
        extractAll();
        if (writer.outcome.iconsFound > 0)
            writer.error(path, outcome.reason);
        break;
    case CollectionOutput::Fate::Failed:
        writer.error(path, outcome.reason);
        break;
    }
    return false;
}

} // namespace

// Makes `path` and its missing parents. Returns why it could not, or nothing.
std::optional<QString> MakeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(EncodeFileName(path).toStdString()), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    return std::nullopt;
}

ExtractOutcome RunExtraction(const ExtractOptions &options, const InputFiles &inputs, const InputGuard &guard,
                             JsonFileList &lines)
{
    const ExtractSettings &settings = options.settings;
    OutputFiles outputs(guard);
    ExtractWriter writer(settings, outputs, options.files.json, lines);
    if (lines.on()) {
        writer.outcome.status = ReportInputFailures(inputs, lines);
    } else {
        for (const auto &failure : inputs.failures)
            writer.error(failure.path, failure.reason);
    }
    Progress progress(Messages(), inputs.files.size());
    writer.progress = &progress;
    const auto extractAll = [&] {
        RunInOrder<ExtractPiece, IconExtractor>(
            inputs.files.size(), options.files.jobCount(inputs.files.size(), true),
            [&](IconExtractor &extractor, const WorkUnit &unit, Sink<ExtractPiece> &sink) {
                ExtractPart(extractor, inputs.files[unit.file], settings, outputs, unit, sink);
            },
            [&](const WorkUnit &, ExtractPiece &&piece) { writer.take(std::move(piece)); });
    };

    bool collectionWritten = false;
    if (settings.collection.isEmpty())
        extractAll();
    else
        collectionWritten = ExtractIntoCollection(settings.collection, writer, extractAll);
    writer.finish();
    progress.wipe();

    ExtractOutcome outcome = std::move(writer.outcome);
    outcome.collectionWritten = collectionWritten;
    outcome.lineErrors = writer.lineErrors();
    return outcome;
}

} // namespace cli
