// pictaro-cli: the program's extraction and collection files for scripts and
// batch work, over the same engine and the same collection code as the
// program itself.
//
// Exit codes: 0 success, 1 no icons found (extract), 2 usage or file error.

#include "cli/StandardErrorFilter.h"
#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "icons/IconGraphic.h"
#include "icons/IconGroup.h"
#include "icons/IconRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace {

constexpr int kSuccess = 0;
constexpr int kNoIcons = 1;
constexpr int kFailure = 2;

const char *const kMainHelp =
    "Usage: pictaro-cli COMMAND [OPTION]... ARGUMENT...\n"
    "Find the icons inside Windows programs, libraries, icon files and icon\n"
    "collections (.ics), and write collections.\n"
    "\n"
    "Commands:\n"
    "  count FILE...                      print the number of icons of each file\n"
    "  extract [-o OUT.ics] [--png DIR] FILE...\n"
    "                                     take the icons of the files\n"
    "  list FILE.ics                      describe the records of a collection\n"
    "  export FILE.ics INDEX OUT          write one record as .ico, .bmp or .png\n"
    "\n"
    "  -h, --help                         show this help and exit\n"
    "\n"
    "Run 'pictaro-cli COMMAND --help' for the options of a command.\n"
    "Exit status: 0 on success, 1 when extract finds no icons, 2 on a usage or\n"
    "file error.\n";

const char *const kCountHelp =
    "Usage: pictaro-cli count FILE...\n"
    "Print one line per file: its number of icons, a tab, the file name.\n"
    "Programs, libraries (PE32, PE32+ and 16-bit NE), icon libraries and icon\n"
    "files count as the program's extraction sees them; a collection file\n"
    "(.ics with the collection trailer) counts the icons its records give.\n"
    "A file that is none of these counts 0.\n"
    "\n"
    "Exit status: 0, or 2 when a file cannot be read (it is named on standard\n"
    "error with the reason; the other files are still counted).\n";

const char *const kExtractHelp =
    "Usage: pictaro-cli extract [-o OUT.ics] [--png DIR] FILE...\n"
    "Take the icons of the files, in the order given, each file's icons in the\n"
    "program's order. A file whose lower-cased extension is .ics and that ends\n"
    "with the collection trailer is read as a collection.\n"
    "\n"
    "  -o, --output OUT.ics   write the icons as a collection file (replaced\n"
    "                         atomically: a failed write leaves it as it was;\n"
    "                         when no icon is found it is not written)\n"
    "      --png DIR          write each icon's 32 x 32 image with alpha as\n"
    "                         DIR/<file name>-<n>.png, n from 0 within each file\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Prints \"N icons from M files\" on standard error.\n"
    "Exit status: 0 when icons were found, 1 (\"No icons found !\") when none,\n"
    "2 on a usage or file error (a file that cannot be read or written is\n"
    "named, and the other files are still done).\n";

const char *const kListHelp =
    "Usage: pictaro-cli list FILE.ics\n"
    "Print one line per record of a collection file: its index from 0, a tab,\n"
    "then width x height, a tab and bits per pixel as its bitmap header says;\n"
    "\"default application icon\" for a record without an image of its own;\n"
    "\"damaged: REASON\" for an icon record whose image cannot be drawn; or\n"
    "\"unreadable\" for a record that is not an icon (count, extract and the\n"
    "program skip exactly these).\n"
    "\n"
    "Exit status: 0, or 2 when the file cannot be read or is not a collection.\n";

const char *const kExportHelp =
    "Usage: pictaro-cli export FILE.ics INDEX OUT\n"
    "Write record INDEX (from 0) of a collection file as OUT, by OUT's\n"
    "extension: .ico its 766 bytes (the default application icon's record for\n"
    "a record without an image of its own), .bmp the 32 x 32 drawing over\n"
    "white, .png the 32 x 32 image with alpha. A record that is not an icon or\n"
    "cannot be drawn is refused. OUT is replaced atomically: a failed write\n"
    "leaves it as it was.\n"
    "\n"
    "Exit status: 0, or 2 on a usage or file error.\n";

// Where the tool's own messages go: standard error, past the filter that
// keeps libpng's lines out of it (see StandardErrorFilter.h).
std::FILE *messages = stderr;

void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int UsageError(const QString &message)
{
    Print(messages, QStringLiteral("pictaro-cli: %1\nTry 'pictaro-cli --help' for more information.\n").arg(message));
    return kFailure;
}

void FileError(const QString &file, const QString &message)
{
    Print(messages, QStringLiteral("pictaro-cli: %1: %2\n").arg(DisplayFileName(file), message));
}

bool IsHelp(const QString &argument)
{
    return argument == QLatin1String("-h") || argument == QLatin1String("--help");
}

QString Describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// "Cannot open file X: No such file or directory": the class library's
// message with the reason, so that a user can tell a typo from a permission.
Exception CannotOpen(const QString &path, const QString &reason)
{
    return Exception(QStringLiteral("%1: %2").arg(EFOpenError(path).Message(), reason));
}

// Hands each icon of a file to `take`, as the program's extraction does. A
// file that does not exist or cannot be opened is an error, and so is one
// that is not a regular file (a FIFO or a device would block the tool); a
// file the engine does not read simply has no icons.
void ForEachIcon(IconExtractor &extractor, const QString &path, const std::function<void(const TIcon &)> &take)
{
    {
        const RegularFile file(path);
        if (!file.isOpen())
            throw CannotOpen(path, file.error());
    }
    ForEachIconOfFile(extractor, path, take);
}

// Opens a collection file for reading as the program reads one: by its
// lower-cased extension and the trailer.
void OpenCollection(const QString &path, QFile &file)
{
    RegularFile regular(path);
    if (!regular.isOpen())
        throw CannotOpen(path, regular.error());
    if (!regular.moveInto(file))
        throw CannotOpen(path, file.errorString());
    const QString extension = LowerCaseExtension(path);
    if (extension != QLatin1String(CollectionExtension.data(), qsizetype(CollectionExtension.size()))
        || !HasCollectionTrailer(file, extension))
        throw Exception(QStringLiteral("not a collection file (.ics ending with the collection trailer)"));
}

Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

// The 766 bytes a collection holds for `icon`, made as WriteCollection makes
// them: the stored record, or the record of the picture when there is none of
// that size. Empty for an icon without a record, which is left out.
QByteArray CollectionRecord(const TIcon &icon)
{
    QByteArray record;
    try {
        record = icon.SaveToBytes();
    } catch (const EInvalidGraphic &) {
        return {};
    }
    if (record.size() != IconRecordSize)
        record = BuildIconRecord(icon.Handle());
    return record.size() == IconRecordSize ? record : QByteArray();
}

// The 32 x 32 picture of `icon` with alpha. Throws the reason when the icon
// (a damaged collection record) cannot be drawn, rather than writing an empty
// picture.
QImage ImageWithAlpha(const TIcon &icon)
{
    if (auto why = icon.TakeDecodeError())
        throw *why;
    return icon.Handle().color().convertToFormat(QImage::Format_ARGB32);
}

// Makes `path` and its missing parents. Returns why it could not, or nothing.
std::optional<QString> MakeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(EncodeFileName(path).toStdString()), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    return std::nullopt;
}

int Count(const QStringList &arguments)
{
    if (!arguments.isEmpty() && IsHelp(arguments.first())) {
        Print(stdout, kCountHelp);
        return kSuccess;
    }
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("count: no file given"));
    IconExtractor extractor;
    int status = kSuccess;
    for (const QString &path : arguments) {
        try {
            int icons = 0;
            ForEachIcon(extractor, path, [&](const TIcon &) { ++icons; });
            // The name exactly as given, so that a script can use the line
            // even when the name is not UTF-8.
            std::fputs(QByteArray::number(icons).append('\t').append(EncodeFileName(path)).append('\n').constData(),
                       stdout);
        } catch (const std::exception &error) {
            FileError(path, Describe(error));
            status = kFailure;
        }
    }
    return status;
}

int Extract(const QStringList &arguments)
{
    QString output;
    QString pngFolder;
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (IsHelp(argument)) {
            Print(stdout, kExtractHelp);
            return kSuccess;
        }
        const bool takesValue = argument == QLatin1String("-o") || argument == QLatin1String("--output")
            || argument == QLatin1String("--png");
        if (takesValue) {
            if (i + 1 >= arguments.size())
                return UsageError(QStringLiteral("extract: %1 needs a value").arg(argument));
            (argument == QLatin1String("--png") ? pngFolder : output) = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--output="))) {
            output = argument.mid(9);
        } else if (argument.startsWith(QLatin1String("--png="))) {
            pngFolder = argument.mid(6);
        } else if (argument == QLatin1String("--")) {
            files += arguments.mid(i + 1);
            break;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return UsageError(QStringLiteral("extract: unknown option %1").arg(argument));
        } else {
            files << argument;
        }
    }
    if (files.isEmpty())
        return UsageError(QStringLiteral("extract: no file given"));
    if (!pngFolder.isEmpty()) {
        // Two files of one name would write the same PNG names over each other.
        std::set<QString> names;
        for (const QString &file : files)
            if (!names.insert(QFileInfo(file).fileName()).second)
                return UsageError(QStringLiteral("extract: two files are named %1; their images would share "
                                                 "the names %1-<n>.png")
                                      .arg(DisplayFileName(QFileInfo(file).fileName())));
        if (const auto why = MakeFolder(pngFolder)) {
            FileError(pngFolder, QStringLiteral("cannot create the folder: %1").arg(*why));
            return kFailure;
        }
    }

    IconExtractor extractor;
    // The pictures are made durable together at the end: one sync for the
    // run instead of one per picture.
    std::optional<SaveBatch> pictures;
    if (!pngFolder.isEmpty())
        pictures.emplace();
    int iconsFound = 0;
    int filesRead = 0;
    int status = kSuccess;

    const auto savePicture = [&](const TIcon &icon, const QString &path, int n) {
        const QString png =
            QDir(pngFolder).filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(path).fileName()).arg(n));
        try {
            SaveImageAtomically(png, ImageWithAlpha(icon), "PNG", &*pictures);
        } catch (const std::exception &error) {
            FileError(png, Describe(error));
            status = kFailure;
        }
    };
    // Takes the icons of every file in turn, handing each to `record` as well
    // when there is one. Each icon lives only while it is handed out, so a
    // run over many icons holds one at a time.
    const auto extractAll = [&](const std::function<void(const TIcon &)> &record) {
        for (const QString &path : files) {
            int n = 0;
            try {
                ForEachIcon(extractor, path, [&](const TIcon &icon) {
                    ++iconsFound;
                    if (record)
                        record(icon);
                    if (pictures)
                        savePicture(icon, path, n++);
                });
                ++filesRead;
            } catch (const std::exception &error) {
                FileError(path, Describe(error));
                status = kFailure;
            }
        }
    };

    if (output.isEmpty()) {
        extractAll(nullptr);
    } else {
        // The collection is written while the icons come, into a new file
        // that replaces the earlier one only when everything went well.
        bool extracted = false;
        try {
            SaveFileAtomically(output, [&](QIODevice &device) {
                extracted = true;
                // A failed write ends the collection but not the run: the
                // pictures and the messages of the other files still come.
                std::exception_ptr writeFailure;
                extractAll([&](const TIcon &icon) {
                    if (writeFailure)
                        return;
                    try {
                        const QByteArray record = CollectionRecord(icon);
                        if (!record.isEmpty() && device.write(record) != record.size())
                            throw EWriteError();
                    } catch (...) {
                        writeFailure = std::current_exception();
                    }
                });
                if (writeFailure)
                    std::rethrow_exception(writeFailure);
                if (iconsFound == 0)
                    throw EAbort(); // no collection of nothing: the earlier file stays, none is made
                const auto trailer = qint64(CollectionTrailer.size());
                if (device.write(CollectionTrailer.data(), trailer) != trailer)
                    throw EWriteError();
            });
        } catch (const EAbort &) {
        } catch (const std::exception &error) {
            // A file that cannot be created is only an error when there is
            // something to write into it: take the icons first, as always.
            if (!extracted)
                extractAll(nullptr);
            if (extracted || iconsFound > 0) {
                FileError(output, Describe(error));
                status = kFailure;
            }
        }
    }
    if (pictures) {
        try {
            pictures->Finish();
        } catch (const std::exception &error) {
            FileError(pngFolder, Describe(error));
            status = kFailure;
        }
    }

    Print(messages, QStringLiteral("%1 icons from %2 files\n").arg(iconsFound).arg(filesRead));
    if (status != kSuccess)
        return status;
    if (iconsFound == 0) {
        Print(messages, QStringLiteral("No icons found !\n"));
        return kNoIcons;
    }
    return kSuccess;
}

// What `list` says of a record. Whether it is an icon at all is decided as
// count and extract decide it (ForEachCollectionIcon), so that the three
// agree on every record.
QString DescribeRecord(const QByteArray &record)
{
    TIcon icon;
    try {
        icon.LoadFromBytes(record);
    } catch (const Exception &) {
        return QStringLiteral("unreadable");
    }
    if (icon.Empty())
        return QStringLiteral("empty");
    if (const auto why = icon.DecodeError())
        return QStringLiteral("damaged: %1").arg(*why);
    // A record that draws but has no image of its own is one of type 0 (an
    // all-zero record among them): it shows the default picture.
    const auto image = IconRecordImage(AsBytes(record));
    if (!image)
        return QStringLiteral("default application icon");
    const auto info = ReadImageInfo(*image);
    if (!info)
        return QStringLiteral("damaged: %1").arg(info.error().describe());
    return QStringLiteral("%1 x %2\t%3 bpp").arg(info->width).arg(info->height).arg(info->depth);
}

int List(const QStringList &arguments)
{
    if (!arguments.isEmpty() && IsHelp(arguments.first())) {
        Print(stdout, kListHelp);
        return kSuccess;
    }
    if (arguments.size() != 1)
        return UsageError(QStringLiteral("list: give one collection file"));
    const QString &path = arguments.first();
    try {
        QFile file;
        OpenCollection(path, file);
        int index = 0;
        ReadCollectionRecords(file, [&](const QByteArray &record) {
            Print(stdout, QStringLiteral("%1\t%2\n").arg(index++).arg(DescribeRecord(record)));
        });
    } catch (const std::exception &error) {
        FileError(path, Describe(error));
        return kFailure;
    }
    return kSuccess;
}

int Export(const QStringList &arguments)
{
    if (!arguments.isEmpty() && IsHelp(arguments.first())) {
        Print(stdout, kExportHelp);
        return kSuccess;
    }
    if (arguments.size() != 3)
        return UsageError(QStringLiteral("export: give a collection file, an index and an output file"));
    const QString &path = arguments[0];
    bool numeric = false;
    const int index = arguments[1].toInt(&numeric);
    const QString &out = arguments[2];
    const QString extension = LowerCaseExtension(QFileInfo(out).fileName());
    if (!numeric || index < 0)
        return UsageError(QStringLiteral("export: %1 is not an index").arg(arguments[1]));
    if (extension != QLatin1String(".ico") && extension != QLatin1String(".bmp") && extension != QLatin1String(".png"))
        return UsageError(QStringLiteral("export: %1 does not end in .ico, .bmp or .png").arg(DisplayFileName(out)));

    TIcon icon;
    QByteArray record;
    try {
        QFile file;
        OpenCollection(path, file);
        int at = 0;
        const int records = ReadCollectionRecords(file, [&](const QByteArray &bytes) {
            if (at++ == index)
                record = bytes;
        });
        if (index >= records) {
            FileError(path, QStringLiteral("has %1 records; there is no record %2").arg(records).arg(index));
            return kFailure;
        }
        // Only what the program shows as an icon is written: a record that
        // does not load or does not decode would make a broken file.
        icon.LoadFromBytes(record);
        if (auto why = icon.TakeDecodeError())
            throw *why;
    } catch (const std::exception &error) {
        const QString message = Describe(error);
        FileError(path, record.isEmpty() ? message : QStringLiteral("record %1: %2").arg(index).arg(message));
        return kFailure;
    }

    try {
        if (extension == QLatin1String(".ico")) {
            // A record with an image of its own is an icon file as it is; one
            // without (type 0) is written as the picture it shows.
            SaveBytesAtomically(out, IconRecordImage(AsBytes(record)) ? record : BuildIconRecord(icon.Handle()));
        } else if (extension == QLatin1String(".bmp")) {
            SaveImageAtomically(out, DrawingOverWhite(icon), "BMP");
        } else {
            SaveImageAtomically(out, ImageWithAlpha(icon), "PNG");
        }
    } catch (const std::exception &error) {
        FileError(out, Describe(error));
        return kFailure;
    }
    return kSuccess;
}

// Qt's PNG reader may also pass libpng's warnings on through Qt's messages
// (with image logging turned on): they go the way of libpng's own lines.
QtMessageHandler qtMessages = nullptr;

void DropImageLibraryWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("libpng")))
        return;
    if (qtMessages)
        qtMessages(type, context, message);
    else
        Print(messages, qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}

int Run(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString &command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (IsHelp(command)) {
        Print(stdout, kMainHelp);
        return kSuccess;
    }
    if (command == QLatin1String("count"))
        return Count(rest);
    if (command == QLatin1String("extract"))
        return Extract(rest);
    if (command == QLatin1String("list"))
        return List(rest);
    if (command == QLatin1String("export"))
        return Export(rest);
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace

int main(int argc, char **argv)
{
    const StandardErrorFilter filter;
    messages = filter.messages();
    // Past a file size limit a write fails (and is reported) instead of
    // ending the tool with a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    qtMessages = qInstallMessageHandler(DropImageLibraryWarnings);
    QCoreApplication application(argc, argv);
    // File names are bytes: a name that is not UTF-8 is kept as FileNames.h
    // describes, so that the file it names can be opened.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << DecodeFileName(QByteArray(argv[i]));
    const int status = Run(arguments);
    std::fflush(stdout);
    return status;
}
