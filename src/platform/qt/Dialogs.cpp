/*
 * Settles file names and extensions around the open, save and colour dialogs. Each exec() works on
 * a copy of its fields, passes it to the installed service and writes the answer back only once
 * confirmed. The file dialog takes an extension from the name filter twice: from the offered
 * filter for the proposed name, and from the chosen one for the result.
 */
#include "platform/qt/Dialogs.h"

#include "platform/Paths.h"

#include <algorithm>

QString WithDefaultSuffix(const QString &fileName, const QString &suffix)
{
    QString ext = suffix;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || ExtractFileName(fileName).isEmpty() || !ExtractFileExt(fileName).isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + ext;
}

QStringList NameFilterPatterns(const QString &nameFilter)
{
    QString patterns = nameFilter;
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    // A search from -1 would begin at the last character, so a filter without a closing bracket
    // skips it and is taken whole.
    const qsizetype open = close < 0 ? -1 : nameFilter.lastIndexOf(QLatin1Char('('), close);
    if (open >= 0)
        patterns = nameFilter.mid(open + 1, close - open - 1);
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

namespace {

// "*.bmp" gives "bmp"; a pattern that takes any extension gives none.
QString patternExtension(const QString &pattern)
{
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    const QString ext = pattern.mid(2);
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

QString filterAt(const QStringList &nameFilters, int index)
{
    return index >= 0 && index < nameFilters.size() ? nameFilters.at(index) : QString();
}

} // namespace

QString NameFilterSuffix(const QString &nameFilter)
{
    const QStringList patterns = NameFilterPatterns(nameFilter);
    return patterns.isEmpty() ? QString() : patternExtension(patterns.first());
}

QString FileNameForFilter(const QString &fileName, const QString &nameFilter)
{
    const QString typeExt = NameFilterSuffix(nameFilter);
    const QString nameExt = ExtractFileExt(fileName);
    if (typeExt.isEmpty() || nameExt.isEmpty())
        return fileName;
    // Under "Icon (*.ico *.bmp)", "a.BMP" matches the second pattern and stays, while "a.png"
    // matches none and becomes "a.ico", after the first.
    for (const QString &pattern : NameFilterPatterns(nameFilter))
        if (patternExtension(pattern).compare(nameExt.mid(1), Qt::CaseInsensitive) == 0)
            return fileName;
    return ChangeFileExt(fileName, QLatin1Char('.') + typeExt);
}

bool FileDialog::exec(QWidget *owner)
{
    const QString suffix = defaultSuffix.startsWith(QLatin1Char('.')) ? defaultSuffix.mid(1) : defaultSuffix;
    FileDialogRequest request;
    request.kind = m_kind;
    request.title = title;
    request.nameFilters = nameFilters;
    // A negative index means the first filter; one past the end yields an empty filter, which
    // leaves the name alone and falls back to defaultSuffix.
    request.filterIndex = std::max(0, filterIndex);
    const QString offered = filterAt(nameFilters, request.filterIndex);
    const QString typeExt = NameFilterSuffix(offered);
    request.defaultSuffix = typeExt.isEmpty() ? suffix : typeExt;
    request.fileName = FileNameForFilter(fileName, offered);
    request.directory = directory;
    request.options = options;
    if (!Services::fileDialog().run(owner, request) || request.fileName.isEmpty())
        return false;
    // Folders leave before the suffix step, which would turn a folder "pictures" into
    // "pictures.bmp".
    if (m_kind == Folder) {
        fileName = request.fileName;
        return true;
    }
    filterIndex = request.filterIndex;
    // Applied here as well as in the dialog, so that every way of answering
    // (a desktop's own dialog, a test's double) gives the same name.
    const QString chosenExt = NameFilterSuffix(filterAt(nameFilters, request.filterIndex));
    // With "Bitmap (*.bmp)" chosen, "a" becomes "a.bmp", but a typed "a.png" keeps its extension.
    fileName = WithDefaultSuffix(request.fileName, chosenExt.isEmpty() ? suffix : chosenExt);
    return true;
}

bool ColorDialog::exec(QWidget *owner)
{
    QColor chosen = color;
    if (!Services::colorDialog().run(owner, chosen))
        return false;
    color = chosen;
    return true;
}
