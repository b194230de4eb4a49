// The settings of the PNG writer (src/icons/PngWriter.h) over real icons:
// every image of every icon of the files given, decoded by the engine, then
// written as PNG by the class library's writer (what the program used
// before) and by PngOfImage at each setting tried: the bytes written and the
// best time of a few rounds, for the images stored as bitmaps (the ones
// `extract --png --all-sizes` encodes) and for those stored as PNG (encoded
// again only when scaled, as thumbnails and drawings of a chosen size are).
//
//   bench_png_writer FILE... [--rounds=N]      (default 3 rounds)

#include "icons/IconExtractor.h"
#include "icons/PngWriter.h"
#include "icons/qt/PictureImage.h"
#include "support/ResourceWriters.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

struct Figures {
    qint64 bytes = 0;
    double ms = 0;
};

double ProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Figures Measure(const std::vector<QImage> &images, int rounds, const std::function<QByteArray(const QImage &)> &write)
{
    Figures figures{0, 1e300};
    for (int round = 0; round < rounds; ++round) {
        const double start = ProcessorMs();
        qint64 bytes = 0;
        for (const QImage &image : images)
            bytes += write(image).size();
        figures.ms = std::min(figures.ms, ProcessorMs() - start);
        figures.bytes = bytes;
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 3;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            files << QString::fromLocal8Bit(argv[i]);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: %s FILE... [--rounds=N]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as it is measured
    std::vector<QImage> bitmaps, pngs;
    for (const QString &path : files) {
        IconExtractor extractor;
        const auto icons = extractor.Icons(path);
        if (!icons)
            continue;
        for (const FileIcon &icon : icons->icons)
            for (const IconCandidate &candidate : icon.candidates)
                if (const auto decoded = extractor.DecodeImage(path, candidate))
                    (candidate.info.png ? pngs : bitmaps).push_back(ImageOf(decoded->color()).copy());
    }
    std::printf("%zu images stored as bitmaps, %zu stored as PNG, from %lld files; best of %d rounds\n",
                bitmaps.size(), pngs.size(), qint64(files.size()), rounds);

    struct Setting {
        const char *name;
        std::function<QByteArray(const QImage &)> write;
    };
    const auto at = [](int level, int filters) {
        return [=](const QImage &image) { return PngOfImage(image, {level, filters}); };
    };
    const PngCompression chosen = IconPngCompression();
    const std::vector<Setting> settings = {
        {"class library's writer (before)", fixtures::PngBytes},
        {"level 6, every filter (libpng's defaults)", at(6, PNG_ALL_FILTERS)},
        {"level 1, no filter", at(1, PNG_FILTER_NONE)},
        {"level 1, Paeth", at(1, PNG_FILTER_PAETH)},
        {"level 2, sub", at(2, PNG_FILTER_SUB)},
        {"level 3, no filter", at(3, PNG_FILTER_NONE)},
        {"level 3, Paeth", at(3, PNG_FILTER_PAETH)},
        {"level 4, no filter", at(4, PNG_FILTER_NONE)},
        {"level 4, Paeth", at(4, PNG_FILTER_PAETH)},
        {"level 5, Paeth", at(5, PNG_FILTER_PAETH)},
        {"level 6, no filter", at(6, PNG_FILTER_NONE)},
        {"level 6, up", at(6, PNG_FILTER_UP)},
        {"level 6, Paeth", at(6, PNG_FILTER_PAETH)},
        {"level 9, Paeth", at(9, PNG_FILTER_PAETH)},
        {"the program's settings", at(chosen.level, chosen.filters)},
    };
    std::printf("%-44s %15s %11s %15s %11s\n", "setting", "bitmaps: bytes", "CPU ms", "PNGs: bytes", "CPU ms");
    Figures baseBitmaps, basePngs;
    for (const Setting &setting : settings) {
        const Figures fromBitmaps = Measure(bitmaps, rounds, setting.write);
        const Figures fromPngs = Measure(pngs, rounds, setting.write);
        if (&setting == &settings.front())
            baseBitmaps = fromBitmaps, basePngs = fromPngs;
        std::printf("%-44s %9lld %+4.0f%% %6.0f %3.0f%% %9lld %+4.0f%% %6.0f %3.0f%%\n", setting.name,
                    fromBitmaps.bytes, 100.0 * (double(fromBitmaps.bytes) / double(baseBitmaps.bytes) - 1),
                    fromBitmaps.ms, 100.0 * fromBitmaps.ms / baseBitmaps.ms, fromPngs.bytes,
                    100.0 * (double(fromPngs.bytes) / double(basePngs.bytes) - 1), fromPngs.ms,
                    100.0 * fromPngs.ms / basePngs.ms);
    }
    return 0;
}
