#pragma once
// Collection files (.ics): icon records of IconRecordSize (766) bytes one
// after another, closed by the 13-byte CollectionTrailer. There is no count
// and no version: records are read until fewer than 766 bytes are left, so a
// collection of no icons is the trailer alone.
//
// The main window, the extraction command and the command-line tool all read
// and write collections through these functions:
//
//   reading   ClassifiedFile file = ClassifyFile(path);     // FileKind.h
//             file.throwFailure();                          // EFOpenError, EReadError
//             if (file.kind == FileKind::Collection)
//                 ForEachCollectionIcon(*file.collection, [&](const IconGraphic &icon) { ... });
//   writing   SaveCollectionFile(path, icons);  // atomic; EFCreateError, EWriteError
//
// Errors are the class library's exceptions (platform/Exceptions.h), which
// commands let travel to the application's exception hook.

#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

class QFile;
class QIODevice;
class RecordPool;

// "Icons", ".ics" left-justified in a field of 8, no terminating zero.
inline constexpr std::string_view CollectionTrailer{"Icons.ics    ", 13};
inline constexpr std::string_view CollectionExtension{".ics"};

// The extension of a file name with its dot, lower-cased ("ICONS.ICS" gives
// ".ics"; a name without one gives ""). Collections are recognised by it.
QString LowerCaseExtension(const QString &fileName);

// Whether the last 13 bytes of `file` begin with "Icons" immediately followed
// by `ext` (the lower-cased extension of the file's name), compared
// case-sensitively and only up to a zero byte; what follows (the four blanks)
// is not examined. Throws EReadError "Stream read error" when the file is
// shorter than 13 bytes (Fault::FileTooShort) or cannot be read.
bool HasCollectionTrailer(QIODevice &file, const QString &ext);

// Reads the records of `file` from its start: calls `record` with each run of
// 766 bytes until fewer than 766 are left (the trailer). Returns how many
// records it read. Throws EReadError when the device reports a read failure.
int ReadCollectionRecords(QIODevice &file, const std::function<void(const QByteArray &record)> &record);
// The same walk over the records from index `first` up to `end` only, each
// with its index (an empty walk when `first` lies past the end).
int ReadCollectionRecords(QIODevice &file, int first, int end,
                          const std::function<void(int index, const QByteArray &record)> &record);

// The same walk, handing out each record as an icon graphic. A record that
// does not load (a type other than 0 or 1) or that holds an empty icon is
// skipped, and reading goes on with the next. Returns how many icons it gave.
int ForEachCollectionIcon(QIODevice &file, const std::function<void(const IconGraphic &icon)> &icon);
// The same, with the index (from 0) of each icon's record in the file.
// Records are loaded through `pool` when one is given, so that identical
// records share one graphic.
int ForEachCollectionIconAt(QIODevice &file, const std::function<void(const IconGraphic &icon, int record)> &icon,
                            RecordPool *pool = nullptr);

// How many records the record walk reads from `file`: every whole 766 bytes
// of it, the last of them possibly taking in the trailer's bytes.
int CollectionRecordCount(const QIODevice &file);

// The 766 bytes a collection holds for `icon`: its stored record, or, when
// that is not 766 bytes (a whole icon file loaded), the record of its
// picture. Empty for an icon whose record cannot be made (an empty graphic).
QByteArray CollectionRecordOf(const IconGraphic &icon);

// Writes the record of each of `icons`, as CollectionRecordOf makes it (an
// icon without one is left out), and the trailer. Returns how many records
// it wrote. Throws EWriteError "Stream write error" when the device does not
// take a write.
int WriteCollection(QIODevice &device, std::span<const IconGraphic> icons);

// Writes a collection file, replacing `fileName` atomically: until the new
// file is complete the earlier one stays as it was, and a failed save leaves
// it intact. Throws EFCreateError "Cannot create file %s" when the file cannot
// be created, EWriteError "Stream write error" when writing fails.
int SaveCollectionFile(const QString &fileName, std::span<const IconGraphic> icons);
