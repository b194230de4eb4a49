#pragma once
// The error classes of the program's class library. Commands let them travel;
// the application object hands every one that leaves an event handler to its
// exception hook, which shows its message (see qt/Application.h).

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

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
    const QString &Reason() const { return m_reason; }

private:
    QString m_reason;
};

// A file stream could not be created: "Cannot create file %s".
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString &fileName);
};

// Fewer bytes were left than a read asked for: "Stream read error".
class EReadError : public Exception {
public:
    EReadError();
};

// A write did not take all its bytes: "Stream write error".
class EWriteError : public Exception {
public:
    EWriteError();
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
