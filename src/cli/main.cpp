// pictaro-cli: the program's extraction and collection files for scripts and
// batch work, over the same engine and the same collection code as the
// program itself.
//
// Exit codes: 0 success, 1 no icons found (extract), 2 usage or file error.

#include "icons/Collection.h"
#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <set>
#include <vector>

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
    "error; the other files are still counted).\n";

const char *const kExtractHelp =
    "Usage: pictaro-cli extract [-o OUT.ics] [--png DIR] FILE...\n"
    "Take the icons of the files, in the order given, each file's icons in the\n"
    "program's order. A file whose lower-cased extension is .ics and that ends\n"
    "with the collection trailer is read as a collection.\n"
    "\n"
    "  -o, --output OUT.ics   write the icons as a collection file (replaced\n"
    "                         atomically: a failed write leaves it as it was)\n"
    "      --png DIR          write each icon's 32 x 32 image with alpha as\n"
    "                         DIR/<file name>-<n>.png, n from 0 within each file\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Prints \"N icons from M files\" on standard error.\n"
    "Exit status: 0 when icons were found, 1 (\"No icons found !\") when none,\n"
    "2 on a usage or file error (a file that cannot be read is named, and the\n"
    "other files are still done).\n";

const char *const kListHelp =
    "Usage: pictaro-cli list FILE.ics\n"
    "Print one line per record of a collection file: its index from 0, then\n"
    "width x height and bits per pixel as its bitmap header says, or\n"
    "\"unreadable\".\n"
    "\n"
    "Exit status: 0, or 2 when the file cannot be read or is not a collection.\n";

const char *const kExportHelp =
    "Usage: pictaro-cli export FILE.ics INDEX OUT\n"
    "Write record INDEX (from 0) of a collection file as OUT, by OUT's\n"
    "extension: .ico its 766 bytes, .bmp the 32 x 32 drawing over white, .png\n"
    "the 32 x 32 image with alpha.\n"
    "\n"
    "Exit status: 0, or 2 on a usage or file error.\n";

void Print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int UsageError(const QString &message)
{
    Print(stderr, QStringLiteral("pictaro-cli: %1\nTry 'pictaro-cli --help' for more information.\n").arg(message));
    return kFailure;
}

void FileError(const QString &file, const QString &message)
{
    Print(stderr, QStringLiteral("pictaro-cli: %1: %2\n").arg(file, message));
}

bool IsHelp(const QString &argument)
{
    return argument == QLatin1String("-h") || argument == QLatin1String("--help");
}

// Whether `path` is read as a collection, as the program decides: by its
// lower-cased extension and the trailer. Throws the class library's errors.
// Hands each icon of a file to `take`, as the program's extraction does. A
// file that does not exist or cannot be opened is an error; a file the engine
// does not read simply has no icons.
void ForEachIcon(IconExtractor &extractor, const QString &path, const std::function<void(const TIcon &)> &take)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EFOpenError(path);
    if (!info.isFile())
        throw Exception(QStringLiteral("not a regular file"));
    {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw EFOpenError(path);
    }
    ForEachIconOfFile(extractor, path, take);
}

QString Describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

bool SaveImage(const QImage &image, const QString &path, const char *format, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool SaveBytes(const QByteArray &bytes, const QString &path, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QImage ImageWithAlpha(const TIcon &icon)
{
    return icon.Handle().color().convertToFormat(QImage::Format_ARGB32);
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
            Print(stdout, QStringLiteral("%1\t%2\n").arg(icons).arg(path));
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
                                      .arg(QFileInfo(file).fileName()));
        if (!QDir().mkpath(pngFolder))
            return UsageError(QStringLiteral("extract: cannot create the folder %1").arg(pngFolder));
    }

    IconExtractor extractor;
    std::vector<TIcon> icons;
    int filesRead = 0;
    int status = kSuccess;
    for (const QString &path : files) {
        int n = 0;
        try {
            ForEachIcon(extractor, path, [&](const TIcon &icon) {
                icons.push_back(icon);
                if (pngFolder.isEmpty())
                    return;
                const QString png = QDir(pngFolder).filePath(
                    QStringLiteral("%1-%2.png").arg(QFileInfo(path).fileName()).arg(n++));
                QString error;
                if (!SaveImage(ImageWithAlpha(icon), png, "PNG", error)) {
                    FileError(png, error);
                    status = kFailure;
                }
            });
            ++filesRead;
        } catch (const std::exception &error) {
            FileError(path, Describe(error));
            status = kFailure;
        }
    }

    if (!output.isEmpty() && !icons.empty()) {
        try {
            SaveCollectionFile(output, icons);
        } catch (const std::exception &error) {
            FileError(output, Describe(error));
            status = kFailure;
        }
    }
    Print(stderr, QStringLiteral("%1 icons from %2 files\n").arg(icons.size()).arg(filesRead));
    if (status != kSuccess)
        return status;
    if (icons.empty()) {
        Print(stderr, QStringLiteral("No icons found !\n"));
        return kNoIcons;
    }
    return kSuccess;
}

// The records of a collection file, read as the program reads them.
std::vector<QByteArray> CollectionRecords(const QString &path)
{
    const QString extension = LowerCaseExtension(path);
    const auto file = OpenCollectionFile(path);
    if (extension != QLatin1String(CollectionExtension.data(), qsizetype(CollectionExtension.size()))
        || !HasCollectionTrailer(*file, extension))
        throw Exception(QStringLiteral("not a collection file (.ics ending with the collection trailer)"));
    file->seek(0);
    std::vector<QByteArray> records;
    ReadCollectionRecords(*file, [&](const QByteArray &record) { records.push_back(record); });
    return records;
}

Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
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
        const std::vector<QByteArray> records = CollectionRecords(path);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto image = IconRecordImage(AsBytes(records[i]));
            const auto info = image ? ReadImageInfo(*image) : Result<ImageInfo>(image.error());
            if (info)
                Print(stdout, QStringLiteral("%1\t%2 x %3\t%4 bpp\n").arg(i).arg(info->width).arg(info->height).arg(info->depth));
            else
                Print(stdout, QStringLiteral("%1\tunreadable\n").arg(i));
        }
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
        return UsageError(QStringLiteral("export: %1 does not end in .ico, .bmp or .png").arg(out));
    try {
        const std::vector<QByteArray> records = CollectionRecords(path);
        if (std::size_t(index) >= records.size()) {
            FileError(path, QStringLiteral("has %1 records; there is no record %2").arg(records.size()).arg(index));
            return kFailure;
        }
        QString error;
        bool saved = false;
        if (extension == QLatin1String(".ico")) {
            saved = SaveBytes(records[std::size_t(index)], out, error);
        } else {
            TIcon icon;
            icon.LoadFromBytes(records[std::size_t(index)]);
            if (auto why = icon.TakeDecodeError())
                throw *why;
            saved = extension == QLatin1String(".bmp") ? SaveImage(DrawingOverWhite(icon), out, "BMP", error)
                                                       : SaveImage(ImageWithAlpha(icon), out, "PNG", error);
        }
        if (!saved) {
            FileError(out, error);
            return kFailure;
        }
    } catch (const std::exception &error) {
        FileError(path, Describe(error));
        return kFailure;
    }
    return kSuccess;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString command = arguments.takeFirst();
    if (IsHelp(command)) {
        Print(stdout, kMainHelp);
        return kSuccess;
    }
    if (command == QLatin1String("count"))
        return Count(arguments);
    if (command == QLatin1String("extract"))
        return Extract(arguments);
    if (command == QLatin1String("list"))
        return List(arguments);
    if (command == QLatin1String("export"))
        return Export(arguments);
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}
