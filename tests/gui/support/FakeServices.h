#pragma once
// Test doubles of the platform services. A GUI test never waits on a modal
// window: every box and dialog the program opens is recorded here and answered
// from a script the test sets up.
//
// PICTARO_GUI_TEST_MAIN (TestMain.h) installs one FakeServices for the whole
// test program; reach it through FakeServices::current() and clear it in the
// test class's init():
//
//     void init() { FakeServices::current().reset(); }
//
//     auto &boxes = FakeServices::current().messageBox;
//     boxes.answers = {QMessageBox::No};            // the next box answers No
//     boxes.whileOpen = [&](const MessageBoxRequest &) {
//         QVERIFY(!mainWindow->isEnabled());         // runs while the "box" is open
//     };
//     ... act ...
//     QCOMPARE(boxes.requests.size(), 1);
//     QCOMPARE(boxes.requests[0].text, QStringLiteral("No icons found !"));
//
//     auto &files = FakeServices::current().fileDialog;
//     files.answers = {dir.filePath("out")};         // confirm with this name
//     files.answers = {QString()};                   // or: cancel
//
//     auto &drags = FakeServices::current().drag;      // a drag out of a panel
//     drags.whileOpen = [&](QDrag &drag) { ... drop drag.mimeData() ... };
//
// Every double answers "cancel" (or, for message boxes, the box's first
// button) once its scripted answers are used up. A whileOpen callback may
// throw, to make the service fail as a real window could.

#include "platform/qt/Services.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

struct MessageBoxRequest {
    QPointer<QWidget> owner;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString details;    // the technical part behind the box's details button

    // The text up to its first line break: the class library's message of an
    // error, before the sentence that explains it.
    QString firstLine() const { return text.section(QLatin1Char('\n'), 0, 0); }
};

class FakeMessageBox final : public IMessageBoxService {
public:
    // Every box shown, in order.
    QList<MessageBoxRequest> requests;
    // The buttons that answer the next boxes, first first. Once used up, a
    // box answers with its first button: OK, Save, Yes, Abort or Retry.
    QList<QMessageBox::StandardButton> answers;
    // Runs while the box is open, after it was recorded and before it answers.
    std::function<void(const MessageBoxRequest &)> whileOpen;

    using IMessageBoxService::show;
    QMessageBox::StandardButton show(QWidget *owner, const QString &text, const QString &caption,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     const QString &details) override;
};

class FakeFileDialog final : public IFileDialogService {
public:
    // Every open and save dialog run, as the program asked for it.
    QList<FileDialogRequest> requests;
    // The file names the next dialogs confirm with, as a dialog returns them
    // (no extension added); an empty string cancels. Cancels once used up.
    QStringList answers;
    // The file type (from 0) the user picks in each next dialog before
    // confirming; once used up, the type offered stays.
    QList<int> chosenTypes;
    std::function<void(const FileDialogRequest &)> whileOpen;

    bool run(QWidget *owner, FileDialogRequest &request) override;
};

class FakeColorDialog final : public IColorDialogService {
public:
    // The colour each dialog was preset with.
    QList<QColor> requests;
    // The colours the next dialogs confirm with; std::nullopt cancels.
    // Cancels once used up.
    QList<std::optional<QColor>> answers;
    std::function<void(const QColor &preset)> whileOpen;

    bool run(QWidget *owner, QColor &color) override;
};

struct HelpRequest {
    QString file;
    int context = 0;
};

class FakeHelp final : public IHelpService {
public:
    QList<HelpRequest> requests;
    void show(const QString &file, int context) override { requests.append({file, context}); }
};

class FakeDesktop final : public IDesktopService {
public:
    QList<QUrl> requests; // every file or address opened
    // Whether the desktop has a program for what is opened (false: no web
    // browser, say).
    bool opens = true;
    // Whether the desktop's opener starts and then gives up.
    bool failsLater = false;
    bool open(const QUrl &url, std::function<void()> failedLater) override
    {
        requests.append(url);
        if (opens && failsLater && failedLater)
            failedLater();
        return opens;
    }
};

class FakeClipboard final : public IClipboardService {
public:
    QList<QImage> images; // every image put on the clipboard; the last is its content
    QList<QByteArray> pngs; // the PNG offered beside each image, empty for none
    void setImage(const QImage &image, const QByteArray &png) override
    {
        images.append(image);
        pngs.append(png);
    }
};

// A drag out of the program: while it is held (whileOpen), the test drops
// what it carries where a user would let go of it.
class FakeDrag final : public IDragService {
public:
    // The formats each drag carried, in order.
    QList<QStringList> requests;
    // Runs while the drag is held; returns what the target did with it.
    std::function<Qt::DropAction(QDrag &drag)> whileOpen;

    Qt::DropAction exec(QDrag &drag, Qt::DropActions actions, Qt::DropAction defaultAction) override;
};

// One double of each service, installed for its lifetime; the Qt services are
// back after it.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices &) = delete;
    FakeServices &operator=(const FakeServices &) = delete;

    // The installed instance; there must be one.
    static FakeServices &current();

    // Forgets every request, answer and callback.
    void reset();

    FakeMessageBox messageBox;
    FakeFileDialog fileDialog;
    FakeColorDialog colorDialog;
    FakeHelp help;
    FakeDesktop desktop;
    FakeClipboard clipboard;
    FakeDrag drag;

private:
    FakeServices *m_previous = nullptr;
};
