#include "app/AboutBox.h"

#include "BuildConfig.h"
#include "app/Artwork.h"
#include "app/Controls.h"
#include "platform/qt/Application.h"
#include "platform/qt/Keys.h"
#include "platform/qt/Services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace {

QLabel *newLabel(QWidget *parent, const QString &name, QRect bounds, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The help page the program found at its start; empty where none is installed.
QString helpPage()
{
    return PictaroApplication::helpFile();
}

// The box's grey is light enough for its blue title and purple link to be
// read: each passes 4.5:1 against it, as black does against the lines' face.
const QColor BoxGrey(192, 192, 192);
const QColor LineFace(232, 232, 232);
const QColor TitleBlue(0, 0, 255);
const QColor LinkPurple(128, 0, 128);

} // namespace

QStringList AboutBox::PathLines(const QString &path, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    // Each piece ends with its slash, so that a line ends with a folder's.
    qsizetype start = 0;
    while (start < path.size()) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), start);
        const qsizetype end = slash < 0 ? path.size() : slash + 1;
        const QString piece = path.mid(start, end - start);
        if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
            lines.append(line);
            line.clear();
        }
        line += piece;
        start = end;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

AboutBox::AboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About ..."));
    setFixedSize(296, 152);
    setModal(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, BoxGrey);
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setAutoFillBackground(true);
    QFont boxFont = font();
    boxFont.setPointSize(8);
    setFont(boxFont);

    Frame = new BevelPanel(this, QStringLiteral("Frame"), QRect(6, 10, 282, 135), BevelPanel::LoweredInner, 1);
    Frame->setLineWidth(2);

    ProgramPicture = newLabel(Frame, QStringLiteral("ProgramPicture"), QRect(24, 24, 32, 32), QString());
    ProgramPicture->setPixmap(Artwork::ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    ProgramPicture->setCursor(Qt::UpArrowCursor);

    Title = newLabel(Frame, QStringLiteral("Title"), QRect(64, 31, 154, 13), QString());
    Title->setAlignment(Qt::AlignCenter);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    QPalette blue = Title->palette();
    blue.setColor(QPalette::WindowText, TitleBlue);
    Title->setPalette(blue);

    HelpLinkPicture = newLabel(Frame, QStringLiteral("HelpLinkPicture"), QRect(222, 24, 32, 32), QString());
    HelpLinkPicture->setPixmap(Artwork::LinkPicture().pixmap(QSize(32, 32), devicePixelRatioF()));
    HelpLinkPicture->adjustSize();
    HelpLinkPicture->setCursor(Qt::PointingHandCursor);
    const QString page = helpPage();
    HelpLinkPicture->setToolTip(page.isEmpty() ? tr("No help page is installed")
                                      : tr("The help page: %1").arg(page));

    RightsLabel = newLabel(Frame, QStringLiteral("RightsLabel"), QRect(66, 62, 150, 13),
                           tr("Free software for everyone"));
    // Only the title and the line below the rights line are centred; the
    // rights line starts at its left edge.
    Comments = newLabel(Frame, QStringLiteral("Comments"), QRect(99, 80, 83, 13),
                        tr("Version %1").arg(QStringLiteral(PICTARO_VERSION)));
    Comments->setAlignment(Qt::AlignCenter);
    Comments->setAutoFillBackground(true);
    QPalette face = Comments->palette();
    face.setColor(QPalette::Window, LineFace);
    face.setColor(QPalette::WindowText, Qt::black);
    Comments->setPalette(face);

    // The link names the whole help page where it is installed, on as many
    // lines as it takes, broken after a folder's slash; the box grows to fit.
    HelpPageLabel = newLabel(Frame, QStringLiteral("HelpPageLabel"), QRect(29, 105, 83, 13), tr("Help page:"));
    HelpPageLink = newLabel(Frame, QStringLiteral("HelpPageLink"), QRect(117, 105, 160, 13), QString());
    QFont underlined = HelpPageLink->font();
    underlined.setUnderline(true);
    HelpPageLink->setFont(underlined);
    QPalette purple = HelpPageLink->palette();
    purple.setColor(QPalette::WindowText, LinkPurple);
    HelpPageLink->setPalette(purple);
    HelpPageLink->setCursor(Qt::PointingHandCursor);
    const QStringList lines = page.isEmpty() ? QStringList{tr("not installed")}
                                             : PathLines(page, QFontMetrics(underlined), HelpPageLink->width());
    HelpPageLink->setText(lines.join(QLatin1Char('\n')));
    HelpPageLink->setToolTip(page);
    const int taller = std::max(0, int(lines.size()) * QFontMetrics(underlined).lineSpacing() - 13);
    HelpPageLink->resize(HelpPageLink->width(), 13 + taller);
    Frame->resize(Frame->width(), Frame->height() + taller);
    setFixedSize(width(), height() + taller);
    // Tab reaches the link, which Enter or Space then opens; until then
    // the box itself has the keys.
    HelpPageLink->setFocusPolicy(Qt::TabFocus);
    HelpPageLink->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted black; }"));
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    for (QWidget *clickable : {static_cast<QWidget *>(Frame), static_cast<QWidget *>(ProgramPicture),
                               static_cast<QWidget *>(Title), static_cast<QWidget *>(RightsLabel),
                               static_cast<QWidget *>(Comments), static_cast<QWidget *>(HelpLinkPicture),
                               static_cast<QWidget *>(HelpPageLink), static_cast<QWidget *>(HelpPageLabel)})
        clickable->installEventFilter(this);
    // The box sees every key first.
    installEventFilter(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowTitle(this);
}

void AboutBox::ShowTitle(QObject *)
{
    Title->setText(PictaroApplication::title());
}

void AboutBox::BoxClicked(QObject *)
{
    close();
}

void AboutBox::KeyPressed(QObject *, QChar &)
{
    close();
}

void AboutBox::OpenHelpPage(QObject *)
{
    // The help window opens where no browser can show the page, so only a
    // page that is missing needs a word.
    if (!PictaroApplication::showHelp(0))
        Services::messageBox().show(this, tr("No help page is installed."),
                                    PictaroApplication::title(), QMessageBox::Warning, QMessageBox::Ok);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!widget || mouse->button() != Qt::LeftButton)
            break;
        // A click is a press and a release on the same part of the box, as
        // buttons work: pressing and then moving off it cancels, and the
        // second press of a double click is no new click. Every part takes its
        // own presses, so a press on the maker's name does not reach the panel.
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = widget;
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_pressed = nullptr;
            return true;
        }
        const bool clicked = m_pressed == widget && widget->rect().contains(mouse->position().toPoint());
        m_pressed = nullptr;
        if (clicked) {
            if (watched == HelpLinkPicture || watched == HelpPageLink)
                OpenHelpPage(watched);
            else if (watched != HelpPageLabel)
                BoxClicked(watched);
        }
        return true;
    }
    case QEvent::KeyPress: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Tab moves between the box and its link; on the link, Enter and
        // Space open the page.
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
            break;
        if (watched == HelpPageLink && HelpPageLink->hasFocus()
            && (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter
                || keyEvent->key() == Qt::Key_Space)) {
            OpenHelpPage(watched);
            return true;
        }
        QChar key = KeyCharOf(keyEvent);
        if (!key.isNull()) {
            KeyPressed(watched, key);
            return true;
        }
        // Arrow and function keys produce no character and leave the box open.
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
