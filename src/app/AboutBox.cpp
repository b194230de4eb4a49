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
    return Application() ? Application()->HelpFile : QString();
}

} // namespace

TAboutBox::TAboutBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About ..."));
    setFixedSize(296, 152);
    setModal(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setAutoFillBackground(true);
    QFont boxFont = font();
    boxFont.setPointSize(8);
    setFont(boxFont);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"), QRect(6, 10, 282, 135), TPanel::LoweredInner, 1);
    Panel1->setLineWidth(2);

    Image1 = newLabel(Panel1, QStringLiteral("Image1"), QRect(24, 24, 32, 32), QString());
    Image1->setPixmap(Artwork::ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    Image1->setCursor(Qt::UpArrowCursor);

    Title = newLabel(Panel1, QStringLiteral("Title"), QRect(64, 31, 154, 13), QString());
    Title->setAlignment(Qt::AlignCenter);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    QPalette blue = Title->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Title->setPalette(blue);

    Image2 = newLabel(Panel1, QStringLiteral("Image2"), QRect(222, 24, 32, 32), QString());
    Image2->setPixmap(Artwork::LinkPicture().pixmap(QSize(32, 32), devicePixelRatioF()));
    Image2->adjustSize();
    Image2->setCursor(Qt::PointingHandCursor);
    const QString page = helpPage();
    Image2->setToolTip(page.isEmpty() ? tr("No help page is installed")
                                      : tr("The help page: %1").arg(page));

    RightsLabel = newLabel(Panel1, QStringLiteral("RightsLabel"), QRect(66, 62, 150, 13),
                           tr("Free software for everyone"));
    // Only the title and the line below the rights line are centred; the
    // rights line starts at its left edge.
    Comments = newLabel(Panel1, QStringLiteral("Comments"), QRect(99, 80, 83, 13),
                        tr("Version %1").arg(QStringLiteral(PICTARO_VERSION)));
    Comments->setAlignment(Qt::AlignCenter);
    Comments->setAutoFillBackground(true);
    QPalette face = Comments->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    face.setColor(QPalette::WindowText, Qt::black);
    Comments->setPalette(face);

    // The link names the help page where it is installed, shortened at its
    // start where the whole path does not fit, so that the page's name shows.
    Label2 = newLabel(Panel1, QStringLiteral("Label2"), QRect(29, 105, 83, 13), tr("Help page:"));
    Label1 = newLabel(Panel1, QStringLiteral("Label1"), QRect(117, 105, 136, 13), QString());
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    QPalette purple = Label1->palette();
    purple.setColor(QPalette::WindowText, QColor(128, 0, 128));
    Label1->setPalette(purple);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setText(page.isEmpty() ? tr("not installed")
                                   : QFontMetrics(underlined).elidedText(page, Qt::ElideLeft, Label1->width()));
    Label1->setToolTip(page);

    for (QWidget *clickable : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Image1),
                               static_cast<QWidget *>(Title), static_cast<QWidget *>(RightsLabel),
                               static_cast<QWidget *>(Comments), static_cast<QWidget *>(Image2),
                               static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
        clickable->installEventFilter(this);
    // The box sees every key first.
    installEventFilter(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate(this);
}

void TAboutBox::FormCreate(QObject *)
{
    Title->setText(Application() ? Application()->Title : QString());
}

void TAboutBox::FormClick(QObject *)
{
    close();
}

void TAboutBox::FormKeyPress(QObject *, QChar &)
{
    close();
}

void TAboutBox::Image2Click(QObject *)
{
    // The help window opens where no browser can show the page, so only a
    // page that is missing needs a word.
    if (!Application() || !Application()->HelpContext(0))
        Services::messageBox().show(this, tr("No help page is installed."),
                                    Application() ? Application()->Title : QString(), MB_ICONEXCLAMATION | MB_OK);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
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
            if (watched == Image2 || watched == Label1)
                Image2Click(watched);
            else if (watched != Label2)
                FormClick(watched);
        }
        return true;
    }
    case QEvent::KeyPress: {
        QChar key = KeyCharOf(static_cast<QKeyEvent *>(event));
        if (!key.isNull()) {
            FormKeyPress(watched, key);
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
