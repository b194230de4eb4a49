#pragma once
// The platform services that would block on a modal window or depend on the
// desktop: message boxes, the common dialogs, help, opening a file or address,
// the clipboard, drags out of the program. Each is an interface with a Qt
// implementation (QtServices.cpp) and a test double (tests/gui/support); the
// program reaches them only through Services, so a test installs its doubles
// and never waits on a real window.

#include <QColor>

#include <QByteArray>
#include <QFlags>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QDrag;
class QImage;
class QWidget;

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    // Shows a modal box with `icon` and `buttons` and returns the button
    // pressed. The first of the buttons in Qt's order (OK, Save, Yes, Abort,
    // Retry) is the default; a box closed without a button answers the one
    // that commits to nothing (Cancel, No, Abort), or OK. `details`, when not
    // empty, is the technical part of the message (offsets, byte counts, the
    // system's words), shown on request.
    virtual QMessageBox::StandardButton show(QWidget *owner, const QString &text, const QString &caption,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             const QString &details) = 0;
    QMessageBox::StandardButton show(QWidget *owner, const QString &text, const QString &caption,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
    {
        return show(owner, text, caption, icon, buttons, QString());
    }
    // The button a box of `buttons` offers first, which Enter presses.
    static QMessageBox::StandardButton FirstButton(QMessageBox::StandardButtons buttons)
    {
        const auto value = buttons.toInt();
        return value ? QMessageBox::StandardButton(value & -value) : QMessageBox::Ok;
    }
};

// What an open or save dialog asks of the user beyond a name.
enum class FileDialogOption : unsigned {
    ConfirmOverwrite = 1u << 0, // a save dialog asks before replacing a file
    PathMustExist = 1u << 1,
    FileMustExist = 1u << 2,
};
Q_DECLARE_FLAGS(FileDialogOptions, FileDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileDialogOptions)

struct FileDialogRequest {
    // Folder: an existing folder is chosen, given back in fileName.
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    // Qt's name filters, one file type each: "Icon (*.ico)", "All files (*)".
    QStringList nameFilters;
    QString defaultSuffix; // without the dot
    // The file type offered, from 0 in nameFilters; replaced by the one chosen.
    int filterIndex = 0;
    QString fileName;    // offered; replaced by the chosen name
    QString directory;   // where the dialog opens
    FileDialogOptions options;
};

class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    // Runs the dialog; true when the user confirmed, with request.fileName set
    // to the chosen file as the dialog returns it.
    virtual bool run(QWidget *owner, FileDialogRequest &request) = 0;
};

class IColorDialogService {
public:
    virtual ~IColorDialogService() = default;
    // Runs the dialog preset with `color`; true and `color` replaced on confirm.
    virtual bool run(QWidget *owner, QColor &color) = 0;
};

class IHelpService {
public:
    virtual ~IHelpService() = default;
    // Shows the help page `file` at `context` (0 is the page itself): in the
    // desktop's web browser, or where none can be started, in the program's
    // own help window.
    virtual void show(const QString &file, int context) = 0;
};

class IDesktopService {
public:
    virtual ~IDesktopService() = default;
    // Opens a file or a web address with the desktop's default program.
    // False when no program could be started for it. The desktop's opener
    // can also give up after it has started (it finds no program for the
    // address and exits with an error): then `failedLater` is called, on
    // this thread, unless the opener ran long enough to have shown it.
    virtual bool open(const QUrl &url, std::function<void()> failedLater = {}) = 0;
};

class IClipboardService {
public:
    virtual ~IClipboardService() = default;
    // Replaces every earlier content of the clipboard by `image` and, when
    // `png` is not empty, that PNG file's bytes offered as image/png beside
    // it (a picture with its transparency, for programs that take one); the
    // other image forms then show the PNG's picture over white, so that each
    // form is the same full-size picture.
    virtual void setImage(const QImage &image, const QByteArray &png = QByteArray()) = 0;
};

class IDragService {
public:
    virtual ~IDragService() = default;
    // Runs the drag `drag` holds (its data, its picture) until the user
    // drops it or gives up, and returns what the target did with it. On a
    // desktop the drag is modal: the program goes on answering events, but
    // this returns only once the mouse is let go.
    virtual Qt::DropAction exec(QDrag &drag, Qt::DropActions actions, Qt::DropAction defaultAction) = 0;
};

// Where the program finds its services. Each setter takes a service the caller
// keeps alive; nullptr puts the Qt implementation back.
class Services {
public:
    static IMessageBoxService &messageBox();
    static IFileDialogService &fileDialog();
    static IColorDialogService &colorDialog();
    static IHelpService &help();
    static IDesktopService &desktop();
    static IClipboardService &clipboard();
    static IDragService &drag();

    static void setMessageBox(IMessageBoxService *service);
    static void setFileDialog(IFileDialogService *service);
    static void setColorDialog(IColorDialogService *service);
    static void setHelp(IHelpService *service);
    static void setDesktop(IDesktopService *service);
    static void setClipboard(IClipboardService *service);
    static void setDrag(IDragService *service);
};
