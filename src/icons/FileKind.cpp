#include "icons/FileKind.h"

#include "icons/Collection.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"

#include <QFile>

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
    RegularFile opened(path);
    if (!opened.isOpen()) {
        // A name swapped for a FIFO since the stat is refused by the open.
        result.openError = opened.error();
        result.failure = std::make_exception_ptr(EFOpenError(path, result.openError));
        return result;
    }
    if (!HasCollectionName(path)) {
        result.kind = FileKind::EngineFile;
        return result;
    }
    auto file = std::make_unique<QFile>();
    if (!opened.moveInto(*file)) {
        result.openError = file->errorString();
        result.failure = std::make_exception_ptr(EFOpenError(path, result.openError));
        return result;
    }
    try {
        if (!HasCollectionTrailer(*file, LowerCaseExtension(path))) {
            result.kind = FileKind::EngineFile;
            return result;
        }
        if (!file->seek(0))
            throw EReadError(Fault::None, file->errorString());
    } catch (const Exception &) {
        result.failure = std::current_exception();
        return result;
    }
    result.kind = FileKind::Collection;
    result.collection = std::move(file);
    return result;
}

bool IsCollectionFile(const QString &path)
{
    return ClassifyFile(path).kind == FileKind::Collection;
}
