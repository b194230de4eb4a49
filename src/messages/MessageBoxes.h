#pragma once
// MessageBoxes: every message of the program reaches the user through this component,
// in a modal box of one of ten kinds. It also takes over the application's
// exception handler, so that an exception no command handles is shown in a stop
// box and the program goes on.
//
// While a box is open the application's other forms are disabled and forms
// that stay on top give up that place; afterwards both, and the keyboard
// focus, are put back, also when showing the box fails.

#include "platform/Exceptions.h"
#include "platform/qt/Application.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The kind of a box: its icon, its buttons and what follows it.
enum class MessageKind {
    Information, // information icon, OK
    Exclamation, // exclamation icon, OK
    Confirmation, // question icon, Yes and No
    Selection, // question icon, Yes, No and Cancel
    Retry, // question icon, Retry and Cancel
    Ignore, // question icon, Abort, Retry and Ignore
    Stop, // stop icon, OK
    Error, // stop icon, OK; then EMsgError ends the calling operation silently
    Terminate, // exclamation icon, OK; then the application terminates
    Default, // confirmation, exclamation or information, chosen from the message
};

// Raised, with an empty message, after an Error box. The handler the box
// installs swallows it, so the interrupted operation ends without a second box.
class EMsgError : public Exception {
public:
    EMsgError() : Exception(QString()) {}
};

class MessageBoxes : public QObject {
    Q_OBJECT
public:
    // Saves the application's exception hook and installs the handler that
    // shows every unhandled exception in a MessageKind::Stop box.
    explicit MessageBoxes(QObject *owner = nullptr);
    // Puts back the hook saved at construction. Several components must
    // therefore be destroyed in the reverse order of their creation.
    ~MessageBoxes() override;

    bool ShowIcons = true;   // false: boxes carry buttons only, no icon
    QString BoxCaption;      // caption when no caption index applies
    QString BoxMessage;      // message when no message index applies
    QStringList Captions;    // further captions, by 1-based index
    QStringList Messages;    // further message templates, by 1-based index

    // The button that answered the last box shown; none before the first.
    QMessageBox::StandardButton BoxResult() const { return m_boxResult; }

    // Shows `text` as it is (a "%" stays a "%") in a box of `kind`, with
    // BoxCaption as caption; stores the text in BoxMessage. Returns the button
    // pressed, none when the text is empty and nothing was shown.
    QMessageBox::StandardButton ShowMsg(MessageKind kind, const QString &text);
    // The same, with `details` (the technical part of the message) behind the
    // box's details button.
    QMessageBox::StandardButton ShowMsg(MessageKind kind, const QString &text, const QString &details);

    // Shows message template `messageIndex` of Messages (BoxMessage when the
    // index is outside 1..count) with `args` formatted into it, captioned by
    // line `captionIndex` of Captions (BoxCaption when outside 1..count).
    // Returns the button pressed, or none when the template is empty. Throws
    // the formatting error, before anything is touched, when `args` do not fit
    // the template; throws EMsgError after an Error box.
    QMessageBox::StandardButton ShowBox(MessageKind kind, int captionIndex, int messageIndex,
                                        const QVariantList &args = {});

    // The icon and the buttons of a box of `kind` (MessageKind::Default
    // already replaced). Without ShowIcons a box has no icon.
    static QMessageBox::Icon IconOf(MessageKind kind);
    static QMessageBox::StandardButtons ButtonsOf(MessageKind kind);

signals:
    // After every box shown, with its answer (BoxResult holds it too).
    void messageShown(QMessageBox::StandardButton boxResult);

private:
    QMessageBox::StandardButton showBox(MessageKind kind, int captionIndex, int messageIndex,
                                        const QVariantList &args, const QString &details);
    QMessageBox::StandardButton showOverForms(const QString &message, const QString &caption, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons, const QString &details);
    void showException(const Exception &error);

    QMessageBox::StandardButton m_boxResult = QMessageBox::NoButton;
    ExceptionHandler m_savedHandler;
};

// Formats `pattern` with `args`: "%s" takes a string, "%d" an integer in
// decimal, "%x" an integer in upper-case hexadecimal, "%%" is a "%". Throws
// Exception when a directive is unknown, an argument has the wrong type, or
// the counts of directives and arguments differ.
QString FormatMessage(const QString &pattern, const QVariantList &args);
