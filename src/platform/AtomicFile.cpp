#include "platform/AtomicFile.h"

#include "platform/Exceptions.h"

#include <QSaveFile>

#include <unistd.h>

void SaveFileAtomically(const QString &fileName, const std::function<void(QIODevice &device)> &write)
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
