// Pictaro: finds the icons inside files and gathers them into collections.

#include "app/Artwork.h"
#include "app/MainWindow.h"
#include "platform/qt/Application.h"

int main(int argc, char *argv[])
{
    PictaroApplication application(argc, argv);
    Application()->Title = QStringLiteral("Pictaro 1.0");
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    QApplication::setDesktopFileName(QStringLiteral("pictaro"));

    auto *form = new TForm1;
    form->show();
    const int result = QApplication::exec();
    // Destroying the window saves the settings and frees the icons.
    delete form;
    return result;
}
