#pragma once
// The one way the program and its tool write a file (collections, icons,
// bitmaps, PNG pictures, the settings file): either the complete new content
// is there or the earlier file is, byte for byte. Every write and the final
// flush are checked, so a full disk is an error and never a success.
//
// In the ordinary case the new content goes to a temporary file beside the
// target, which replaces the target by rename only when every byte has been
// written and has reached the disk. When replacing would change what the file
// is (it has several names, belongs to another user, or its folder may not be
// written), the new content is first written and checked elsewhere and then
// copied into the existing file, whose earlier bytes come back if that fails.
// A symbolic link is written through: its target gets the new content and the
// link stays.
//
// File names are kept as FileNames.h describes, so names that are not UTF-8
// are written under exactly their bytes.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QIODevice;

// Many files saved one after another, made durable together at the end: each
// save through a batch is complete and in place when it returns, but is not
// waited for on the disk; Finish() then waits once for all of them. A batch
// dropped without Finish() does nothing more (its files stay as written).
// Several threads may save through one batch at once; Finish() comes after
// their saves.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch &) = delete;
    SaveBatch &operator=(const SaveBatch &) = delete;

    // Waits until every file saved through the batch, and its name in its
    // folder, is on the disk. Throws EWriteError "Stream write error" when
    // the system reports that something could not be written. The batch is
    // empty afterwards and may be used again.
    void Finish();

private:
    friend class SaveBatchAccess;
    // Each folder once, with the file system it is on, and each file by its
    // folder and its name there: many files in one folder keep its path once.
    struct Folder {
        QByteArray path;
        std::uint64_t device = 0;
    };
    struct File {
        std::size_t folder = 0;
        QByteArray name;
    };
    std::mutex m_mutex; // over everything below
    std::vector<Folder> m_folders;
    QHash<QByteArray, std::size_t> m_folderIndex;
    std::vector<File> m_files;
    std::size_t m_promised = 0; // files prepared for and not added yet
};

// Calls `write` with a device for the new content, then puts the file in
// place. Throws EFCreateError "Cannot create file %s" when the file cannot be
// created (a missing folder, a folder that may not be written into for a new
// file, an existing file that may not be written, or one that is not a
// regular file: a folder, a pipe, a device) and EWriteError "Stream write
// error" when the content cannot be written; exceptions of `write` travel on,
// and in every failing case the earlier file stays. (One failure comes after
// the new file is in place: when its folder cannot be synced, the save is
// reported as EWriteError because it may not survive a crash.)
//
// The device buffers in blocks, so many small writes cost few system calls;
// it may be positioned with seek() for writers that fill in a header last. A
// write that fails fails the save even when `write` ignores its result.
//
// With a `batch`, the save does not wait for the disk; SaveBatch::Finish()
// does that for all files at once. A file written in place is always waited
// for, since its earlier bytes can only be put back while the save runs.
void SaveFileAtomically(const QString &fileName, const std::function<void(QIODevice &device)> &write,
                        SaveBatch *batch = nullptr);

// A writer of a save's content that may decline to give any: it returns
// false, and the earlier file stays as it was (none is made where there was
// none).
using SaveWriter = std::function<bool(QIODevice &device)>;

// SaveFileAtomically with a writer that may decline, as a command that finds
// nothing to save does. Returns whether the file was saved; throws as
// SaveFileAtomically does.
bool SaveFileAtomicallyUnlessDeclined(const QString &fileName, const SaveWriter &write, SaveBatch *batch = nullptr);

// `bytes` as the whole content of `fileName`, as SaveFileAtomically writes it.
void SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, SaveBatch *batch = nullptr);

// What a save without a batch has made sure of on the disk when it returns.
enum class Durability {
    // The new content and its name: after a crash of the system, the file
    // is the new one.
    ContentAndName,
    // The new content, before it takes the name, but not the name itself: a
    // crash may bring back the earlier file (or none, where there was none),
    // never an empty or partial one under the name. For files that can
    // always be made again, such as pictures in a thumbnail cache: the save
    // does not wait for the folder.
    Content,
};

// SaveBytesAtomically, made durable only as far as `durability` says.
void SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, Durability durability);
