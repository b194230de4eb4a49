#pragma once
// What one file gives to pictaro-cli extract: made on a worker thread and
// handed on, as pieces, to the thread that writes them in the order of the
// files.

#include "cli/ExtractOptions.h"
#include "cli/OrderedRun.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class IconExtractor;

namespace cli {

struct InputFile;

// One thing a part of a file gives, handed on in the order it is written.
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

// Takes the icons of the part `unit` of `input` and hands on what they give,
// as `settings` asks: records, pictures, icon files, the errors met, and
// last a Done piece. The first part of a file with many icons splits it.
void ExtractPart(IconExtractor &extractor, const InputFile &input, const ExtractSettings &settings,
                 const WorkUnit &unit, Sink<ExtractPiece> &sink);

} // namespace cli
