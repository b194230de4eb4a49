#pragma once
// What one file gives to pictaro-cli extract: made on a worker thread and
// handed on, as pieces, to the thread that writes them in the order of the
// files.

#include "cli/ExtractOptions.h"
#include "cli/OrderedRun.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

class IconExtractor;

namespace cli {

class InputGuard;
struct InputFile;

// One thing a part of a file gives, handed on in the order it is written.
struct ExtractPiece {
    // Unreadable: an Error that is why the file, or a part of it, could not
    // be read.
    enum class Kind { Record, Picture, IconFile, Error, Unreadable, Done };
    Kind kind = Kind::Done;
    QString path;     // the file written, or the file a message is about
    QByteArray bytes; // the record
    QString message;  // for Error and Unreadable
    // A Picture or IconFile is written by the thread that made it; what
    // became of it is said in the order of the pieces. Why its folder could
    // not be made, or why it could not be written.
    std::optional<QString> folderError;
    std::optional<QString> writeError;
    int icons = 0;    // for Done: the icons of the part,
    bool read = false;     // whether it could be read,
    bool lastPart = false; // whether it was the file's last part
    // Budgets of one input that the part reached: its output bytes, the
    // engine's decoded pixels.
    bool outputBudgetReached = false;
    bool decodeBudgetReached = false;
};

// Bytes of pictures and icon files that one input may give: no real library
// comes near it (its every image at every size is a few hundred MB at
// most), while a small file whose thousands of icons all name one large
// image would otherwise write hundreds of GB. A file done in parts gives
// each part its share, so that what is written does not depend on which
// part comes first to a thread.
inline constexpr std::uint64_t kOutputBytesPerInput = 1ull << 30;

// Where the pictures and icon files of a run are written, by the threads
// that make them: each file into its batch, never over an input, the
// folders below a walked folder made as they are first needed.
class OutputFiles {
public:
    explicit OutputFiles(const InputGuard &inputs) : m_inputs(inputs) {}

    SaveBatch pictures;
    SaveBatch iconFiles;

    // Writes `bytes` as the file `piece` names, saying in it what became of
    // it. Safe on any thread.
    void write(ExtractPiece &piece, const QByteArray &bytes);

private:
    std::optional<QString> makeFolder(const QString &folder);

    const InputGuard &m_inputs;
    std::mutex m_mutex; // over the folders made
    std::set<QString> m_folders;
};

// Takes the icons of the part `unit` of `input` and hands on what they give,
// as `settings` asks: records, pictures and icon files (written into
// `outputs`), the errors met, and last a Done piece. The first part of a
// file with many icons splits it.
void ExtractPart(IconExtractor &extractor, const InputFile &input, const ExtractSettings &settings,
                 OutputFiles &outputs, const WorkUnit &unit, Sink<ExtractPiece> &sink);

} // namespace cli
