// "Select all" and "New collection" over a folder of many files, in the main
// window as a user has it: the folder is listed under the default mask, every
// file is selected through the file list's menu, and the selection is
// extracted. Most files are empty programs (nothing to extract, but each is
// opened and looked at); a few are icon files, so the command finds icons.
// Prints, for each step, the best and median of the rounds, and two ratios
// paired round by round: select all + New collection to listing the folder,
// and New collection to the least any extraction must do, opening each
// selected file once (open, fstat, close), which on a virtual machine is most
// of the time.
//
//   bench_select_all [files] [rounds]      (default 20000 files, 5 rounds)

#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kIconFiles = 8;

void fail(const char *what, const QString &path)
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(path));
    std::exit(1);
}

void writeFolder(const QString &folder, int files)
{
    for (int i = 0; i < files - kIconFiles; ++i) {
        QFile file(folder + QStringLiteral("/program%1.exe").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            fail("cannot write", file.fileName());
    }
    for (int i = 0; i < kIconFiles; ++i) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv(i * 40, 200, 220));
        painter.drawEllipse(2, 2, 28, 28);
        painter.end();
        const QString path = folder + QStringLiteral("/icon%1.ico").arg(i);
        if (!image.save(path, "ICO"))
            fail("cannot write", path);
    }
}

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double best() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

double since(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// Opens each selected file once, as extraction must, and reads nothing.
void openEachSelected(const FileListView &box)
{
    const QString folder = AddBackslash(box.Directory());
    for (FileListItem *item = box.GetNextItem(nullptr, true); item; item = box.GetNextItem(item, true)) {
        const int fd = ::open(EncodeFileName(folder + item->Name()).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0)
            fail("cannot open", folder + item->Name());
        ::close(fd);
    }
}

void print(const char *what, const Figures &figures)
{
    std::printf("%-40s best %8.1f ms, median %8.1f ms\n", what, figures.best(), figures.median());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int files = std::max(kIconFiles + 1, argc > 1 ? std::atoi(argv[1]) : 20000);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    PictaroApplication application(argc, argv);

    QTemporaryDir folder;
    writeFolder(folder.path(), files);
    QTemporaryDir home;
    UseHome(home);
    MainWindow form;
    ShowStartedUp(form);
    form.controls().FileView->SetDirectory(folder.path());
    std::printf("folder of %d files (%d icon files), default mask, %d rounds\n", files, kIconFiles, rounds);

    Figures listing, selectAll, selectAllShown, newCollection, selectAndCollect, opening, ratio, overOpening;
    int selected = 0;
    int icons = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        form.commands().refreshFiles->trigger();
        QCoreApplication::processEvents();
        listing.add(since(timer));

        form.commands().selectAllFiles->trigger();
        const double handler = since(timer);
        QCoreApplication::processEvents(); // the list shows the selection
        const double shown = since(timer);
        selected = form.controls().FileView->SelCount();

        form.commands().newCollection->trigger();
        form.Runs().WaitForRuns();
        QCoreApplication::processEvents();
        const double collected = since(timer);
        icons = form.workspace().Panel(PanelKind::Extracted).IconCount();
        openEachSelected(*form.controls().FileView);
        const double opened = since(timer);

        selectAll.add(handler);
        selectAllShown.add(handler + shown);
        newCollection.add(collected);
        selectAndCollect.add(handler + shown + collected);
        opening.add(opened);
        ratio.add((handler + shown + collected) / listing.ms.back());
        overOpening.add(collected / opened);

        form.commands().unselectAllFiles->trigger();
        QCoreApplication::processEvents();
    }
    if (selected != files || icons != kIconFiles) {
        std::fprintf(stderr, "selected %d of %d files, %d icons of %d\n", selected, files, icons, kIconFiles);
        return 1;
    }

    print("listing (Refresh):", listing);
    print("select all (the menu command):", selectAll);
    print("select all, shown in the list:", selectAllShown);
    print("New collection over the selection:", newCollection);
    print("select all + New collection:", selectAndCollect);
    print("opening each selected file once:", opening);
    std::printf("%-40s best %8.2f,    median %8.2f\n", "(select all + New collection) / listing:", ratio.best(),
                ratio.median());
    std::printf("%-40s best %8.2f,    median %8.2f\n", "New collection / opening each file:", overOpening.best(),
                overOpening.median());
    std::printf("%d files selected, %d icons extracted; peak memory %ld MiB\n", selected, icons,
                PeakKilobytes() / 1024);
    return 0;
}
