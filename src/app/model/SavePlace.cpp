#include "app/model/SavePlace.h"

#include <QFileInfo>

namespace {

// A name part without the characters that would make it a path or hide it.
QString SafeNamePart(QString part)
{
    for (QChar &c : part)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    return part;
}

} // namespace

QString SaveFolder(const QString &lastSaved, const QString &pictures, const QString &home,
                   const std::function<bool(const QString &folder)> &mayWrite)
{
    for (const QString &folder : {lastSaved, pictures, home})
        if (!folder.isEmpty() && mayWrite(folder))
            return folder;
    return home;
}

QString IconSaveName(const QString &sourcePath, int index)
{
    const QString base = SafeNamePart(QFileInfo(sourcePath).completeBaseName());
    if (sourcePath.isEmpty() || base.isEmpty() || index < 0)
        return QStringLiteral("icon");
    return base + QLatin1Char('-') + QString::number(index + 1);
}

QString CollectionSaveName(const QString &collectionName)
{
    const QString base = SafeNamePart(QFileInfo(collectionName).completeBaseName());
    return base.isEmpty() ? QStringLiteral("icons") : base;
}
