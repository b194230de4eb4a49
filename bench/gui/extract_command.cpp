// Extracts every icon of every file of a folder through the program's own
// command ("New collection" on all files of the list), as a user would.
//
//   bench_extract_command FOLDER [MASK]      (default mask "*": every file)

#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "platform/qt/Application.h"

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>


#include <cstdio>

// Drives one window through listing, selecting and extracting, timing the listing and the
// extraction apart. Exits with 2 on a missing folder argument and 1 when no icon came out.
int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [MASK]\n", argv[0]);
        return 2;
    }
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PictaroApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mask = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("*");

    QTemporaryDir home;
    UseHome(home);
    MainWindow form;
    ShowStartedUp(form);
    // The peak never falls, so the window's own share has to be read before any file is listed.
    const long windowKilobytes = PeakKilobytes();

    QElapsedTimer timer;
    timer.start();
    form.controls().FileView->SetDirectory(folder);
    form.controls().MaskBox->setEditText(mask);
    form.controls().FileView->SetFileMask(mask);
    const double listed = timer.nsecsElapsed() / 1e6;
    form.commands().selectAllFiles->trigger();
    // Counts the selected rows, so the rates below rest on the files the mask let through.
    const int files = form.controls().FileView->SelCount();

    timer.restart();
    form.commands().newCollection->trigger();
    form.Runs().WaitForRuns();
    const double extracted = timer.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    // The timer was not restarted, so this figure includes the extraction time.
    const double shown = timer.nsecsElapsed() / 1e6;

    const int icons = form.workspace().Panel(PanelKind::Extracted).IconCount();
    std::printf("listed %d files in %.1f ms\n", files, listed);
    // Milliseconds become seconds for the rates: 500 files in 250 ms give 500 / 0.25 = 2000
    // files/s.
    std::printf("extracted %d icons from %d files in %.1f ms (%.1f ms with the first paint): "
                "%.0f files/s, %.0f icons/s\n",
                icons, files, extracted, shown, files / (extracted / 1000), icons / (extracted / 1000));
    std::printf("peak memory %ld KiB (the window alone %ld KiB)\n", PeakKilobytes(), windowKilobytes);
    return icons > 0 ? 0 : 1;
}
