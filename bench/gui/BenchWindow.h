#pragma once
// The main window as a user finds it after starting the program: its
// settings file kept in `home` (so no greeting waits for an answer), started
// up and shown, on the offscreen platform.

#include "app/MainWindow.h"
#include "platform/qt/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

inline void ShowStartedUp(MainWindow &form)
{
    form.WindowActivated();
    form.show();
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
