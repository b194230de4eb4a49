// Opens a collection of many icons into the library panel and saves it back,
// beside the time to merely read and decode the same records without widgets.
// Each phase runs in a process of its own so that its peak memory is its own.
//
//   bench_collection_panel [icons]      (default 10000)

#include "app/MainWindow.h"
#include "icons/Collection.h"
#include "platform/qt/Application.h"
#include "platform/qt/Services.h"

#include "BenchWindow.h"
#include "PeakMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Icons that differ from each other, so that no record is a copy of another.
void writeCollection(const QString &path, int count)
{
    std::mt19937 random(7);
    std::vector<TIcon> icons{std::size_t(count)};
    for (TIcon &icon : icons) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor::fromRgb(random() & 0xFFFFFF));
        painter.drawEllipse(2, 2, 28, 28);
        painter.setBrush(QColor::fromRgb(random() & 0xFFFFFF));
        painter.drawRect(int(random() % 16), int(random() % 16), 12, 12);
        painter.end();
        icon.SetHandle(IconImage(picture));
    }
    SaveCollectionFile(path, icons);
}

// Runs `phase` in a child process; the child prints its own figures.
void inChild(const std::function<void()> &phase)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        phase();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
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

} // namespace

int main(int argc, char *argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("many.ics"));
    const QString saved = folder.filePath(QStringLiteral("saved.ics"));
    inChild([&] { writeCollection(source, count); });
    std::printf("collection of %d icons, %lld bytes\n", count, QFile(source).size());

    inChild([&] {
        QElapsedTimer timer;
        timer.start();
        auto file = OpenCollectionFile(source);
        int decoded = 0;
        if (HasCollectionTrailer(*file, QStringLiteral(".ics"))) {
            file->seek(0);
            ForEachCollectionIcon(*file, [&](const TIcon &icon) { decoded += !icon.Handle().isNull(); });
        }
        std::printf("read and decode, no widgets: %8.1f ms  peak %6ld KiB  (%d icons)\n",
                    timer.nsecsElapsed() / 1e6, PeakKilobytes(), decoded);
    });

    inChild([&] {
        PictaroApplication application(argc, argv);
        UseHome(folder);
        TForm1 form;
        ShowStartedUp(form);
        form.ScrollBox2MouseMove(form.LibraryView, QPoint());
        const long before = PeakKilobytes();

        AnswerWith open(source);
        Services::setFileDialog(&open);
        QElapsedTimer timer;
        timer.start();
        form.Openlibrary1Click(nullptr);
        form.WaitForRuns();
        const double opened = timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(); // the first paint of the visible icons
        const double shown = timer.nsecsElapsed() / 1e6;
        const long afterOpen = PeakKilobytes();

        AnswerWith save(saved);
        Services::setFileDialog(&save);
        timer.restart();
        form.Savelibraryas1Click(nullptr);
        const double savedIn = timer.nsecsElapsed() / 1e6;
        Services::setFileDialog(nullptr);

        std::printf("open into the library panel:  %8.1f ms  (%.1f ms with the first paint)  peak %6ld KiB "
                    "(window alone %ld KiB)  %d icons\n",
                    opened, shown, afterOpen, before, form.LibraryPanel.Model.IconCount());
        std::printf("save back:                    %8.1f ms  peak %6ld KiB  identical: %s\n", savedIn,
                    PeakKilobytes(), QFile(saved).size() == QFile(source).size() ? "size" : "NO");
    });
    return 0;
}
