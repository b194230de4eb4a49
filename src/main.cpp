// Pictaro: finds the icons inside files and gathers them into collections.
//
//     pictaro [FILE]...   collections are added to the library, the icons of
//                         every other file are extracted (a file manager's
//                         "Open with" hands its files over this way)

#include "app/Artwork.h"
#include "app/MainWindow.h"
#include "platform/FileNames.h"
#include "platform/Translations.h"
#include "platform/qt/Application.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

const char *const kUsage =
    QT_TRANSLATE_NOOP("main", "Usage: pictaro [FILE]...\n"
                              "Show the icons inside Windows programs, libraries and icon files, and gather\n"
                              "them into icon collections (.ics). Collections named are added to the\n"
                              "library; the icons of every other file are extracted.\n");

void PrintUsage(std::FILE *stream)
{
    std::fputs(QCoreApplication::translate("main", kUsage).toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Asked for help, the program answers without needing a display.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            const QCoreApplication core(argc, argv);
            InstallTranslators();
            PrintUsage(stdout);
            return 0;
        }
    }

    PictaroApplication application(argc, argv);
    InstallTranslators();
    PictaroApplication::setTitle(QStringLiteral("Pictaro 1.0"));
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    QApplication::setDesktopFileName(QStringLiteral("pictaro"));

    // Qt has taken its own options out of argv. What is left names files, as
    // bytes: a name that is not UTF-8 is kept as FileNames.h describes.
    QStringList files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (options && argument[0] == '-' && argument[1] != '\0') {
            std::fputs(QCoreApplication::translate("main", "pictaro: unknown option '%1'")
                           .arg(DisplayFileName(DecodeFileName(QByteArray(argument))))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            std::fputc('\n', stderr);
            PrintUsage(stderr);
            return 2;
        } else {
            files << DecodeFileName(QByteArray(argument));
        }
    }

    auto *form = new MainWindow;
    form->OpenFiles(files);
    form->show();
    const int result = QApplication::exec();
    // Destroying the window saves the settings and frees the icons.
    delete form;
    return result;
}
