#pragma once
// The main() of a GUI test program:
//
//     class TestMainWindow : public QObject { Q_OBJECT ... };
//     PICTARO_GUI_TEST_MAIN(TestMainWindow)
//     #include "MainWindowTest.moc"
//
// It makes a PictaroApplication, so that exceptions leaving event handlers
// take the program's own way to the exception handler, installs FakeServices for
// the whole run (FakeServices::current(); reset it in init()), and runs the
// test class. Without QT_QPA_PLATFORM set it uses the offscreen platform, so a
// test run never needs a display. The program's browser starts at home; a
// home of the run's own keeps the machine's out of the tests.

#include "platform/qt/Application.h"
#include "support/FakeServices.h"

#include <QTemporaryDir>
#include <QtTest>

#define PICTARO_GUI_TEST_MAIN(TestClass)                                        \
    int main(int argc, char **argv)                                             \
    {                                                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                            \
        QTemporaryDir home;                                                     \
        qputenv("HOME", QFile::encodeName(home.path()));                        \
        PictaroApplication app(argc, argv);                                     \
        FakeServices fakes;                                                     \
        TestClass test;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        return QTest::qExec(&test, argc, argv);                                 \
    }
