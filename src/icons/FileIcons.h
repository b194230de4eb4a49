#pragma once
// The icons of one file as the program extracts them: a collection file
// (lower-cased extension ".ics" and the collection trailer) gives the icons of
// its records; every other file gives what the extraction engine finds in it,
// asked for its count and then icon by icon until the count is used up; an
// icon that does not draw is passed over. Anything but a regular file (a
// FIFO, a device, a socket, a folder) gives nothing and is never opened. The
// main window's extraction and the command-line tool both take icons this way.

#include "icons/FileKind.h"
#include "icons/IconGraphic.h"

#include <QString>

#include <exception>
#include <functional>

class IconExtractor;
class RecordPool;

// Hands each icon of `path` to `take`, in the program's order, skipping empty
// ones. Throws EFOpenError "Cannot open file %s" for a collection file that
// cannot be opened and EReadError "Stream read error" for one shorter than
// its trailer; a file the engine does not read, and anything that is not a
// regular file, simply gives no icons.
void ForEachIconOfFile(IconExtractor &extractor, const QString &path,
                       const std::function<void(const IconGraphic &icon)> &take);

// Where an icon of a file lies: its index among the file's icons as the
// engine counts them (-1 for an icon read from a collection), or the index of
// its record among the `records` of a collection (-1 otherwise).
struct IconPlace {
    int index = -1;
    int record = -1;
    int records = 0;
};

// The same walk, with where each icon came from. `passedOver`, when given,
// hears of each icon of the file that the engine cannot draw: its index,
// what is wrong and the engine's words. `unreadable`, when given, hears why
// a file that gives no icons because it cannot be opened (missing, no
// permission) was not read: the error "Cannot open file %s" with the
// system's reason. A collection's records are loaded through `pool` when one
// is given (see RecordPool.h).
void ForEachIconOfFileAt(
    IconExtractor &extractor, const QString &path,
    const std::function<void(const IconGraphic &icon, const IconPlace &place)> &take,
    const std::function<void(int index, Fault fault, const QString &reason)> &passedOver = {},
    const std::function<void(std::exception_ptr why)> &unreadable = {}, RecordPool *pool = nullptr);

// The icons of the collection `fileName` as opening it in a panel gives
// them, and what the file turned out to be: no icons for anything but a
// collection. Throws ClassifyFile's failure (EFOpenError "Cannot open file
// %s", EReadError "Stream read error") for a file that cannot be read.
// Records are loaded through `pool` when one is given.
FileKind ForEachIconOfCollectionFile(const QString &fileName,
                                     const std::function<void(const IconGraphic &icon, const IconPlace &place)> &take,
                                     RecordPool *pool = nullptr);

// The 32 x 32 drawing of `icon` over white, as bitmaps and the clipboard
// receive it: transparent pixels stay white; opaque.
Picture DrawingOverWhite(const IconGraphic &icon);
