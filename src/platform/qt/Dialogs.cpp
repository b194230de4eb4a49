#include "platform/qt/Dialogs.h"

#include "platform/Paths.h"

QString WithDefaultExt(const QString &fileName, const QString &defaultExt)
{
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || ExtractFileName(fileName).isEmpty() || !ExtractFileExt(fileName).isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + ext;
}

bool TOpenDialog::Execute(QWidget *owner)
{
    FileDialogRequest request;
    request.kind = m_kind;
    request.title = Title;
    request.filter = Filter;
    request.defaultExt = DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt;
    request.fileName = FileName;
    request.initialDir = InitialDir;
    request.options = Options;
    if (!Services::fileDialog().run(owner, request) || request.fileName.isEmpty())
        return false;
    // Applied here as well as in the dialog, so that every way of answering
    // (a desktop's own dialog, a test's double) gives the same name.
    FileName = WithDefaultExt(request.fileName, DefaultExt);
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
