#pragma once
// Opening a file that the user pointed at, for reading its icons or records.
// Only regular files are ever read: a FIFO or a device named like an icon
// file would block the program for good on open or on read. The file is
// opened without blocking, and the opened descriptor (not the name, which
// another program may swap meanwhile) is checked.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>

class QFile;

class RegularFile {
public:
    // Opens `path` (kept as FileNames.h describes) for reading. On failure
    // isOpen() is false and error() says why: "No such file or directory",
    // "Permission denied", "not a regular file", ...
    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const QString &error() const { return m_error; }
    // The size and modification time of the opened file when it was opened.
    std::uint64_t size() const { return m_size; }
    std::int64_t modifiedNs() const { return m_modifiedNs; }

    // Reads `size` bytes at `offset` into `into`, going on after short reads.
    // Returns how many bytes were read: fewer when the file ends sooner (it
    // may have shrunk since it was opened), -1 on a read error.
    std::int64_t readAt(std::uint64_t offset, void *into, std::uint64_t size) const;

    // Hands the descriptor to `file` (which then closes it) for code that
    // reads through a QIODevice. The RegularFile is closed afterwards.
    bool moveInto(QFile &file);

private:
    int m_fd = -1;
    QString m_error;
    std::uint64_t m_size = 0;
    std::int64_t m_modifiedNs = 0;
};

// An open RegularFile read through a QIODevice, for code that reads that
// way (collections): the descriptor is shared, never opened again, and the
// device keeps the file open while it lives. Reads are positioned, so that
// devices of one file on several threads never move each other's place.
class RegularFileDevice final : public QIODevice {
public:
    explicit RegularFileDevice(std::shared_ptr<const RegularFile> file);
    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(m_file->size()); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<const RegularFile> m_file;
    qint64 m_at = 0; // where the next read starts
};

// What stat says of a path without opening it, for lists and caches.
struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
};
FileStatus StatFile(const QString &path);

// Why something that is not a regular file is not read: "is a folder" or
// "not a regular file", in the user's language.
QString NotRegularFileReason(bool directory);
