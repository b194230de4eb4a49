#include "platform/qt/Dialogs.h"

#include "platform/Paths.h"

#include <QStringList>

#include <algorithm>

QString WithDefaultExt(const QString &fileName, const QString &defaultExt)
{
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || ExtractFileName(fileName).isEmpty() || !ExtractFileExt(fileName).isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + ext;
}

namespace {

// The patterns of file type `index` of "Description|patterns|...", or none.
QStringList typePatterns(const QString &filter, int index)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype at = qsizetype(index) * 2 + 1;
    if (index < 0 || at >= parts.size())
        return {};
    QStringList patterns;
    for (const QString &pattern : parts[at].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << pattern.trimmed();
    return patterns;
}

// "*.bmp" gives "bmp"; a pattern that takes any extension gives none.
QString patternExtension(const QString &pattern)
{
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    const QString ext = pattern.mid(2);
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

} // namespace

QString FilterExtension(const QString &filter, int index)
{
    const QStringList patterns = typePatterns(filter, index);
    return patterns.isEmpty() ? QString() : patternExtension(patterns.first());
}

QString FileNameForType(const QString &fileName, const QString &filter, int index)
{
    const QString typeExt = FilterExtension(filter, index);
    const QString nameExt = ExtractFileExt(fileName);
    if (typeExt.isEmpty() || nameExt.isEmpty())
        return fileName;
    for (const QString &pattern : typePatterns(filter, index))
        if (patternExtension(pattern).compare(nameExt.mid(1), Qt::CaseInsensitive) == 0)
            return fileName;
    return ChangeFileExt(fileName, QLatin1Char('.') + typeExt);
}

bool TOpenDialog::Execute(QWidget *owner)
{
    const QString defaultExt = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt;
    FileDialogRequest request;
    request.kind = m_kind;
    request.title = Title;
    request.filter = Filter;
    request.filterIndex = std::max(0, FilterIndex - 1);
    const QString typeExt = FilterExtension(Filter, request.filterIndex);
    request.defaultExt = typeExt.isEmpty() ? defaultExt : typeExt;
    request.fileName = FileNameForType(FileName, Filter, request.filterIndex);
    request.initialDir = InitialDir;
    request.options = Options;
    if (!Services::fileDialog().run(owner, request) || request.fileName.isEmpty())
        return false;
    FilterIndex = request.filterIndex + 1;
    // Applied here as well as in the dialog, so that every way of answering
    // (a desktop's own dialog, a test's double) gives the same name.
    const QString chosenExt = FilterExtension(Filter, request.filterIndex);
    FileName = WithDefaultExt(request.fileName, chosenExt.isEmpty() ? defaultExt : chosenExt);
    return true;
}

bool TColorDialog::Execute(QWidget *owner)
{
    TColor chosen = Color;
    if (!Services::colorDialog().run(owner, chosen))
        return false;
    Color = chosen;
    return true;
}
