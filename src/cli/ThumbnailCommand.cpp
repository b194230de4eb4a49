// pictaro-cli thumbnail: the picture a file manager shows for a file, as a
// PNG file. File managers run it over every file of a folder, hostile ones
// included, and wait for each: whatever the file, the command ends within a
// second, with a picture or with a non-zero status and no file written.

#include "cli/Arguments.h"
#include "cli/Cli.h"
#include "cli/Commands.h"
#include "cli/InputGuard.h"
#include "cli/Records.h"
#include "cli/Watchdog.h"
#include "icons/Limits.h"
#include "icons/Thumbnail.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <sys/stat.h>

namespace cli {

namespace {

// The time a run may take before it gives up, counted from the start of the
// process (loading the program takes a good part of it on a busy machine): a
// little under the second a file manager is promised, so that writing the
// picture fits in too.
constexpr std::chrono::milliseconds kThumbnailDeadline{900};

const char *const kThumbnailHelp = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli thumbnail [-s SIZE] [-t MS] FILE OUT\n"
    "Write the picture a file manager shows for FILE as the PNG file OUT: for\n"
    "a program, library, icon library or icon file its first icon that draws,\n"
    "at SIZE x SIZE when it has an image that large, else at its largest\n"
    "image's own size but at least 32 x 32 (or SIZE x SIZE when smaller); for\n"
    "a collection (.ics) a sheet of its first icons, up to 3 x 3 at 32 x 32\n"
    "each, made smaller to fit SIZE.\n"
    "\n"
    "  -s, --size SIZE        the longest side in pixels, 1 to 1024 (default 128)\n"
    "  -t, --time-limit MS    give up MS milliseconds after the tool's start\n"
    "                         (default %2; 0: no limit)\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Only regular files are read. The picture is made within %1 of the\n"
    "tool's start (or the time limit given) or not at all. OUT is written\n"
    "atomically and only when there is a picture: on any failure no file is\n"
    "made, and an earlier OUT stays as it was.\n"
    "\n"
    "Exit status: 0 when OUT was written, 1 when FILE holds no icon that draws,\n"
    "2 on a usage or file error, 3 when the picture took too long.\n");

// What the run made before writing anything: the picture's bytes, or the
// status and the message to end with.
struct Outcome {
    int status = kSuccess;
    QString file; // the file the message is about
    QString message;
    QByteArray png;
};

Outcome Failed(int status, const QString &file, const QString &message)
{
    return Outcome{status, file, message, {}};
}

// "0.9 seconds", for the help.
QString DeadlineText()
{
    return Texts::tr("%1 seconds").arg(double(kThumbnailDeadline.count()) / 1000.0);
}

// Whether `path` may be read: a regular file we may open, which `file` then
// holds open. Its status comes first, so that a device or a FIFO is refused
// without being opened (opening some devices already does something).
std::optional<QString> CannotRead(const QString &path, struct stat &status, ClassifiedFile &file)
{
    if (::stat(EncodeFileName(path).constData(), &status) != 0)
        return SystemReason(errno);
    if (S_ISDIR(status.st_mode))
        return Texts::tr("is a folder");
    if (!S_ISREG(status.st_mode))
        return Texts::tr("not a regular file");
    file = ClassifyFile(path);
    if (!file.openError.isEmpty())
        return file.openError;
    return std::nullopt;
}

// Everything short of writing: done while the watchdog is armed.
Outcome MakePicture(const QString &input, const QString &output, int size)
{
    try {
        struct stat in {};
        ClassifiedFile file;
        if (const auto why = CannotRead(input, in, file))
            return Failed(kFailure, input, CannotOpen(input, *why).RawMessage());
        InputGuard guard;
        guard.add(input);
        if (guard.inputAt(output))
            return Failed(kFailure, output, InputGuard::Refusal(input));
        const Result<ThumbnailPicture> thumbnail = MakeThumbnail(input, file, size);
        if (!thumbnail)
            return Failed(kNoIcons, input, Texts::tr("no picture: %1").arg(thumbnail.error().what));
        // Encoded here, so that the part the deadline cannot cut only writes
        // bytes already made.
        return Outcome{kSuccess, {}, {}, thumbnail->png.isEmpty() ? EncodePng(thumbnail->picture) : thumbnail->png};
    } catch (const std::exception &error) {
        return Failed(kFailure, input, Describe(error));
    }
}

} // namespace

int Thumbnail(const QStringList &arguments)
{
    int size = kDefaultThumbnailSize;
    std::vector<Option> options = {
        {"-s", "--size", true, [&](const QString &value) -> std::optional<QString> {
             bool number = false;
             const int n = value.toInt(&number);
             if (!number || n < 1 || n > kMaxIconSide)
                 return Texts::tr("--size takes a number from 1 to %1, not '%2'").arg(kMaxIconSide).arg(value);
             size = n;
             return std::nullopt;
         }},
    };
    std::chrono::milliseconds deadline = kThumbnailDeadline;
    options.push_back({"-t", "--time-limit", true, [&](const QString &value) -> std::optional<QString> {
                           bool number = false;
                           const int n = value.toInt(&number);
                           if (!number || n < 0)
                               return Texts::tr("--time-limit takes a number of milliseconds, not '%1'")
                                   .arg(value);
                           deadline = std::chrono::milliseconds(n);
                           return std::nullopt;
                       }});
    QStringList files;
    const auto help = [] { return Texts::tr(kThumbnailHelp).arg(DeadlineText()).arg(kThumbnailDeadline.count()); };
    if (const auto status = ReadArguments(QStringLiteral("thumbnail"), arguments, options, help, files))
        return *status;
    if (files.size() != 2)
        return UsageError(Texts::tr("thumbnail: give a file and an output file"));
    const QString &input = files[0];
    const QString &output = files[1];

    // One substitution for both, so that a "%2" in the name stays as it is.
    const QByteArray late = Texts::tr("pictaro-cli: %1: no picture within %2 ms\n")
                                .arg(VisibleText(DisplayFileName(input)), QString::number(deadline.count()))
                                .toLocal8Bit();
    Outcome outcome;
    // Kept until the run ends, so that its thread ends meanwhile and is not
    // waited for before the picture is written.
    std::optional<Watchdog> watchdog;
    try {
        if (deadline.count() > 0)
            watchdog.emplace(deadline - Watchdog::SinceProcessStart(), ::fileno(Messages()), late, kTimedOut);
        outcome = MakePicture(input, output, size);
        if (watchdog && !watchdog->disarm())
            return kTimedOut; // the watchdog is ending the process, with its own message
    } catch (const std::system_error &error) {
        // No thread for the watchdog: without it the run could not promise to
        // end in time, so it does not start.
        FileError(input, Describe(error));
        return kFailure;
    }
    if (outcome.status != kSuccess) {
        FileError(outcome.file, outcome.message);
        return outcome.status;
    }
    try {
        // A thumbnail cache can always be made again: the picture reaches
        // the disk whole before it takes its name, and only the name may be
        // lost in a crash (the earlier picture, or none, comes back).
        SaveBytesAtomically(output, outcome.png, Durability::Content);
    } catch (const std::exception &error) {
        FileError(output, Describe(error));
        return kFailure;
    }
    return kSuccess;
}

} // namespace cli
