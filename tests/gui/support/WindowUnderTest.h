#pragma once
// What tests of the main window share: a folder of their own, which holds
// the program's settings file (so no first-start greeting), and the window
// after its first activation, shown.
//
//     class TestThing : public QObject, public WindowUnderTest {
//         Q_OBJECT
//     private slots:
//         void init() { openWindow(); }
//         void cleanup() { closeWindow(); }
//         void something() { write("a.exe", ...); form().commands().newCollection->trigger(); ... }
//     };

#include "app/MainWindow.h"
#include "platform/qt/Application.h"
#include "support/FakeServices.h"
#include "support/TestFiles.h"

#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Shows `window` and waits for its start-up, which runs as the desktop first
// activates it (or once it is drawn, where nothing activates it): it then
// bears the program's title.
inline void ShowStartedUp(MainWindow &window)
{
    window.show();
    QTRY_COMPARE(window.windowTitle(), PictaroApplication::title());
}

class WindowUnderTest {
protected:
    void openWindow()
    {
        FakeServices::current().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        PictaroApplication::setExecutablePath(path(QStringLiteral("pictaro")));
        PictaroApplication::setTitle(QStringLiteral("Pictaro 1.0"));
        QVERIFY(fixtures::WriteFile(path(QStringLiteral("pictaro.INI")), "[Options]\n"));
        // The hint of a window of an earlier test is not this one's.
        QStatusTipEvent noHint{QString()};
        QApplication::sendEvent(qApp, &noHint);
        m_form = std::make_unique<MainWindow>();
        ShowStartedUp(*m_form);
    }
    void closeWindow() { m_form.reset(); }

    MainWindow &form() { return *m_form; }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }
    FakeFileDialog &files() { return FakeServices::current().fileDialog; }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes) { QVERIFY(fixtures::WriteFile(path(name), bytes)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_form;
};
