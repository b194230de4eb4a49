/*
 * Puts errors and icon faults into sentences for the user, with files named without their folders.
 * SavingNamed runs a save and RethrowReadingError takes up a stored exception; both let EAbort
 * through unchanged and give any other Exception a sentence from SavingError or ReadingError.
 * IconFaultWords supplies the clause about the picture that the reading and drawing messages
 * share. Nothing is kept between calls.
 */
#include "app/PlainWords.h"

#include "icons/Collection.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"

#include <QCoreApplication>

namespace {

// A file as the user knows it: its name, without the folder.
QString nameOf(const QString &path)
{
    return DisplayFileName(ExtractFileName(path));
}

} // namespace

// The result is a clause without capital or full stop, made to follow "name: ". Damaged, None and
// any value without a case of its own end in the general words at the bottom.
QString IconFaultWords(Fault fault)
{
    switch (fault) {
    case Fault::CutShort:
    case Fault::FileTooShort:
        return QCoreApplication::translate("PlainWords", "its picture is cut short");
    case Fault::NotAnIcon:
        return QCoreApplication::translate("PlainWords", "it is not an icon");
    case Fault::NoPicture:
        return QCoreApplication::translate("PlainWords", "it holds no picture");
    case Fault::Unsupported:
        return QCoreApplication::translate("PlainWords", "its picture is stored in a form that icons do not use");
    case Fault::TooLarge:
        return QCoreApplication::translate("PlainWords", "it is larger than any icon");
    case Fault::None:
    case Fault::Damaged:
        break;
    }
    return QCoreApplication::translate("PlainWords", "its picture is damaged");
}

// The index counts from 0 and the text from 1: index 4 with count 12 gives "icon 5 of 12". A count
// of 0 or less leaves out the "of" part.
QString IconName(const QString &path, int index, int count)
{
    // One pass over the placeholders: a "%2" in a file's name stays as it is.
    const QString number = QString::number(index + 1);
    if (count > 0)
        return QCoreApplication::translate("PlainWords", "%1, icon %2 of %3")
            .arg(nameOf(path), number, QString::number(count));
    return QCoreApplication::translate("PlainWords", "%1, icon %2").arg(nameOf(path), number);
}

Exception ReadingError(const Exception &error, const QString &path)
{
    const QString name = nameOf(path);
    // The type is looked at before Kind(), so a file that would not open is never described as a
    // damaged picture.
    if (dynamic_cast<const EFOpenError *>(&error)) {
        if (error.Reason().isEmpty())
            return error.Explained(QCoreApplication::translate("PlainWords", "%1 cannot be opened.").arg(name));
        return error.Explained(
            QCoreApplication::translate("PlainWords", "%1 cannot be opened: %2.").arg(name, error.Reason()));
    }
    // FileTooShort gets its own sentence here because it concerns the whole collection, where
    // IconFaultWords would speak of one picture cut short.
    switch (error.Kind()) {
    case Fault::FileTooShort:
        return error.Explained(QCoreApplication::translate(
                                   "PlainWords",
                                   "%1 is not a whole collection: the file ends before the mark that closes "
                                   "every collection.")
                                   .arg(name));
    case Fault::None:
        return error.Explained(
            QCoreApplication::translate("PlainWords", "%1 could not be read to its end.").arg(name));
    default:
        return error.Explained(
            QCoreApplication::translate("PlainWords", "%1: %2.").arg(name, IconFaultWords(error.Kind())));
    }
}

Exception SavingError(const Exception &error, const QString &path)
{
    const QString name = nameOf(path);
    // Every sentence below ends with this promise, so a save handed to SavingNamed must leave the
    // disk as it was whenever it throws.
    const QString unchanged = QCoreApplication::translate("PlainWords", "Nothing on the disk was changed.");
    if (dynamic_cast<const EInvalidGraphic *>(&error))
        return error.Explained(
            QCoreApplication::translate("PlainWords", "%1 was not saved: the icon has no picture to save. %2")
                .arg(name, unchanged));
    if (error.Reason().isEmpty())
        return error.Explained(QCoreApplication::translate("PlainWords", "%1 was not saved. %2").arg(name, unchanged));
    return error.Explained(QCoreApplication::translate("PlainWords", "%1 was not saved: %2. %3")
                               .arg(name, error.Reason(), unchanged));
}

// A failed save leaves here as a plain Exception, whatever its type was, so callers cannot catch
// it by a more special one. Exceptions not derived from Exception pass through without a sentence.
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
    RethrowReadingError(end.error, end.errorFile);
}

// Never returns normally. The pointer must hold an exception, since rethrowing a null one is
// undefined; RethrowRunError therefore needs a run that ended with an error.
void RethrowReadingError(std::exception_ptr error, const QString &path)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &caught) {
        // Without a file to name, the bare throw passes on the original object with its type
        // intact.
        if (path.isEmpty())
            throw;
        throw ReadingError(caught, path);
    }
}

QString UndrawableIconsText(int count, const UndrawableIcon &first)
{
    const QString which = QCoreApplication::translate("PlainWords", "%1: %2.")
                              .arg(IconName(first.file, first.index, first.count), IconFaultWords(first.fault));
    if (count == 1)
        return which;
    // The count is filled in first and the finished sentence last, so a "%1" in a file's name is
    // not taken for a placeholder. Three icons give "3 icons cannot be drawn. The first of them is
    // ...".
    return QCoreApplication::translate("PlainWords", "%L1 icons cannot be drawn. The first of them is %2")
        .arg(count)
        .arg(which);
}

Exception UndrawableIconsError(int count, const UndrawableIcon &first)
{
    // The details stay with the exception, while the user's sentence is added by Explained.
    return EInvalidGraphic::icon(first.fault, first.details).Explained(UndrawableIconsText(count, first));
}

QString NotACollectionText(const QString &path)
{
    return QCoreApplication::translate(
               "PlainWords",
               "%1 is not a whole collection: it does not end with the mark that closes every collection.")
        .arg(nameOf(path));
}

QString NotACollectionDetails()
{
    // Left untranslated, unlike NotACollectionText; the number follows the trailer's real size.
    return QStringLiteral("collection trailer: the last %1 bytes do not begin with \"Icons.ics\"")
        .arg(CollectionTrailer.size());
}
