#pragma once
// The error classes of the program's class library. Commands let them travel;
// the application object hands every one that leaves an event handler to its
// exception hook, which shows its message (see qt/Application.h).

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

// What is wrong with a file's bytes, as the code that found it knows it. The
// window says it in the user's words; the message keeps its own text.
enum class Fault {
    None,         // not a fault of the bytes, or none known
    FileTooShort, // the file ends before what every file of its kind holds
    NotAnIcon,    // the bytes hold no icon at all
    NoPicture,    // an icon whose directory lists no picture
    CutShort,     // a picture, or its directory, runs past the end of its bytes
    Unsupported,  // a picture of a form that icons do not use
    TooLarge,     // more bytes than any icon takes
    Damaged,      // anything else that does not hold together
};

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

    // What is wrong with the bytes, when the code that raised it knows.
    Fault Kind() const { return m_fault; }
    // A sentence for people under the message: which file, which icon and
    // what is wrong with it. Empty until code that knows the file adds it.
    const QString &Explanation() const { return m_explanation; }
    // The technical part (structures, offsets, byte counts, the system's
    // words), for a box's details; empty when there is none.
    const QString &Details() const { return m_details; }
    // What a box shows: the message, then the explanation as a paragraph of
    // its own when there is one.
    QString Text() const;

    // The same error told about a file: the message, its reason and its kind
    // stay; the explanation is set, and the details where `details` is not
    // empty.
    Exception Explained(QString explanation, QString details = QString()) const;

protected:
    void setFault(Fault fault, QString details)
    {
        m_fault = fault;
        m_details = std::move(details);
    }

private:
    QString m_rawMessage;
    QString m_message;
    QString m_reason;
    QByteArray m_utf8;
    Fault m_fault = Fault::None;
    QString m_explanation;
    QString m_details;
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

// Fewer bytes were left than a read asked for: "Stream read error". The
// reader says what it found, when it knows: a file shorter than its kind
// allows (Fault::FileTooShort, with the counts in `details`), or a device
// that failed (its words in `details`).
class EReadError : public Exception {
public:
    explicit EReadError(Fault fault = Fault::None, QString details = QString());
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
    // `fault` and `details` say what is wrong with the bytes, when known.
    static EInvalidGraphic icon(Fault fault = Fault::None, QString details = QString());
    static EInvalidGraphic bitmap();
};

