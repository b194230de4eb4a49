#include "platform/qt/Application.h"

#include "platform/qt/Services.h"

#include <QSessionManager>
#include <QStatusTipEvent>

namespace {
QString theTitle;
QString theHelpFile;
QString theExecutablePath;
ExceptionHandler theExceptionHandler;

// The session manager's request as a question to the program. A session
// that lets the program ask holds the logout until the user answers; it is
// released once every window has answered.
class SessionQuestion final : public LogoutQuestion {
public:
    explicit SessionQuestion(QSessionManager &session) : m_session(session) {}
    ~SessionQuestion() override
    {
        if (m_allowed)
            m_session.release();
    }
    bool mayAsk() override
    {
        if (!m_asked)
            m_allowed = m_session.allowsInteraction();
        m_asked = true;
        return m_allowed;
    }
    void refuse() override { m_session.cancel(); }

private:
    QSessionManager &m_session;
    bool m_asked = false;
    bool m_allowed = false;
};
} // namespace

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
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        SessionQuestion question(session);
        emit logoutAsked(question);
    });
}

PictaroApplication::~PictaroApplication() = default;

PictaroApplication *PictaroApplication::instance()
{
    return qobject_cast<PictaroApplication *>(QCoreApplication::instance());
}

QString PictaroApplication::title() { return theTitle; }
void PictaroApplication::setTitle(const QString &title) { theTitle = title; }

QString PictaroApplication::helpFile() { return theHelpFile; }
void PictaroApplication::setHelpFile(const QString &file) { theHelpFile = file; }

bool PictaroApplication::showHelp(int context)
{
    if (theHelpFile.isEmpty())
        return false;
    Services::help().show(theHelpFile, context);
    return true;
}

QString PictaroApplication::executablePath()
{
    return theExecutablePath.isEmpty() ? QCoreApplication::applicationFilePath() : theExecutablePath;
}

void PictaroApplication::setExecutablePath(const QString &path) { theExecutablePath = path; }

void PictaroApplication::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    emit hintChanged(m_hint);
}

ExceptionHandler PictaroApplication::exceptionHandler() { return theExceptionHandler; }

void PictaroApplication::setExceptionHandler(ExceptionHandler handler) { theExceptionHandler = std::move(handler); }

void PictaroApplication::handleException(const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    if (dynamic_cast<const EAbort *>(&error))
        return;
    // The handler sees the class library's exception with what it says about
    // the file (explanation and details), whatever class it was raised as.
    const Exception converted = known ? Exception(*known) : Exception(QString::fromLocal8Bit(error.what()));
    try {
        // A copy: the handler may replace itself while it runs.
        if (const ExceptionHandler handler = theExceptionHandler)
            handler(converted);
        else
            showException(converted);
    } catch (const EAbort &) {
    } catch (const Exception &inner) {
        showException(inner);
    } catch (const std::exception &inner) {
        showException(Exception(QString::fromLocal8Bit(inner.what())));
    }
}

void PictaroApplication::showException(const Exception &error)
{
    if (error.Message().isEmpty())
        return;
    try {
        Services::messageBox().show(nullptr, error.Text(), theTitle, QMessageBox::Critical, QMessageBox::Ok,
                                    error.Details());
    } catch (...) {
        // Nothing is left to report a failing report with.
    }
}

bool PictaroApplication::notify(QObject *receiver, QEvent *event)
{
    // The hint follows whatever the mouse rests on: Qt announces a widget's or
    // a menu item's status tip on entering it and an empty one on leaving.
    if (event->type() == QEvent::StatusTip)
        setHint(static_cast<QStatusTipEvent *>(event)->tip());
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        handleException(error);
    } catch (...) {
        handleException(Exception(tr("Unknown error")));
    }
    return false;
}
