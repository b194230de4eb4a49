// Browses, in the main window's file list, a folder that holds crafted files
// among ordinary programs and icon files: three 8 MB icon files whose 1 x 1
// PNG inflates to some 8.6 GB of zeros, and the engine's other hostile
// shapes. Paired in each round with a folder of the same names holding only
// ordinary files. Prints, for each folder, the longest the interface thread
// did not answer (the lateness of a 5 ms timer) from the moment the folder
// is chosen until every icon in view came or was given up (and at least ten
// seconds, the same for both folders), the time to the
// last ordinary file's own icon and the time until every icon settled; then
// the median of each and the ratio of the longest stalls, crafted to plain.
//
//   bench_browse_crafted [rounds] [FOLDER]   (default 3 rounds, a temporary
//                                             folder; needs ~25 MB a round)

#include "app/MainWindow.h"
#include "fileicons/SystemIcons.h"
#include "filelist/FileListView.h"
#include "support/HostileFiles.h"
#include "support/ResourceWriters.h"
#include "support/TestFiles.h"

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kOrdinaryFiles = 20; // of each kind: icon files and programs
// How long the window is watched after a folder is chosen, at least: past
// the point where every crafted file in view was given up.
constexpr int kWatchMs = 10000;

struct Folder {
    QString path;
    QStringList ordinary; // the files that have an icon of their own
};

QByteArray ordinaryIco(int i)
{
    return fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 24, qRgb(40 + i * 9, 200 - i * 7, 90))}});
}

QByteArray ordinaryPe(int i)
{
    fixtures::IconResources resources;
    resources.images = {{1, fixtures::SolidDib(32, 24, qRgb(200 - i * 7, 90, 40 + i * 9))}};
    resources.groups = {{std::nullopt, 1, {1}}};
    return fixtures::MakePe(resources);
}

void write(const QString &path, const QByteArray &bytes)
{
    if (!fixtures::WriteFile(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// The crafted files by name, made once; the plain folder has ordinary files
// of the same names. The names sort ahead of the ordinary ones, so that all
// of them are in view.
struct Crafted {
    QString name;
    QByteArray bytes;
};

std::vector<Crafted> craftedFiles()
{
    const QByteArray bomb = fixtures::InflateBombIco();
    return {{"bomb1.ico", bomb},
            {"bomb2.ico", bomb},
            {"bomb3.ico", bomb},
            {"broken-png.ico", fixtures::TruncatedPngIco()},
            {"broken-png-groups.exe", fixtures::TruncatedPngGroupsPe()},
            {"big-group-table.exe", fixtures::SharedGroupDataPe()}};
}

Folder makeFolder(const QString &path, const std::vector<Crafted> *crafted, const std::vector<Crafted> &names)
{
    Folder folder{path, {}};
    QDir().mkpath(path);
    for (int i = 0; i < kOrdinaryFiles; ++i) {
        folder.ordinary << path + QStringLiteral("/icon%1.ico").arg(i, 2, 10, QLatin1Char('0'))
                        << path + QStringLiteral("/program%1.exe").arg(i, 2, 10, QLatin1Char('0'));
        write(folder.ordinary[folder.ordinary.size() - 2], ordinaryIco(i));
        write(folder.ordinary.last(), ordinaryPe(i));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString file = path + QLatin1Char('/') + names[i].name;
        if (crafted) {
            write(file, (*crafted)[i].bytes);
        } else {
            write(file, names[i].name.endsWith(QLatin1String(".ico")) ? ordinaryIco(int(i)) : ordinaryPe(int(i)));
            folder.ordinary << file;
        }
    }
    return folder;
}

// The desktop's service, watched: which icons the list asked for.
class WatchedIcons : public ISystemIconService {
public:
    DesktopSystemIcons desktop;
    QSet<QString> asked;

    QIcon Icon(const QString &path, SystemIconSize size) override
    {
        asked.insert(path);
        return desktop.Icon(path, size);
    }
    QString TypeName(const QString &path) override { return desktop.TypeName(path); }
    void CancelFolder(const QString &folder) override { desktop.CancelFolder(folder); }
    // Asked for and worked out, or given up.
    bool settled(const QString &path) const { return asked.contains(path) && !desktop.Waiting(path); }
};

struct Figures {
    double stallMs = 0;   // the longest the interface thread did not answer
    double stallAtMs = 0; // when that stall ended
    double ownIconsMs = 0; // until the last ordinary file's own icon came
    double settledMs = 0;  // until no icon in view was still to come
    int rows = 0;
    int rowsInView = 0;
};

// Chooses `folder` in the file list and runs the event loop until every icon
// in view settled (or a minute passed), timing a 5 ms timer's lateness.
Figures browse(MainWindow &form, WatchedIcons &icons, const Folder &folder)
{
    constexpr int kTick = 5;
    Figures figures;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTick);
    qint64 last = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if ((now - last) / 1e6 - kTick > figures.stallMs) {
            figures.stallMs = (now - last) / 1e6 - kTick;
            figures.stallAtMs = now / 1e6;
        }
        last = now;
    });

    FileListView &list = *form.controls().FileView;
    const auto pathOf = [&](int row) { return folder.path + QLatin1Char('/') + list.Item(row)->Name(); };
    bool chosen = false;
    clock.start();
    ticker.start();
    QTimer::singleShot(0, [&] {
        list.SetDirectory(folder.path);
        chosen = true;
    });
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!chosen || list.ItemCount() == 0)
            continue;
        const QModelIndex top = list.indexAt(QPoint(0, 0));
        const QModelIndex bottom = list.indexAt(QPoint(0, list.viewport()->height() - 1));
        if (!top.isValid())
            continue;
        const int lastRow = bottom.isValid() ? bottom.row() : list.ItemCount() - 1;
        figures.rowsInView = lastRow - top.row() + 1;
        bool ownIcons = true;
        bool settled = true;
        for (int row = top.row(); row <= lastRow; ++row) {
            if (icons.settled(pathOf(row)))
                continue;
            settled = false;
            if (folder.ordinary.contains(pathOf(row)))
                ownIcons = false;
        }
        if (ownIcons && figures.ownIconsMs == 0)
            figures.ownIconsMs = clock.nsecsElapsed() / 1e6;
        if (settled && figures.settledMs == 0)
            figures.settledMs = clock.nsecsElapsed() / 1e6;
        // Both folders are watched as long, so that the machine's own hiccups
        // weigh the same on each.
        if (figures.settledMs > 0 && clock.elapsed() >= kWatchMs)
            break;
    }
    // The last stretch since the final tick counts too.
    figures.stallMs = std::max(figures.stallMs, (clock.nsecsElapsed() - last) / 1e6 - kTick);
    figures.rows = list.ItemCount();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    PictaroApplication application(argc, argv);
    QTemporaryDir scratch(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/browse-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/browse-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the files\n");
        return 2;
    }

    // A service of the bench's own, so that it can tell when icons settled.
    WatchedIcons icons;
    SystemIcons::setService(&icons);
    QTemporaryDir home;
    UseHome(home);
    MainWindow form;
    ShowStartedUp(form);
    form.resize(1000, 1400); // every row of the list in view
    QCoreApplication::processEvents();
    form.controls().FileView->SetFileMask(QStringLiteral("*.*"));

    const std::vector<Crafted> crafted = craftedFiles();
    std::printf("each folder: %d ordinary icon files and programs, and %zu files that are crafted in one and "
                "ordinary in the other; %d rounds\n",
                2 * kOrdinaryFiles, crafted.size(), rounds);
    std::vector<double> stalls[2], ownIcons[2], settled[2], ratios;
    for (int round = 0; round < rounds; ++round) {
        // New folders each round: icons are kept by path.
        const Folder plain = makeFolder(scratch.filePath(QStringLiteral("plain%1").arg(round)), nullptr, crafted);
        const Folder hostile = makeFolder(scratch.filePath(QStringLiteral("crafted%1").arg(round)), &crafted, crafted);
        const Figures a = browse(form, icons, plain);
        const Figures b = browse(form, icons, hostile);
        std::printf("round %d: plain   %d rows (%d in view): longest stall %6.1f ms (at %7.1f ms), own icons after "
                    "%7.1f ms, settled after %7.1f ms\n"
                    "         crafted %d rows (%d in view): longest stall %6.1f ms (at %7.1f ms), own icons after "
                    "%7.1f ms, settled after %7.1f ms\n",
                    round + 1, a.rows, a.rowsInView, a.stallMs, a.stallAtMs, a.ownIconsMs, a.settledMs, b.rows,
                    b.rowsInView, b.stallMs, b.stallAtMs, b.ownIconsMs, b.settledMs);
        stalls[0].push_back(a.stallMs);
        stalls[1].push_back(b.stallMs);
        ownIcons[0].push_back(a.ownIconsMs);
        ownIcons[1].push_back(b.ownIconsMs);
        settled[0].push_back(a.settledMs);
        settled[1].push_back(b.settledMs);
        ratios.push_back(b.stallMs / std::max(a.stallMs, 1.0));
        // Back to the plain folder, so the next round starts from a listed one.
        form.controls().FileView->SetDirectory(plain.path);
        QCoreApplication::processEvents();
    }
    const double worst = *std::max_element(stalls[1].begin(), stalls[1].end());
    std::printf("median longest stall: plain %.1f ms, crafted %.1f ms (worst %.1f ms, target under 100 ms: %s); "
                "crafted / plain %.2f\n",
                median(stalls[0]), median(stalls[1]), worst, worst < 100 ? "ok" : "OVER", median(ratios));
    std::printf("median time to the ordinary files' own icons: plain %.1f ms, crafted %.1f ms\n", median(ownIcons[0]),
                median(ownIcons[1]));
    std::printf("median time until every icon settled: plain %.1f ms, crafted %.1f ms\n", median(settled[0]),
                median(settled[1]));
    std::printf("peak memory %ld MiB\n", PeakKilobytes() / 1024);
    SystemIcons::setService(nullptr);
    return worst < 100 ? 0 : 1;
}
