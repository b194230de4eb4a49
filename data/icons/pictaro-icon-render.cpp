// pictaro-icon-render: writes the program's icon, drawn by the same code that
// gives the window its icon, as PNG files for the desktop's icon theme. The
// build runs it; it never needs a display.
//
//   pictaro-icon-render FOLDER SIZE...   writes FOLDER/pictaro-<SIZE>.png

#include "app/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fputs("Usage: pictaro-icon-render FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "pictaro-icon-render: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (const QString &argument : arguments.mid(2)) {
        bool numeric = false;
        const int size = argument.toInt(&numeric);
        if (!numeric || size < 1 || size > 1024) {
            std::fprintf(stderr, "pictaro-icon-render: %s is not an icon size\n", qPrintable(argument));
            return 2;
        }
        const QString file = folder.filePath(QStringLiteral("pictaro-%1.png").arg(size));
        const QPixmap picture = Artwork::ProgramPicture(size);
        if (picture.size() != QSize(size, size) || !picture.save(file, "PNG")) {
            std::fprintf(stderr, "pictaro-icon-render: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
