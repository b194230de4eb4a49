#include "messages/MessageBoxes.h"

#include "platform/gui/Cursor.h"
#include "platform/qt/Services.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// Installed by an Error box: the next exception that reaches the hook is as
// a rule that box's EMsgError, which the user has already been told about. It
// is swallowed, and the hook that was in place before the box is put back.
// The handler carries that hook itself, so a second MessageKind::Error box raised before
// the first EMsgError arrived (a caller caught it) sees this handler in place
// and leaves it: the hook to go back to is not lost.
struct OneShotHandler {
    ExceptionHandler restore;

    void operator()(const Exception &) const
    {
        // Replacing the handler destroys this one; nothing of it is used after.
        ExceptionHandler previous = restore;
        PictaroApplication::setExceptionHandler(std::move(previous));
    }
};

// The kinds that are shown after MessageKind::Default has been replaced.
QString lineOr(const QStringList &lines, int index, const QString &fallback)
{
    return index >= 1 && index <= lines.size() ? lines.at(index - 1) : fallback;
}

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

bool isUnsigned(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

[[noreturn]] void formatError(const QString &pattern)
{
    throw Exception(QCoreApplication::translate("MessageBoxes", "The message \"%1\" does not fit its arguments").arg(pattern));
}

// Puts the forms back however the box ended: stay-on-top forms first, then
// the disabled ones, each in the order they were found, then the focus.
class FormsDuringBox {
public:
    FormsDuringBox()
    {
        m_focus = QApplication::focusWidget();
        for (QWidget *form : QApplication::topLevelWidgets()) {
            // The program's windows and dialogs, not its menus and tips.
            const Qt::WindowType type = form->windowType();
            if (!form->isVisible() || (type != Qt::Window && type != Qt::Dialog))
                continue;
            if (form->isEnabled()) {
                form->setEnabled(false);
                m_disabled.append(form);
            }
            if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                setStaysOnTop(form, false);
                m_lowered.append(form);
            }
        }
    }

    ~FormsDuringBox()
    {
        for (const QPointer<QWidget> &form : std::as_const(m_lowered))
            if (form)
                setStaysOnTop(form, true);
        for (const QPointer<QWidget> &form : std::as_const(m_disabled))
            if (form)
                form->setEnabled(true);
        if (m_focus) {
            if (!m_focus->window()->isActiveWindow())
                m_focus->window()->activateWindow();
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }

    FormsDuringBox(const FormsDuringBox &) = delete;
    FormsDuringBox &operator=(const FormsDuringBox &) = delete;

private:
    // Changing the hint makes Qt recreate the window hidden; it is shown
    // again without taking the activation from the box, and raised so that it
    // is the top window of its new band.
    static void setStaysOnTop(QWidget *form, bool onTop)
    {
        const bool wasVisible = form->isVisible();
        form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (wasVisible && !form->isVisible()) {
            const bool showsWithoutActivating = form->testAttribute(Qt::WA_ShowWithoutActivating);
            form->setAttribute(Qt::WA_ShowWithoutActivating, true);
            form->show();
            form->setAttribute(Qt::WA_ShowWithoutActivating, showsWithoutActivating);
        }
        form->raise();
    }

    QList<QPointer<QWidget>> m_disabled;
    QList<QPointer<QWidget>> m_lowered;
    QPointer<QWidget> m_focus;
};

} // namespace

QString FormatMessage(const QString &pattern, const QVariantList &args)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%')) {
            result.append(c);
            continue;
        }
        if (i + 1 >= pattern.size())
            formatError(pattern);
        const QChar directive = pattern.at(++i);
        if (directive == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
            continue;
        }
        if (next >= args.size())
            formatError(pattern);
        const QVariant &arg = args.at(next++);
        switch (directive.unicode()) {
        case u's':
            if (arg.typeId() != QMetaType::QString)
                formatError(pattern);
            result.append(arg.toString());
            break;
        case u'd':
            if (!isInteger(arg))
                formatError(pattern);
            result.append(isUnsigned(arg) ? QString::number(arg.toULongLong())
                                          : QString::number(arg.toLongLong()));
            break;
        case u'x':
            if (!isInteger(arg))
                formatError(pattern);
            // A negative number shows its 64-bit two's complement.
            result.append(
                QString::number(isUnsigned(arg) ? arg.toULongLong() : quint64(arg.toLongLong()), 16).toUpper());
            break;
        default:
            formatError(pattern);
        }
    }
    if (next != args.size())
        formatError(pattern);
    return result;
}

MessageBoxes::MessageBoxes(QObject *owner) : QObject(owner)
{
    m_savedHandler = PictaroApplication::exceptionHandler();
    // The handler may outlive the component when components are destroyed out
    // of order; the exception is then reported the application's own way.
    PictaroApplication::setExceptionHandler([self = QPointer<MessageBoxes>(this)](const Exception &error) {
        if (self)
            self->showException(error);
        else
            PictaroApplication::showException(error);
    });
}

MessageBoxes::~MessageBoxes()
{
    PictaroApplication::setExceptionHandler(std::move(m_savedHandler));
}

QMessageBox::Icon MessageBoxes::IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Exclamation:
    case MessageKind::Terminate: return QMessageBox::Warning;
    case MessageKind::Confirmation:
    case MessageKind::Selection:
    case MessageKind::Retry:
    case MessageKind::Ignore: return QMessageBox::Question;
    case MessageKind::Stop:
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Default: break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons MessageBoxes::ButtonsOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation: return QMessageBox::Yes | QMessageBox::No;
    case MessageKind::Selection: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageKind::Retry: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageKind::Ignore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::StandardButton MessageBoxes::ShowMsg(MessageKind kind, const QString &text)
{
    return ShowMsg(kind, text, QString());
}

QMessageBox::StandardButton MessageBoxes::ShowMsg(MessageKind kind, const QString &text, const QString &details)
{
    BoxMessage = text;
    return showBox(kind, 0, 0, {}, details);
}

QMessageBox::StandardButton MessageBoxes::ShowBox(MessageKind kind, int captionIndex, int messageIndex,
                                                  const QVariantList &args)
{
    return showBox(kind, captionIndex, messageIndex, args, QString());
}

QMessageBox::StandardButton MessageBoxes::showBox(MessageKind kind, int captionIndex, int messageIndex,
                                                  const QVariantList &args, const QString &details)
{
    const QString pattern = lineOr(Messages, messageIndex, BoxMessage);
    if (pattern.isEmpty())
        return QMessageBox::NoButton;
    const QString message = args.isEmpty() ? pattern : FormatMessage(pattern, args);
    const QString caption = lineOr(Captions, captionIndex, BoxCaption);
    if (kind == MessageKind::Default) {
        if (message.contains(QLatin1Char('?')))
            kind = MessageKind::Confirmation;
        else if (message.contains(QLatin1Char('!')))
            kind = MessageKind::Exclamation;
        else
            kind = MessageKind::Information;
    }
    SetScreenCursor(ScreenCursorShape::Default);
    const QMessageBox::StandardButton result
        = showOverForms(message, caption, ShowIcons ? IconOf(kind) : QMessageBox::NoIcon, ButtonsOf(kind), details);

    m_boxResult = result;
    emit messageShown(result);
    if (kind == MessageKind::Terminate) {
        // The message loop ends once the current event has been handled.
        QCoreApplication::exit(0);
    } else if (kind == MessageKind::Error) {
        const ExceptionHandler current = PictaroApplication::exceptionHandler();
        if (!current.target<OneShotHandler>())
            PictaroApplication::setExceptionHandler(OneShotHandler{current});
        throw EMsgError();
    }
    return result;
}

QMessageBox::StandardButton MessageBoxes::showOverForms(const QString &message, const QString &caption,
                                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                        const QString &details)
{
    const FormsDuringBox forms;
    return Services::messageBox().show(nullptr, message, caption, icon, buttons, details);
}

void MessageBoxes::showException(const Exception &error)
{
    // The message as the exception carries it, then what the code that knew
    // the file said about it; the technical part goes behind the button.
    ShowMsg(MessageKind::Stop, error.Text(), error.Details());
}
