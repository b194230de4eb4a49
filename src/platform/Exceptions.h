#pragma once
// The error classes of the program's class library. Commands let them travel;
// the application object hands every one that leaves an event handler to its
// exception hook, which shows its message (see qt/Application.h).

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    // `message` may hold file names as FileNames.h keeps them; `reason` is
    // the system's word on a failure ("No space left on device"), which the
    // class library's messages do not say.
    explicit Exception(QString message, QString reason = QString());
    // The message for people: a name's bytes that are not UTF-8 show as U+FFFD.
    const QString &Message() const { return m_message; }
    // The same message with every name's bytes kept, for output that can
    // carry them (the command-line tool's JSON).
    const QString &RawMessage() const { return m_rawMessage; }
    // Empty when there is none.
    const QString &Reason() const { return m_reason; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_rawMessage;
    QString m_message;
    QString m_reason;
    QByteArray m_utf8;
};

// The system's text for an errno value ("File name too long").
QString SystemReason(int error);

// Ends an operation without telling the user; never reaches the exception hook.
class EAbort : public Exception {
public:
    EAbort() : Exception(QString()) {}
};

// A file stream could not be opened for reading: "Cannot open file %s".
// The message is the class library's; the system's reason ("No such file or
// directory", "not a regular file") travels beside it for tools that show it.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const QString &fileName, QString reason = QString());
};

// A file stream could not be created: "Cannot create file %s", the reason
// beside it as for EFOpenError.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString &fileName, QString reason = QString());
};

// Fewer bytes were left than a read asked for: "Stream read error".
class EReadError : public Exception {
public:
    EReadError();
};

// A write did not take all its bytes: "Stream write error", the system's
// reason beside it when there is one.
class EWriteError : public Exception {
public:
    explicit EWriteError(QString reason = QString());
};

// The profile file could not be written: "Unable to write to %s".
class EIniFileException : public Exception {
public:
    explicit EIniFileException(const QString &fileName);
};

// A picture's bytes or state do not make a graphic: "Icon image is not valid",
// "Bitmap image is not valid".
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    static EInvalidGraphic icon();
    static EInvalidGraphic bitmap();
};

// An operation the graphic does not allow: "Cannot change the size of an icon".
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
    static EInvalidGraphicOperation iconResize();
};
