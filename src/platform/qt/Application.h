#pragma once
// The application object: the program's title, executable, help page, current
// hint, exception hook, list of forms and termination. One exists per process;
// PictaroApplication makes it and feeds its hook from a notify() override, so an
// exception that leaves any event handler reaches the hook and the program goes on.

#include "platform/Exceptions.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TExceptionEvent = std::function<void(QObject *Sender, const Exception &E)>;

class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    QString Title;
    QString HelpFile;
    // Called whenever the current hint changes.
    TNotifyEvent OnHint;
    // The exception hook: called for every exception that leaves an event
    // handler, except the silent EAbort. Without one, ShowException reports it.
    TExceptionEvent OnException;

    // The executable's full path. Tests point it into a temporary folder, so
    // that the files kept beside the executable are theirs.
    QString ExeName() const;
    void SetExeName(const QString &path) { m_exeName = path; }

    // Shows help page HelpFile at `context`; false when there is no help file.
    bool HelpContext(int context);

    const QString &Hint() const { return m_hint; }
    void setHint(const QString &hint);

    // Hands an exception to the hook. Never throws: an exception raised by the
    // hook itself is reported by ShowException.
    void HandleException(QObject *sender, const std::exception &error);
    // The default report: a stop box with the title as caption.
    void ShowException(const Exception &error);

    // Asks the message loop to end once the current event has been handled.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Shows a modal message box through the platform's message-box service.
    int MessageBox(const QString &text, const QString &caption, unsigned style,
                   const QString &details = QString());

    // The program's top-level forms in creation order; a form leaves the list
    // when it is destroyed.
    void addForm(QWidget *form);
    QList<QWidget *> Forms() const;

private:
    QString m_exeName;
    QString m_hint;
    QList<QPointer<QWidget>> m_forms;
    bool m_terminated = false;
};

// The one application object; nullptr before it is made.
TApplication *Application();

// QApplication with the program's exception routing. Tests make one too, so
// that their widgets behave as the program's do.
class PictaroApplication : public QApplication {
    Q_OBJECT
public:
    PictaroApplication(int &argc, char **argv);
    ~PictaroApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

private:
    TApplication m_application;
};

// Calls `handler` with the signal's arguments, or with none when it takes none.
template <typename Handler, typename... Args>
void InvokeHandler(const Handler &handler, Args &&...args)
{
    if constexpr (std::is_invocable_v<const Handler &, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

// Wraps an event handler so that an exception leaving it goes to the
// application's exception hook instead of unwinding through Qt's frames. A
// handler that takes no arguments may be connected to a signal that has some.
template <typename Handler>
auto Guarded(QObject *sender, Handler handler)
{
    // The explicit return type keeps compilers from instantiating the body
    // while they only ask which arguments the wrapper accepts.
    return [sender, handler = std::move(handler)](auto &&...args) -> void {
        try {
            InvokeHandler(handler, std::forward<decltype(args)>(args)...);
        } catch (const std::exception &error) {
            if (TApplication *application = Application())
                application->HandleException(sender, error);
        }
    };
}
