#pragma once
// The main window as a user finds it after starting the program: its
// settings file kept in `home` (so no greeting waits for an answer), started
// up and shown, on the offscreen platform.

#include "app/MainWindow.h"
#include "filelist/FileListView.h"
#include "platform/qt/Application.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

inline void ShowStartedUp(MainWindow &form)
{
    form.show();
    // The window starts up as the desktop first activates it, or once shown
    // where nothing activates it; it then bears the program's title.
    while (form.windowTitle() != PictaroApplication::title())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// Points the program's files into `home`; call after the application is made.
inline void UseHome(const QTemporaryDir &home)
{
    PictaroApplication::setTitle(QStringLiteral("Pictaro 1.0"));
    PictaroApplication::setExecutablePath(home.filePath(QStringLiteral("pictaro")));
    QFile settings(home.filePath(QStringLiteral("pictaro.INI")));
    settings.open(QIODevice::WriteOnly);
}
