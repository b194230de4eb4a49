#pragma once
// The application object: QApplication with the program's title, help page,
// hint and exception routing. Tests make one too, so that their widgets behave
// as the program's do.
//
// Qt's frames are not written to be unwound through. An exception that leaves
// an event function is caught in notify(), and a handler connected to a signal
// is wrapped in CatchingExceptions(); both hand it to the exception handler,
// and the program goes on. EAbort ends an operation silently: it never reaches
// the handler.

#include "platform/Exceptions.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Receives every exception that left an event function or a slot, EAbort
// excepted, converted to the class library's Exception with what it says
// about the file.
using ExceptionHandler = std::function<void(const Exception &error)>;

// The desktop's question before it logs out: whether the program may end.
// The session manager's request reaches the windows as one of these, so that
// what they answer does not hang on what the desktop's session offers.
class LogoutQuestion {
public:
    virtual ~LogoutQuestion() = default;
    // Whether the session lets the program ask the user now.
    virtual bool mayAsk() = 0;
    // The logout stops: the user keeps the program running.
    virtual void refuse() = 0;
};

class PictaroApplication : public QApplication {
    Q_OBJECT
public:
    PictaroApplication(int &argc, char **argv);
    ~PictaroApplication() override;

    // The running application object; nullptr before it is made.
    static PictaroApplication *instance();

    // The program's name and version, the caption of its windows and boxes.
    static QString title();
    static void setTitle(const QString &title);

    // The help page; empty while there is none.
    static QString helpFile();
    static void setHelpFile(const QString &file);
    // Shows the help page at `context`; false when there is no help page.
    static bool showHelp(int context);

    // The executable's full path. Tests point it into a temporary folder, so
    // that the files kept beside the executable are theirs.
    static QString executablePath();
    static void setExecutablePath(const QString &path);

    // The status tip of whatever the mouse rests on.
    const QString &hint() const { return m_hint; }

    // The handler installed; without one, showException() reports.
    static ExceptionHandler exceptionHandler();
    static void setExceptionHandler(ExceptionHandler handler);
    // Hands an exception to the handler. Never throws: an exception raised by
    // the handler itself is reported by showException().
    static void handleException(const std::exception &error);
    // The default report: a stop box with the title as caption.
    static void showException(const Exception &error);

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void hintChanged(const QString &hint);
    // The desktop logs out (the session manager's request for the program's
    // data); a receiver that must keep the program refuses the question.
    void logoutAsked(LogoutQuestion &question);

private:
    void setHint(const QString &hint);

    QString m_hint;
};

// Calls `slot` with the signal's arguments, or with none when it takes none.
// A template of its own, so that the call without arguments depends on the
// arguments given and is checked only where it is made.
template <typename Slot, typename... Args>
void CallWithWhatItTakes(const Slot &slot, Args &&...args)
{
    if constexpr (std::is_invocable_v<const Slot &, Args...>)
        slot(std::forward<Args>(args)...);
    else
        slot();
}

// Wraps a slot so that an exception leaving it goes to the application's
// exception handler instead of unwinding through Qt's frames. A slot that
// takes no arguments may be connected to a signal that has some.
template <typename Slot>
auto CatchingExceptions(Slot slot)
{
    // The explicit return type keeps compilers from instantiating the body
    // while they only ask which arguments the wrapper accepts.
    return [slot = std::move(slot)](auto &&...args) -> void {
        try {
            CallWithWhatItTakes(slot, std::forward<decltype(args)>(args)...);
        } catch (const std::exception &error) {
            PictaroApplication::handleException(error);
        }
    };
}
