/*
 * Shows help pages in a single reusable window and decides where each clicked link goes.
 * ShowPage() makes the window or reuses the open one, and clicks pass through followLink(), which
 * loads local pages here and hands the rest to the desktop service.
 */
#include "platform/qt/HelpWindow.h"

#include "platform/qt/Application.h"
#include "platform/qt/Services.h"

#include <QPointer>

namespace {

// Becomes null by itself when closing deletes the window, so the next ShowPage() makes a new one.
QPointer<HelpWindow> openWindow;

} // namespace

HelpWindow::HelpWindow() : QTextBrowser(nullptr)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the browser from following links itself; anchorClicked still arrives.
    setOpenLinks(false);
    resize(640, 720);
    connect(this, &QTextBrowser::anchorClicked, this,
            CatchingExceptions([this](const QUrl &link) { followLink(link); }));
}

HelpWindow *HelpWindow::ShowPage(const QString &file)
{
    if (!openWindow)
        openWindow = new HelpWindow;
    openWindow->setSource(QUrl::fromLocalFile(file));
    const QString title = openWindow->documentTitle();
    openWindow->setWindowTitle(title.isEmpty() ? tr("Help") : title);
    openWindow->show();
    openWindow->raise();
    openWindow->activateWindow();
    return openWindow;
}

HelpWindow *HelpWindow::Current()
{
    return openWindow;
}

void HelpWindow::followLink(const QUrl &link)
{
    // Resolved against the current page, "#keys" keeps that page's path, so it passes the ".html"
    // test.
    const QUrl target = source().resolved(link);
    // Places in the page and pages beside it are shown here; everything
    // else is the desktop's to open.
    if (target.isLocalFile() && target.path().endsWith(QLatin1String(".html"))) {
        setSource(target);
        return;
    }
    if (!Services::desktop().open(target)) {
        const QString caption = PictaroApplication::title();
        Services::messageBox().show(this,
                                    tr("Cannot open %1: no program to open it was found.")
                                        .arg(target.toDisplayString()),
                                    caption, QMessageBox::Warning, QMessageBox::Ok);
    }
}
