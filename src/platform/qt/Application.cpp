#include "platform/qt/Application.h"

#include "platform/qt/Services.h"

#include <QStatusTipEvent>

namespace {
TApplication *theApplication = nullptr;
}

TApplication *Application() { return theApplication; }

TApplication::TApplication()
{
    theApplication = this;
}

TApplication::~TApplication()
{
    if (theApplication == this)
        theApplication = nullptr;
}

QString TApplication::ExeName() const
{
    return m_exeName.isEmpty() ? QCoreApplication::applicationFilePath() : m_exeName;
}

bool TApplication::HelpContext(int context)
{
    if (HelpFile.isEmpty())
        return false;
    Services::help().show(HelpFile, context);
    return true;
}

void TApplication::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (OnHint)
        OnHint(this);
}

void TApplication::HandleException(QObject *sender, const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    if (dynamic_cast<const EAbort *>(&error))
        return;
    // The hook sees the class library's exception with what it says about
    // the file (explanation and details), whatever class it was raised as.
    const Exception converted = known ? Exception(*known) : Exception(QString::fromLocal8Bit(error.what()));
    try {
        if (OnException)
            OnException(sender, converted);
        else
            ShowException(converted);
    } catch (const EAbort &) {
    } catch (const Exception &inner) {
        ShowException(inner);
    } catch (const std::exception &inner) {
        ShowException(Exception(QString::fromLocal8Bit(inner.what())));
    }
}

void TApplication::ShowException(const Exception &error)
{
    if (error.Message().isEmpty())
        return;
    try {
        MessageBox(error.Text(), Title, MB_ICONSTOP | MB_OK, error.Details());
    } catch (...) {
        // Nothing is left to report a failing report with.
    }
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::exit(0);
}

int TApplication::MessageBox(const QString &text, const QString &caption, unsigned style, const QString &details)
{
    return Services::messageBox().show(nullptr, text, caption, style, details);
}

void TApplication::addForm(QWidget *form)
{
    m_forms.append(QPointer<QWidget>(form));
}

QList<QWidget *> TApplication::Forms() const
{
    QList<QWidget *> forms;
    for (const QPointer<QWidget> &form : m_forms)
        if (form)
            forms.append(form.data());
    return forms;
}

PictaroApplication::PictaroApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // When a panel holding thousands of icons is painted, Qt compares every
    // icon it repaints with all of its siblings, to skip what an opaque
    // sibling covers; with 10,000 icons that costs the better part of a
    // second at every full repaint. No opaque controls overlap in the
    // program's windows, so the comparison saves nothing and is turned off
    // (Qt reads the setting when it first paints).
    if (!qEnvironmentVariableIsSet("QT_NO_SUBTRACTOPAQUESIBLINGS"))
        qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
}

PictaroApplication::~PictaroApplication() = default;

bool PictaroApplication::notify(QObject *receiver, QEvent *event)
{
    // The hint follows whatever the mouse rests on: Qt announces a widget's or
    // a menu item's status tip on entering it and an empty one on leaving.
    if (event->type() == QEvent::StatusTip)
        m_application.setHint(static_cast<QStatusTipEvent *>(event)->tip());
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        m_application.HandleException(receiver, error);
    } catch (...) {
        m_application.HandleException(receiver, Exception(tr("Unknown error")));
    }
    return false;
}
