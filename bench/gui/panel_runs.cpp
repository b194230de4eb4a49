// The icon panels on big jobs, in the main window as a user has it, each
// figure paired with the least the same job costs without a window:
//
//   bench_panel_runs collection [icons] [rounds]   (default 100000 icons, 3 rounds)
//     opening a collection of that many icons in the library panel against
//     reading and decoding it without widgets (each in a process of its own,
//     so that each peak memory is its own), then clearing the panel;
//   bench_panel_runs open FILE.ics
//     the window's part of that for a collection of one's own, on one line:
//     milliseconds, icons, peak memory and the window's alone in KiB, and
//     the different records among the icons (held once each);
//   bench_panel_runs distinct SOURCE.ics OUT.ics COUNT
//     writes a collection of COUNT records, SOURCE's records over and over,
//     each made unlike every other by its number written into the colours of
//     its first pixels: real icons without the repetition of real
//     collections, for the figures of a window that shares identical records;
//   bench_panel_runs folder DIR [rounds]            (default 3 rounds)
//     "New collection" over every file of DIR: the time until the first icons
//     are shown, the longest the window's thread was busy without coming back
//     to its event loop (the lateness of a 5 ms timer), and the whole run
//     against extracting the same files without a window.
//
// Prints each round and the medians. bench/panels.sh prepares the inputs.

#include "app/IconPanelView.h"
#include "icons/qt/PictureImage.h"
#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "icons/Collection.h"
#include "icons/FileKind.h"
#include "icons/FileIcons.h"
#include "icons/IconExtractor.h"
#include "platform/qt/Application.h"
#include "platform/qt/Services.h"

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Icons that differ from each other, so that no record is a copy of another.
void writeCollection(const QString &path, int count)
{
    std::mt19937 random(7);
    std::vector<IconGraphic> icons{std::size_t(count)};
    for (IconGraphic &icon : icons) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor::fromRgb(random() & 0xFFFFFF));
        painter.drawEllipse(2, 2, 28, 28);
        painter.setBrush(QColor::fromRgb(random() & 0xFFFFFF));
        painter.drawRect(int(random() % 16), int(random() % 16), 12, 12);
        painter.end();
        icon.SetImage(IconImageOf(picture));
    }
    SaveCollectionFile(path, icons);
}

// SOURCE's records cycled into COUNT records at `target`, the number of each
// record (from 0) written over the colour bytes of its bottom row's first
// eight pixels, so that no two are alike.
int writeDistinct(const QString &source, const QString &target, int count)
{
    const ClassifiedFile file = ClassifyFile(source);
    if (file.kind != FileKind::Collection) {
        std::fprintf(stderr, "not a collection: %s\n", qPrintable(source));
        return 2;
    }
    std::vector<QByteArray> records;
    ReadCollectionRecords(*file.collection, [&](const QByteArray &record) { records.push_back(record); });
    QFile out(target);
    if (records.empty() || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s from %s\n", qPrintable(target), qPrintable(source));
        return 2;
    }
    constexpr int kFirstPixels = 126; // after the headers and the 16 colours
    for (int i = 0; i < count; ++i) {
        QByteArray record = records[std::size_t(i) % records.size()];
        for (int b = 0; b < 4; ++b)
            record[kFirstPixels + b] = char((unsigned(i) >> (8 * b)) & 0xFF);
        out.write(record);
    }
    out.write(CollectionTrailer.data(), qint64(CollectionTrailer.size()));
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : 2;
}

// Runs `phase` in a child process, which writes its figures into `figures`
// (shared memory), so that each phase's peak memory is its own.
template <typename Figures>
Figures inChild(const std::function<void(Figures &)> &phase)
{
    auto *shared = static_cast<Figures *>(
        mmap(nullptr, sizeof(Figures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *shared = Figures{};
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        phase(*shared);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const Figures figures = *shared;
    munmap(shared, sizeof(Figures));
    return figures;
}

class AnswerWith : public IFileDialogService {
public:
    explicit AnswerWith(QString fileName) : m_fileName(std::move(fileName)) {}
    bool run(QWidget *, FileDialogRequest &request) override
    {
        request.fileName = m_fileName;
        return true;
    }
    QString m_fileName;
};

// Lets the window throw away the library it is asked about: the benchmark
// opens a collection over one it has not saved.
class DiscardChanges : public IMessageBoxService {
public:
    QMessageBox::StandardButton show(QWidget *, const QString &, const QString &, QMessageBox::Icon,
                                     QMessageBox::StandardButtons buttons, const QString &) override
    {
        return buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Discard : FirstButton(buttons);
    }
};

// Watches the window's thread: a timer that should fire every 5 ms, and the
// most it was late, which is the longest the thread did not come back to
// its event loop.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, (now - m_last) / 1e6 - kIntervalMs);
            m_last = now;
            if (m_onTick)
                m_onTick();
        });
    }
    void start(std::function<void()> onTick)
    {
        m_onTick = std::move(onTick);
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longest; }

private:
    static constexpr int kIntervalMs = 5;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_longest = 0;
    std::function<void()> m_onTick;
};

struct CollectionFigures {
    double ms = 0;
    double clearMs = 0;
    double closeMs = 0;
    long peakKb = 0;
    long windowKb = 0;
    int icons = 0;
    std::size_t different = 0;
};

// The collection at `source` opened in the library panel of a new window
// (in a process of its own), until its icons are placed and the first of
// them painted; then cleared, opened again and the window closed.
CollectionFigures OpenInWindow(int argc, char *argv[], const QTemporaryDir &home, const QString &source)
{
    return inChild<CollectionFigures>([&](CollectionFigures &out) {
        PictaroApplication application(argc, argv);
        UseHome(home);
        auto made = std::make_unique<MainWindow>();
        MainWindow &form = *made;
        ShowStartedUp(form);
        form.workspace().SetCurrentPanel(PanelKind::Library);
        out.windowKb = PeakKilobytes();
        AnswerWith open(source);
        Services::setFileDialog(&open);
        DiscardChanges discard;
        Services::setMessageBox(&discard);
        QElapsedTimer timer;
        timer.start();
        form.commands().openCollection->trigger();
        form.Runs().WaitForRuns();
        QCoreApplication::processEvents(); // the first paint of the icons in view
        out.ms = timer.nsecsElapsed() / 1e6;
        out.icons = form.workspace().Panel(PanelKind::Library).IconCount();
        out.peakKb = PeakKilobytes();
        out.different = form.workspace().Icons().Records()->Size();
        timer.restart();
        form.commands().clearCollection->trigger();
        out.clearMs = timer.nsecsElapsed() / 1e6;

        // Opened again, then the window closed with every icon in it.
        form.commands().openCollection->trigger();
        form.Runs().WaitForRuns();
        timer.restart();
        made.reset();
        out.closeMs = timer.nsecsElapsed() / 1e6;
        Services::setMessageBox(nullptr);
        Services::setFileDialog(nullptr);
    });
}

int benchCollection(int argc, char *argv[], int count, int rounds)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("many.ics"));
    inChild<CollectionFigures>([&](CollectionFigures &) { writeCollection(source, count); });
    std::printf("collection of %d icons, %lld bytes\n", count, QFile(source).size());

    std::vector<double> plain, panel, ratios, clears, closes, peaks;
    for (int round = 0; round < rounds; ++round) {
        const CollectionFigures alone = inChild<CollectionFigures>([&](CollectionFigures &out) {
            QElapsedTimer timer;
            timer.start();
            const ClassifiedFile file = ClassifyFile(source);
            if (file.kind == FileKind::Collection) {
                ForEachCollectionIcon(*file.collection, [&](const IconGraphic &icon) { out.icons += !icon.Drawing().isNull(); });
            }
            out.ms = timer.nsecsElapsed() / 1e6;
            out.peakKb = PeakKilobytes();
        });
        const CollectionFigures window = OpenInWindow(argc, argv, folder, source);
        std::printf("round %d: read and decode, no window %8.1f ms (peak %6ld KiB) | open in the library panel "
                    "%8.1f ms (peak %6ld KiB, window alone %6ld KiB), %d icons | ratio %.2f | clear %.1f ms | "
                    "close %.1f ms\n",
                    round + 1, alone.ms, alone.peakKb, window.ms, window.peakKb, window.windowKb, window.icons,
                    window.ms / alone.ms, window.clearMs, window.closeMs);
        plain.push_back(alone.ms);
        panel.push_back(window.ms);
        ratios.push_back(window.ms / alone.ms);
        clears.push_back(window.clearMs);
        closes.push_back(window.closeMs);
        peaks.push_back(window.peakKb / 1024.0);
    }
    std::printf("median: open %.1f ms against %.1f ms without a window, ratio %.2f (target at most 2); "
                "peak %.1f MB (target at most 150); clear %.1f ms (target under 100); close %.1f ms\n",
                median(panel), median(plain), median(ratios), median(peaks), median(clears), median(closes));
    return 0;
}

int benchFolder(int argc, char *argv[], const QString &folderPath, int rounds)
{
    PictaroApplication application(argc, argv);
    QTemporaryDir home;
    UseHome(home);
    QStringList paths;
    for (const QString &name : QDir(folderPath).entryList(QDir::Files, QDir::Name))
        paths << QDir(folderPath).filePath(name);
    std::printf("folder of %lld files\n", qint64(paths.size()));

    std::vector<double> firsts, stalls, wholes, alones, ratios;
    for (int round = 0; round < rounds; ++round) {
        // Extraction alone: the engine over the same files, icons kept.
        QElapsedTimer timer;
        timer.start();
        IconExtractor extractor;
        std::vector<IconGraphic> kept;
        for (const QString &path : paths)
            ForEachIconOfFile(extractor, path, [&](const IconGraphic &icon) { kept.push_back(icon); });
        const double alone = timer.nsecsElapsed() / 1e6;
        const std::size_t extracted = kept.size();
        kept.clear();

        MainWindow form;
        ShowStartedUp(form);
        form.controls().FileView->SetDirectory(folderPath);
        form.controls().MaskBox->setEditText(QStringLiteral("*.*"));
        form.controls().FileView->SetFileMask(QStringLiteral("*.*"));
        form.commands().selectAllFiles->trigger();
        QCoreApplication::processEvents();

        StallWatch watch;
        double firstShown = -1;
        timer.restart();
        watch.start([&] {
            if (firstShown < 0 && form.workspace().Panel(PanelKind::Extracted).IconCount() > 0) {
                form.controls().ExtractedView->viewport()->repaint();
                firstShown = timer.nsecsElapsed() / 1e6;
            }
        });
        form.commands().newCollection->trigger();
        form.Runs().WaitForRuns();
        const double whole = timer.nsecsElapsed() / 1e6;
        watch.stop();
        const int icons = form.workspace().Panel(PanelKind::Extracted).IconCount();
        std::printf("round %d: first icons shown after %6.1f ms | longest stall %5.1f ms | whole run %8.1f ms, "
                    "extraction alone %8.1f ms, ratio %.2f | %d icons (alone: %zu)\n",
                    round + 1, firstShown, watch.longestMs(), whole, alone, whole / alone, icons, extracted);
        firsts.push_back(firstShown);
        stalls.push_back(watch.longestMs());
        wholes.push_back(whole);
        alones.push_back(alone);
        ratios.push_back(whole / alone);
    }
    std::printf("median: first icons %.1f ms (target under 300); longest stall %.1f ms (target under 100); "
                "whole run %.1f ms against %.1f ms, ratio %.2f (target at most 1.2)\n",
                median(firsts), median(stalls), median(wholes), median(alones), median(ratios));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("collection");
    if (mode == QLatin1String("collection"))
        return benchCollection(argc, argv, argc > 2 ? std::atoi(argv[2]) : 100000, argc > 3 ? std::atoi(argv[3]) : 3);
    if (mode == QLatin1String("open") && argc > 2) {
        // One line for scripts: milliseconds, icons placed, peak memory and
        // the window's own before the collection, in KiB, different records.
        const QTemporaryDir home;
        const CollectionFigures window = OpenInWindow(argc, argv, home, QString::fromLocal8Bit(argv[2]));
        std::printf("%.1f %d %ld %ld %zu\n", window.ms, window.icons, window.peakKb, window.windowKb, window.different);
        return window.icons > 0 ? 0 : 1;
    }
    if (mode == QLatin1String("distinct") && argc > 4)
        return writeDistinct(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (mode == QLatin1String("folder") && argc > 2)
        return benchFolder(argc, argv, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 3);
    std::fprintf(stderr, "usage: bench_panel_runs collection [icons] [rounds] | folder DIR [rounds] | open FILE.ics | "
                         "distinct SOURCE.ics OUT.ics COUNT\n");
    return 2;
}
