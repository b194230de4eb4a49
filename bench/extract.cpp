// Extraction throughput over a folder of real files (or one file): asks every
// file for its count and then every icon, as the program's extraction command
// does, and prints files/s, icons/s, the time of one round and the peak
// resident memory.
//
//   bench_extract FOLDER|FILE [--repeat=N]
//
// Each repetition uses a fresh extractor, so every file is opened and parsed
// again; the operating system's file cache stays warm after the first.

#include "icons/IconExtractor.h"

#include "PeakMemory.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char **argv)
{
    QString folder;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--repeat=", 9) == 0)
            repeat = std::max(1, std::atoi(argv[i] + 9));
        else
            folder = QString::fromLocal8Bit(argv[i]);
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: %s FOLDER|FILE [--repeat=N]\n", argv[0]);
        return 2;
    }
    QStringList files;
    if (QFileInfo(folder).isFile())
        files << folder;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();

    const long before = PeakKilobytes();
    long long icons = 0;
    long long readable = 0;
    long long pixels = 0;
    QElapsedTimer timer;
    timer.start();
    const std::clock_t processorStart = std::clock();
    for (int round = 0; round < repeat; ++round) {
        IconExtractor extractor;
        for (const QString &file : files) {
            const int count = extractor.Count(file);
            readable += count >= 0 ? 1 : 0;
            for (int index = 0; index < count; ++index) {
                const ExtractResult result = extractor.Extract(file, index);
                if (!result.hasIcon())
                    break;
                ++icons;
                pixels += AlphaOf(result.icon.color().pixel(16, 16)) > 0 ? 1 : 0; // keep the work
            }
        }
    }
    const double seconds = std::max(timer.nsecsElapsed() / 1e9, 1e-9);
    // Moves less than the wall time when others share the machine.
    const double processorSeconds = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    const double fileCount = double(files.size()) * repeat;
    std::printf("engine: %lld files (%lld read) x %d, %lld icons in %.3f s: %.0f files/s, %.0f icons/s\n",
                (long long)files.size(), readable / repeat, repeat, icons / repeat, seconds,
                fileCount / seconds, double(icons) / seconds);
    std::printf("engine: %.2f ms a round (processor time %.2f ms)\n", seconds * 1000 / repeat,
                processorSeconds * 1000 / repeat);
    std::printf("engine: peak resident memory %ld KB (%ld KB before extracting)\n", PeakKilobytes(),
                before);
    return pixels >= 0 ? 0 : 1;
}
