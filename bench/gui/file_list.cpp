// Lists a folder of many files in the file list, half of them matching the
// mask, as the main window shows it (icons only) and with every column; then
// shows the list and paints its first screen, which is when icons are asked
// for. Prints the time of each listing and the peak memory.
//
//   bench_file_list [files] [rounds]      (default 20000 files, 5 rounds)

#include "filelist/FileListView.h"
#include "platform/qt/Application.h"

#include "PeakMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Half programs, half text files, with names of varied case and length.
void writeFolder(const QString &folder, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("%1File_%2%3")
                                 .arg(i % 3 == 0 ? QStringLiteral("Setup") : QStringLiteral("lib"))
                                 .arg(i)
                                 .arg(i % 2 == 0 ? QStringLiteral(".exe") : QStringLiteral(".txt"));
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }
}

struct Figures {
    double bestMs = 1e9;
    double medianMs = 0;
};

template <typename Run>
Figures timed(int rounds, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    PictaroApplication app(argc, argv);

    QTemporaryDir dir;
    writeFolder(dir.path(), files);
    std::printf("folder of %d files, mask *.exe (%d match), %d rounds\n", files, (files + 1) / 2, rounds);

    FileListView box;
    box.SetMultiSelect(true);
    box.SetReadOnly(true);
    box.SetFileMask(QStringLiteral("*.exe"));
    box.SetViewOptions({ViewOption::ShowIcons});
    box.SetDirectory(dir.path());

    const Figures plain = timed(rounds, [&] { box.FillFileList(); });
    std::printf("listing, icons only:        best %7.1f ms, median %7.1f ms, %d entries\n", plain.bestMs,
                plain.medianMs, box.FileCount());

    box.SetViewOptions(kAllViewOptions);
    const Figures full = timed(rounds, [&] { box.FillFileList(); });
    std::printf("listing, all columns:       best %7.1f ms, median %7.1f ms, %d entries\n", full.bestMs,
                full.medianMs, box.FileCount());

    box.resize(430, 600);
    box.show();
    const Figures painted = timed(rounds, [&] {
        box.FillFileList();
        box.grab(); // paints the first screen: icons and texts of the rows in view
    });
    std::printf("listing and first paint:    best %7.1f ms, median %7.1f ms\n", painted.bestMs,
                painted.medianMs);

    const Figures selectAll = timed(rounds, [&] {
        box.clearSelection();
        box.selectAll();
    });
    std::printf("select all (one change each): best %5.1f ms, median %7.1f ms, %d selected\n",
                selectAll.bestMs, selectAll.medianMs, box.SelCount());

    std::printf("peak memory: %ld MiB\n", PeakKilobytes() / 1024);
    return 0;
}
