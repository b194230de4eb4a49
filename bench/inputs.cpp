// Writes the inputs of the engine's budget benchmark (bench/budgets.sh) into
// a folder: the crafted files that must be read within the engine's work
// budgets, one file per shape, and a collection of many icons. Prints the
// name and size of each file written.
//
//   bench_inputs FOLDER [--collection=N]     (default 100000 icons)
//   bench_inputs FOLDER --amplification      the inputs of bench/hostile.sh:
//       large-icons.exe (8 icons of 4 MB images each), output-amplification.exe
//       (4,096 icons naming one 4 MB image) and decode-amplification.exe
//       (4,096 icons each naming its own 1024 x 1024 PNG of another colour)

#include "support/HostileFiles.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Write(const QDir &folder, const char *name, const QByteArray &bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!fixtures::WriteFile(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\t%lld\n", name, (long long)bytes.size());
    return true;
}

// A collection of `count` 766-byte records, written record by record so that
// the generator itself stays small; the colours vary so that no two
// neighbouring pictures are the same.
bool WriteCollection(const QDir &folder, const char *name, int count)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (int i = 0; written && i < count; ++i) {
        const QRgb colour = qRgb(i % 251, (i / 251) % 241, 64 + i % 128);
        const QByteArray record = fixtures::SolidRecord(colour, i % 2 == 1);
        written = file.write(record) == record.size();
    }
    const QByteArray trailer = fixtures::Trailer();
    written = written && file.write(trailer) == trailer.size() && file.flush();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\t%lld\n", name, (long long)file.size());
    return true;
}

// A program of `icons` groups; group i names image `image(i)` of `images`.
QByteArray Program(int icons, const std::vector<QByteArray> &images, int (*image)(int))
{
    fixtures::IconResources resources;
    for (std::size_t i = 0; i < images.size(); ++i)
        resources.images.push_back({std::uint16_t(i + 1), images[i]});
    for (int i = 0; i < icons; ++i)
        resources.groups.push_back({std::nullopt, std::uint16_t(i + 1), {std::uint16_t(image(i) + 1)}});
    return fixtures::MakePe(resources);
}

bool WriteAmplification(const QDir &folder)
{
    std::vector<QByteArray> large;
    for (int i = 0; i < 8; ++i)
        large.push_back(fixtures::SolidDib(1024, 32, qRgb(30 * i, 0, 0)));
    std::vector<QByteArray> pngs;
    for (int i = 0; i < 4096; ++i) {
        QImage image(1024, 1024, QImage::Format_ARGB32);
        image.fill(qRgb(i % 256, i / 256, 7));
        pngs.push_back(fixtures::PngBytes(image));
    }
    return Write(folder, "large-icons.exe", Program(8, large, [](int i) { return i; }))
        && Write(folder, "output-amplification.exe", Program(4096, {large[0]}, [](int) { return 0; }))
        && Write(folder, "decode-amplification.exe", Program(4096, pngs, [](int i) { return i; }));
}

} // namespace

int main(int argc, char **argv)
{
    QString target;
    int collection = 100000;
    bool amplification = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--amplification") == 0)
            amplification = true;
        else if (std::strncmp(argv[i], "--collection=", 13) == 0)
            collection = std::max(1, std::atoi(argv[i] + 13));
        else
            target = QString::fromLocal8Bit(argv[i]);
    }
    if (target.isEmpty()) {
        std::fprintf(stderr, "usage: %s FOLDER [--collection=N]\n", argv[0]);
        return 2;
    }
    const QDir folder(target);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(target));
        return 2;
    }
    if (amplification)
        return WriteAmplification(folder) ? 0 : 2;
    const bool written = Write(folder, "shared-group-data.exe", fixtures::SharedGroupDataPe())
        && Write(folder, "truncated-png-groups.exe", fixtures::TruncatedPngGroupsPe())
        && Write(folder, "truncated-png.ico", fixtures::TruncatedPngIco())
        && Write(folder, "shared-language-directory.exe", fixtures::SharedLanguageDirectoryPe())
        && Write(folder, "group-entry-at-icon-type.exe", fixtures::GroupEntryAtIconTypePe())
        && Write(folder, "undecodable-middle-group.exe", fixtures::UndecodableMiddleGroupPe())
        && WriteCollection(folder, "collection.ics", collection);
    if (!written)
        return 2;
    for (const fixtures::InflateShape &shape : fixtures::InflateShapes())
        if (!Write(folder, shape.name, shape.ico))
            return 2;
    return 0;
}
