#pragma once
// What a path names, as every part of the program treats it: the window, the
// file list's icons, the command-line tool and the thumbnailer all ask here,
// and the answer comes from one stat and at most one open.
//
//  - Collection: a regular file whose lower-cased extension is ".ics" and
//    whose last 13 bytes begin with the collection trailer. It comes open, at
//    its start, so that its records are read without opening it again.
//  - EngineFile: any other regular file that opens, an iCalendar ".ics"
//    included; the extraction engine decides whether it holds icons. It
//    comes open too, for the engine (IconExtractor::Open): the path is
//    looked up once, and what is read is the file that was classified.
//  - Special: something that exists but is not a regular file (a folder, a
//    FIFO, a device, a socket). It is looked at with stat only and never
//    opened: opening a FIFO waits for a writer, opening a device may act.
//  - Unopenable: a file that cannot be opened (missing, no permission), and a
//    ".ics" that cannot be read or is shorter than the trailer.
//
// For Special and Unopenable, `failure` holds the error the window's design
// shows: EFOpenError "Cannot open file %s" with the reason, or EReadError
// "Stream read error" for a ".ics" too short or unreadable.

#include <QString>

#include <exception>
#include <memory>

class QIODevice;
class RegularFile;

enum class FileKind { Collection, EngineFile, Special, Unopenable };

struct ClassifiedFile {
    FileKind kind = FileKind::Unopenable;
    // The open file (Collection and EngineFile), which may be shared with
    // other threads: it is read with positioned reads only.
    std::shared_ptr<const RegularFile> file;
    // The collection, open for reading at its start (Collection only): a
    // device over `file`.
    std::unique_ptr<QIODevice> collection;
    // Why the file cannot be read (Special and Unopenable only).
    std::exception_ptr failure;
    // Why it cannot be opened, in the system's words ("No such file or
    // directory", "is a folder"); empty for a file that opened.
    QString openError;

    ClassifiedFile();
    ClassifiedFile(ClassifiedFile &&) noexcept;
    ClassifiedFile &operator=(ClassifiedFile &&) noexcept;
    ~ClassifiedFile();

    bool readable() const { return kind == FileKind::Collection || kind == FileKind::EngineFile; }
    // Throws `failure`; does nothing for a file that can be read.
    void throwFailure() const;
};

// Classifies `path` (kept as platform/FileNames.h describes).
ClassifiedFile ClassifyFile(const QString &path);

// Whether `path` is a collection by the classification above.
bool IsCollectionFile(const QString &path);

// Whether `path` has the collection's extension: such a file that cannot be
// read is reported as a collection that cannot be opened, where any other
// file simply has no icons.
bool HasCollectionName(const QString &path);
