#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"

#include <QImage>
#include <QSaveFile>

#include <unistd.h>

SaveBatch::SaveBatch() = default;
SaveBatch::~SaveBatch() = default;

void SaveBatch::Finish()
{
    m_folders.clear();
    m_folderIndex.clear();
    m_files.clear();
}

void SaveFileAtomically(const QString &fileName, const std::function<void(QIODevice &device)> &write, SaveBatch *)
{
    QSaveFile file(fileName);
    // Unbuffered, so that every write reports what it really wrote: through
    // the buffer a short write at the final flush (a full disk, a file size
    // limit) goes unnoticed and the commit would replace the earlier file
    // with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(fileName);
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // Some file systems report a failed write only when the data reaches the disk.
    if (::fsync(file.handle()) != 0) {
        file.cancelWriting();
        throw EWriteError();
    }
    if (!file.commit())
        throw EWriteError();
}

void SaveBytesAtomically(const QString &fileName, const QByteArray &bytes, SaveBatch *batch)
{
    SaveFileAtomically(fileName, [&](QIODevice &device) {
        if (device.write(bytes) != bytes.size())
            throw EWriteError();
    }, batch);
}

void SaveImageAtomically(const QString &fileName, const QImage &image, const char *format, SaveBatch *batch)
{
    SaveFileAtomically(fileName, [&](QIODevice &device) {
        if (!image.save(&device, format))
            throw EWriteError();
    }, batch);
}
