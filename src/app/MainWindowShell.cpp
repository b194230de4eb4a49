// Start-up, shut-down, keys, help, the hint line, exit and about.

#include "app/MainWindow.h"

#include "BuildConfig.h"
#include "app/AboutBox.h"
#include "app/IconPanelView.h"
#include "app/model/WordElide.h"
#include "messages/MessageBoxes.h"
#include "filelist/FileListView.h"
#include "platform/Paths.h"
#include "platform/qt/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <utility>

namespace {


// The text of a hint after its first "|", or the whole hint without one.
QString GetLongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// The help page in the program's language, beside the executable or else
// the installed one; the English page where there is none in that language.
QString FindHelpFile(const QString &exeName)
{
    // The translation names its page's language ("de" gives pictaro.de.html).
    const QString language = QCoreApplication::translate(
        "HelpPage", "en", "The language code of the help page written in this translation's language");
    QStringList endings = {QStringLiteral(".html")};
    if (language != QLatin1String("en") && !language.contains(QLatin1Char('/')))
        endings.prepend(QLatin1Char('.') + language + QStringLiteral(".html"));
    const QString installedFolder = QDir::cleanPath(
        QDir(QFileInfo(exeName).absolutePath()).absoluteFilePath(QStringLiteral("../share/pictaro")));
    for (const QString &ending : endings) {
        const QString beside = ChangeFileExt(exeName, ending);
        if (FileExists(beside))
            return beside;
        for (const QString &folder : {installedFolder, QStringLiteral(PICTARO_DATADIR "/pictaro")}) {
            const QString candidate = folder + QStringLiteral("/pictaro") + ending;
            if (FileExists(candidate))
                return candidate;
        }
    }
    return QString();
}

} // namespace

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // Once the window manager has framed the window, its real frame is
        // known, and the window is kept on the screen with it.
        QTimer::singleShot(100, this, [this] {
            // A window the user has already resized is left as it is.
            if (size() != m_restoredSize)
                return;
            const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                 frameGeometry().right() - geometry().right(),
                                 frameGeometry().bottom() - geometry().bottom());
            // A compositor that draws the title bar itself (Wayland) tells
            // no frame: the room kept for one at the start stays.
            if (!frame.isNull())
                fitWindowToScreen(frame);
        });
    }
    if (event->type() == QEvent::WindowActivate && m_activateAttached)
        WindowActivated();
    // A desktop without a window manager never activates the window; the
    // start-up then runs once the shown window has been drawn.
    if (event->type() == QEvent::Show && m_activateAttached)
        QTimer::singleShot(0, this, CatchingExceptions([this] {
                               if (m_activateAttached && isVisible())
                                   WindowActivated();
                           }));
    return QWidget::event(event);
}

void MainWindow::WindowActivated()
{
    m_activateAttached = false;
    Messages->BoxCaption = PictaroApplication::title();
    LoadSettings();
    connect(PictaroApplication::instance(), &PictaroApplication::hintChanged, this, [this] { ShowHint(); });
    // The file list takes the browser column's width: 180 at its first width.
    arrangeControls();
    setWindowTitle(PictaroApplication::title());
    PictaroApplication::setHelpFile(FindHelpFile(PictaroApplication::executablePath()));
    ExtractedPanel.Model.ResetGrid();
    LibraryPanel.Model.ResetGrid();
    Work.SetCurrentPanel(PanelKind::Extracted);
    // Files named when the program was started are opened once the window
    // and its browser are drawn, and the browser shows where they are;
    // otherwise it goes on where the user left it, or at home.
    if (!m_filesToOpen.isEmpty())
        QTimer::singleShot(0, this, CatchingExceptions([this] { OpenFiles(std::exchange(m_filesToOpen, {})); }));
    else
        showFolderOf(DirectoryExists(m_lastFolder) ? m_lastFolder : QDir::homePath());
}

void MainWindow::WindowClosing()
{
    // A settings file that cannot be written is reported, but the icons are
    // still released.
    try {
        SaveSettings();
    } catch (const Exception &error) {
        PictaroApplication::handleException(error.Explained(QCoreApplication::translate(
            "PlainWords", "The background colours, the window's place and the folder browsed last "
                          "were not kept: the next start begins without them.")));
    } catch (const std::exception &error) {
        PictaroApplication::handleException(error);
    }
    m_runs->EndAll();
    showProgress();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Exit, Alt+F4 and the window's close button: a library gathered and not
    // saved is asked about; Cancel keeps the window open.
    bool mayClose = false;
    CatchingExceptions([&] { mayClose = LibraryMayBeLost(); })();
    if (!mayClose) {
        event->ignore();
        return;
    }
    StopRuns();
    QWidget::closeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // A key travels from the focus widget up to its window; look at it once,
    // on its first receiver, and only inside this window.
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    if (!widget || widget != first || widget->window() != this)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    try {
        if (type == QEvent::KeyPress && previewKey(widget, keyEvent))
            return true;
        // The mask box has the focus and hands its keys to its edit field.
        if (widget == MaskBox && maskBoxKey(keyEvent))
            return true;
    } catch (const std::exception &error) {
        PictaroApplication::handleException(error);
        return true;
    }
    return false;
}

bool MainWindow::previewKey(QObject *receiver, QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && m_runs->Running()) {
        StopRuns();
        return true;
    }
    // The file list: Enter extracts as a double click does, and the menu key
    // or Shift+F10 opens its menu at the current file.
    if (receiver == FileView && modifiers == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FileView->SelCount() > 0) {
        FileDoubleClicked();
        return true;
    }
    if (receiver == FileView
        && ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))) {
        const QRect current = FileView->visualRect(FileView->currentIndex());
        const QPoint at = current.isValid() ? current.center() : QPoint(0, 0);
        FileMenu->exec(FileView->viewport()->mapToGlobal(at));
        return true;
    }
    if (event->key() == Qt::Key_F1) {
        // F1's neighbour, Shift+F1, reaches the about box from the keyboard.
        if (modifiers == Qt::ShiftModifier)
            ShowAbout();
        else
            ShowHelp();
        return true;
    }
    return false;
}

bool MainWindow::maskBoxKey(QKeyEvent *event)
{
    // While a key is held the box's edits filter nothing; Enter applies what
    // was typed.
    if (event->type() == QEvent::KeyRelease) {
        if (!event->isAutoRepeat())
            m_maskChangeAttached = true;
        return false;
    }
    m_maskChangeAttached = false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    applyTypedMask();
    return true;
}

void MainWindow::ShowHelp()
{
    PictaroApplication::showHelp(0);
}

void MainWindow::ShowHint()
{
    if (isVisible())
        showOnHintLine(StripAccelChars(GetLongHint(PictaroApplication::instance()->hint())));
}

void MainWindow::showOnHintLine(const QString &text)
{
    // A text longer than the line ends at a whole word, never in one, and
    // the line's tooltip holds the whole of it.
    const QFontMetrics metrics(HintText->font());
    const QString shown = ElideAtWordEnd(text, HintText->width(),
                                         [&](const QString &part) { return metrics.horizontalAdvance(part); });
    HintText->setText(shown);
    HintText->setToolTip(shown == text ? QString() : text);
}

void MainWindow::ExitProgram()
{
    close();
}

void MainWindow::ShowAbout()
{
    auto *aboutBox = new AboutBox(this);
    aboutBox->exec();
    aboutBox->deleteLater();
}
