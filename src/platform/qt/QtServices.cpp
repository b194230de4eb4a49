// The real services on Qt, and the registry that hands out either these or the
// doubles a test installed.

#include "platform/qt/Services.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/HelpWindow.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

class QtMessageBoxService final : public IMessageBoxService {
public:
    using IMessageBoxService::show;
    QMessageBox::StandardButton show(QWidget *owner, const QString &text, const QString &caption,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     const QString &details) override
    {
        QMessageBox box(owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowTitle(caption);
        // Messages carry file names and exception texts: a "<" in them must be
        // shown as it is, not taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        // Behind the box's "Show Details..." button, as plain text always.
        box.setDetailedText(details);
        box.setIcon(icon);
        if (!buttons)
            buttons = QMessageBox::Ok;
        box.setStandardButtons(buttons);
        box.setDefaultButton(FirstButton(buttons));

        box.exec();
        if (QAbstractButton *clicked = box.clickedButton())
            if (const QMessageBox::StandardButton pressed = box.standardButton(clicked); buttons & pressed)
                return pressed;
        // Closed without a button (window manager, Escape): the answer that
        // commits to nothing among the buttons shown.
        for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort})
            if (buttons & button)
                return button;
        return QMessageBox::Ok;
    }
};

class QtFileDialogService final : public IFileDialogService {
public:
    bool run(QWidget *owner, FileDialogRequest &request) override
    {
        QFileDialog dialog(owner, request.title);
        if (request.kind == FileDialogRequest::Folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            dialog.setDirectory(request.directory);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            request.fileName = dialog.selectedFiles().constFirst();
            return true;
        }
        const bool saving = request.kind == FileDialogRequest::Save;
        dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        const FileDialogOptions options = request.options;
        dialog.setFileMode(!saving && options.testFlag(FileDialogOption::FileMustExist) ? QFileDialog::ExistingFile
                                                                                         : QFileDialog::AnyFile);
        if (saving && !options.testFlag(FileDialogOption::ConfirmOverwrite))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The dialog appends the extension itself, so that its overwrite
        // question is asked about the name that will really be written.
        dialog.setDefaultSuffix(request.defaultSuffix);
        const QStringList filters = request.nameFilters;
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            if (request.filterIndex >= 0 && request.filterIndex < filters.size())
                dialog.selectNameFilter(filters[request.filterIndex]);
        }
        // Another file type: a name typed without an extension gets the new
        // type's (the dialog itself changes the proposed name's extension).
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &chosen) {
            const QString ext = NameFilterSuffix(chosen);
            dialog.setDefaultSuffix(ext.isEmpty() ? request.defaultSuffix : ext);
        });

        const QFileInfo offered(request.fileName);
        if (!request.directory.isEmpty())
            dialog.setDirectory(request.directory);
        else if (!request.fileName.isEmpty() && request.fileName.contains(QLatin1Char('/')))
            dialog.setDirectory(offered.absolutePath());
        if (!request.fileName.isEmpty())
            dialog.selectFile(offered.fileName());

        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            const QString chosen = dialog.selectedFiles().constFirst();
            const QFileInfo info(chosen);
            QString problem;
            const bool mustExist = options.testFlag(FileDialogOption::FileMustExist);
            if ((mustExist || options.testFlag(FileDialogOption::PathMustExist)) && !info.absoluteDir().exists())
                problem =
                    QCoreApplication::translate("FileDialog", "The folder %1 does not exist.").arg(info.absolutePath());
            else if (mustExist && !info.exists())
                problem = QCoreApplication::translate("FileDialog", "The file %1 does not exist.").arg(chosen);
            if (problem.isEmpty()) {
                request.fileName = chosen;
                request.filterIndex = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
                return true;
            }
            QMessageBox::warning(&dialog, request.title, problem);
        }
    }
};

class QtColorDialogService final : public IColorDialogService {
public:
    bool run(QWidget *owner, QColor &color) override
    {
        const QColor chosen = QColorDialog::getColor(color, owner);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }
};

class QtHelpService final : public IHelpService {
public:
    void show(const QString &file, int) override
    {
        // The help is one page; every context shows the page itself. The
        // program's own window shows it wherever the desktop does not, at
        // once or once its opener has given up.
        const auto showHere = [file] { HelpWindow::ShowPage(file); };
        if (!Services::desktop().open(QUrl::fromLocalFile(file), showHere))
            showHere();
    }
};

class QtDesktopService final : public IDesktopService {
public:
    bool open(const QUrl &url, std::function<void()> failedLater) override
    {
        // Qt hands the address to the desktop's opener and forgets it, so an
        // opener that starts and then finds no program would fail unseen.
        // Where the freedesktop opener exists it is run here and watched.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return QDesktopServices::openUrl(url);
        // No parent: the opener may turn into the browser itself, which the
        // end of this program must not take down with it.
        auto *launcher = new QProcess;
        launcher->setProgram(opener);
        launcher->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        launcher->setStandardInputFile(QProcess::nullDevice());
        launcher->setStandardOutputFile(QProcess::nullDevice());
        launcher->setStandardErrorFile(QProcess::nullDevice());
        launcher->start();
        if (!launcher->waitForStarted()) {
            delete launcher;
            return QDesktopServices::openUrl(url);
        }
        QElapsedTimer running;
        running.start();
        QObject::connect(launcher, &QProcess::finished, launcher,
                         [launcher, running, failedLater](int exitCode, QProcess::ExitStatus status) {
                             launcher->deleteLater();
                             const bool failed = status != QProcess::NormalExit || exitCode != 0;
                             if (failed && failedLater && running.elapsed() < OpenerGivesUpWithin)
                                 failedLater();
                         });
        return true;
    }

private:
    // An opener that fails does so within moments; one that ends with an
    // error much later was the browser itself, closed after showing the page.
    static constexpr qint64 OpenerGivesUpWithin = 20'000; // ms
};

// The picture of the PNG file `png` drawn over white, or `fallback` where
// there is none or it cannot be read.
QImage PictureOverWhite(const QByteArray &png, const QImage &fallback)
{
    QImage picture;
    if (png.isEmpty() || !picture.loadFromData(png, "PNG"))
        return fallback;
    QImage overWhite(picture.size(), QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    QPainter painter(&overWhite);
    painter.drawImage(0, 0, picture);
    return overWhite;
}

class QtClipboardService final : public IClipboardService {
public:
    void setImage(const QImage &image, const QByteArray &png) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        auto *content = new QMimeData;
        // Every form made from the image (bitmap, JPEG, PPM) shows the same
        // full-size picture as the PNG, over white as the bitmap is drawn.
        content->setImageData(PictureOverWhite(png, image));
        // Set after the bitmap, so that the PNG given is what image/png
        // hands out, not one made from the bitmap.
        if (!png.isEmpty())
            content->setData(QStringLiteral("image/png"), png);
        clipboard->setMimeData(content);
    }
};

class QtDragService final : public IDragService {
public:
    Qt::DropAction exec(QDrag &drag, Qt::DropActions actions, Qt::DropAction defaultAction) override
    {
        return drag.exec(actions, defaultAction);
    }
};

// The installed doubles; nullptr while the Qt implementation serves.
IMessageBoxService *installedMessageBox = nullptr;
IFileDialogService *installedFileDialog = nullptr;
IColorDialogService *installedColorDialog = nullptr;
IHelpService *installedHelp = nullptr;
IDesktopService *installedDesktop = nullptr;
IClipboardService *installedClipboard = nullptr;
IDragService *installedDrag = nullptr;

template <typename Interface, typename QtImplementation>
Interface &serviceOr(Interface *installed)
{
    static QtImplementation qtImplementation;
    return installed ? *installed : qtImplementation;
}

} // namespace

IMessageBoxService &Services::messageBox()
{
    return serviceOr<IMessageBoxService, QtMessageBoxService>(installedMessageBox);
}

IFileDialogService &Services::fileDialog()
{
    return serviceOr<IFileDialogService, QtFileDialogService>(installedFileDialog);
}

IColorDialogService &Services::colorDialog()
{
    return serviceOr<IColorDialogService, QtColorDialogService>(installedColorDialog);
}

IHelpService &Services::help() { return serviceOr<IHelpService, QtHelpService>(installedHelp); }

IDesktopService &Services::desktop() { return serviceOr<IDesktopService, QtDesktopService>(installedDesktop); }

IClipboardService &Services::clipboard()
{
    return serviceOr<IClipboardService, QtClipboardService>(installedClipboard);
}

IDragService &Services::drag() { return serviceOr<IDragService, QtDragService>(installedDrag); }

void Services::setMessageBox(IMessageBoxService *service) { installedMessageBox = service; }
void Services::setFileDialog(IFileDialogService *service) { installedFileDialog = service; }
void Services::setColorDialog(IColorDialogService *service) { installedColorDialog = service; }
void Services::setHelp(IHelpService *service) { installedHelp = service; }
void Services::setDesktop(IDesktopService *service) { installedDesktop = service; }
void Services::setClipboard(IClipboardService *service) { installedClipboard = service; }
void Services::setDrag(IDragService *service) { installedDrag = service; }
