#include "app/PlainWords.h"

#include "icons/Collection.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PlainWords", text);
}

// A file as the user knows it: its name, without the folder.
QString nameOf(const QString &path)
{
    return DisplayFileName(ExtractFileName(path));
}

} // namespace

QString IconFaultWords(Fault fault)
{
    switch (fault) {
    case Fault::CutShort:
    case Fault::FileTooShort: return tr("its picture is cut short");
    case Fault::NotAnIcon: return tr("it is not an icon");
    case Fault::NoPicture: return tr("it holds no picture");
    case Fault::Unsupported: return tr("its picture is stored in a form that icons do not use");
    case Fault::TooLarge: return tr("it is larger than any icon");
    case Fault::None:
    case Fault::Damaged: break;
    }
    return tr("its picture is damaged");
}

QString RecordName(const QString &path, int record, int records)
{
    return tr("%1, icon %2 of %3").arg(nameOf(path)).arg(record + 1).arg(records);
}

Exception ReadingError(const Exception &error, const QString &path)
{
    const QString name = nameOf(path);
    if (dynamic_cast<const EFOpenError *>(&error))
        return error.Explained(error.Reason().isEmpty()
                                   ? tr("%1 cannot be opened.").arg(name)
                                   : tr("%1 cannot be opened: %2.").arg(name, error.Reason()));
    switch (error.Kind()) {
    case Fault::FileTooShort:
        return error.Explained(
            tr("%1 is not a whole collection: the file ends before the mark that closes every collection.")
                .arg(name));
    case Fault::None:
        return error.Explained(tr("%1 could not be read to its end.").arg(name));
    default:
        return error.Explained(tr("%1: %2.").arg(name, IconFaultWords(error.Kind())));
    }
}

Exception SavingError(const Exception &error, const QString &path)
{
    const QString name = nameOf(path);
    const QString unchanged = tr("Nothing on the disk was changed.");
    if (dynamic_cast<const EInvalidGraphic *>(&error))
        return error.Explained(tr("%1 was not saved: the icon has no picture to save. %2").arg(name, unchanged));
    return error.Explained(error.Reason().isEmpty()
                               ? tr("%1 was not saved. %2").arg(name, unchanged)
                               : tr("%1 was not saved: %2. %3").arg(name, error.Reason(), unchanged));
}

void SavingNamed(const QString &path, const std::function<void()> &save)
{
    try {
        save();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        throw SavingError(error, path);
    }
}

void RethrowRunError(const IconRun::Taken &end)
{
    try {
        std::rethrow_exception(end.error);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        if (end.errorFile.isEmpty())
            throw;
        throw ReadingError(error, end.errorFile);
    }
}

Exception UndrawableIconsError(int count, const UndrawableRecord &first)
{
    const QString which =
        tr("%1: %2.").arg(RecordName(first.file, first.record, first.records), IconFaultWords(first.why.fault));
    const QString text =
        count == 1 ? which : tr("%L1 icons cannot be drawn. The first of them is %2").arg(count).arg(which);
    return EInvalidGraphic::icon(first.why.fault).Explained(text, first.why.describe());
}

QString NotACollectionText(const QString &path)
{
    return tr("%1 is not a whole collection: it does not end with the mark that closes every collection.")
        .arg(nameOf(path));
}

QString NotACollectionDetails()
{
    return QStringLiteral("collection trailer: the last %1 bytes do not begin with \"Icons.ics\"")
        .arg(CollectionTrailer.size());
}
