#pragma once
// The main() of a GUI test program:
//
//     class TestMainWindow : public QObject { Q_OBJECT ... };
//     PICTARO_GUI_TEST_MAIN(TestMainWindow)
//     #include "tst_mainwindow.moc"
//
// It makes a PictaroApplication, so that exceptions leaving event handlers
// take the program's own way to the exception hook, installs FakeServices for
// the whole run (FakeServices::current(); reset it in init()), and runs the
// test class. Without QT_QPA_PLATFORM set it uses the offscreen platform, so a
// test run never needs a display.

#include "platform/qt/Application.h"
#include "support/FakeServices.h"

#include <QtTest>

#define PICTARO_GUI_TEST_MAIN(TestClass)                                        \
    int main(int argc, char **argv)                                             \
    {                                                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                            \
        PictaroApplication app(argc, argv);                                     \
        FakeServices fakes;                                                     \
        TestClass test;                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                              \
        return QTest::qExec(&test, argc, argv);                                 \
    }
