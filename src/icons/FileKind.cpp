/*
 * Settles what a path is in stages (a stat, the open, the extension, then the trailer) and returns
 * at the first one that decides. Failures are kept in the result as exceptions, so a caller can
 * ignore them or raise them through throwFailure.
 */
#include "icons/FileKind.h"

#include "icons/Collection.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"


// Defined here because the header only forward-declares QIODevice, and the unique_ptr member needs
// the complete type to destroy it.
ClassifiedFile::ClassifiedFile() = default;
ClassifiedFile::ClassifiedFile(ClassifiedFile &&) noexcept = default;
ClassifiedFile &ClassifiedFile::operator=(ClassifiedFile &&) noexcept = default;
ClassifiedFile::~ClassifiedFile() = default;

void ClassifiedFile::throwFailure() const
{
    if (failure)
        std::rethrow_exception(failure);
}

bool HasCollectionName(const QString &path)
{
    return LowerCaseExtension(path) == QLatin1String(CollectionExtension.data(), qsizetype(CollectionExtension.size()));
}

ClassifiedFile ClassifyFile(const QString &path)
{
    ClassifiedFile result;
    const FileStatus status = StatFile(path);
    if (status.exists && !status.regular) {
        result.kind = FileKind::Special;
        result.openError = NotRegularFileReason(status.directory);
        result.failure = std::make_exception_ptr(EFOpenError(path, result.openError));
        return result;
    }
    auto opened = std::make_shared<const RegularFile>(path);
    if (!opened->isOpen()) {
        // A name swapped for a FIFO since the stat is refused by the open.
        result.openError = opened->error();
        result.failure = std::make_exception_ptr(EFOpenError(path, result.openError));
        return result;
    }
    result.file = opened;
    if (!HasCollectionName(path)) {
        result.kind = FileKind::EngineFile;
        return result;
    }
    // The result holds its own share of the file, so moving this one into the device leaves both
    // valid.
    auto device = std::make_unique<RegularFileDevice>(std::move(opened));
    try {
        if (!HasCollectionTrailer(*device, LowerCaseExtension(path))) {
            result.kind = FileKind::EngineFile;
            return result;
        }
        // The trailer check can leave the device away from its start, where the records are read
        // from.
        if (!device->seek(0))
            throw EReadError(Fault::None, device->errorString());
    } catch (const Exception &) {
        // The kind is still the default Unopenable, which must not come with an open file.
        result.file.reset();
        result.failure = std::current_exception();
        return result;
    }
    result.kind = FileKind::Collection;
    result.collection = std::move(device);
    return result;
}

bool IsCollectionFile(const QString &path)
{
    return ClassifyFile(path).kind == FileKind::Collection;
}
