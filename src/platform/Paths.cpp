/*
 * Splits, joins and normalises path strings, and asks the disk a few questions about them. The
 * splitting helpers work on text alone and share one idea of where the file name starts, so a dot
 * in a folder name is not taken for an extension. The functions that query the disk follow
 * symbolic links when they test a path, and names are encoded to bytes before being compared with
 * folder entries.
 */
#include "platform/Paths.h"

#include "platform/FileNames.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString RemoveBackslash(const QString &path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        return path.left(path.size() - 1);
    return path;
}

// Without a "/", lastIndexOf gives -1, so the name starts at 0.
static qsizetype fileNameStart(const QString &path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

QString ExtractFileExt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the name belongs to a folder: in "/a.b/c" the dot is at 2 and the name starts
    // at 5. A missing dot (-1) is caught by the same test. A name such as ".rc" counts wholly as
    // extension.
    if (dot < fileNameStart(path))
        return QString();
    return path.mid(dot);
}

QString ExtractFileName(const QString &path)
{
    return path.mid(fileNameStart(path));
}

// One body serves QString and QByteArray, so both overloads split alike: "/a" gives "/", "a/b/"
// gives "a/b".
template <typename Path>
static Path folderPart(const Path &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return Path(".");
    return slash == 0 ? Path("/") : path.left(slash);
}

QString ExtractFileDir(const QString &path)
{
    return folderPart(path);
}

QByteArray ExtractFileDir(const QByteArray &path)
{
    return folderPart(path);
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < fileNameStart(path))
        return path + ext;
    return path.left(dot) + ext;
}

QString ExpandFileName(const QString &path)
{
    // The working folder is asked for only when needed: a run over many
    // files names them by absolute paths.
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QString result = QDir::cleanPath(absolute ? path : QDir::current().absoluteFilePath(path));
    // cleanPath keeps ".." that climbs above "/"; the parent of the root is
    // the root itself.
    while (result == QLatin1String("/..") || result.startsWith(QLatin1String("/../")))
        result.remove(0, 3);
    // The loop above turns "/../../a" into "/a", but a bare "/.." into an empty string, which has
    // to become the root again.
    return result.isEmpty() ? QStringLiteral("/") : result;
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString &path)
{
    struct stat status {};
    return ::stat(EncodeFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

static char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QString FindNameIgnoringAsciiCase(const QString &folder, const QString &name)
{
    const QByteArray wanted = EncodeFileName(name);
    const auto matches = [&wanted](const QByteArray &entryName) {
        // Folding changes no lengths, so names of different size are rejected before any byte is
        // compared.
        if (entryName.size() != wanted.size())
            return false;
        for (qsizetype i = 0; i < wanted.size(); ++i)
            if (lowerAscii(entryName[i]) != lowerAscii(wanted[i]))
                return false;
        return true;
    };
    // The first match in listing order wins when several entries differ only in case.
    for (const FolderEntry &entry : ReadFolder(folder).entries)
        if (matches(entry.name))
            return JoinPath(folder, DecodeFileName(entry.name));
    return {};
}

// From and To are the first letters of two alphabets of 26: with 'A' and 'a', "C" is 67 - 65 + 97
// = 99, "c".
template <char From, char To>
static QString mapAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= From && u <= From + 25)
            c = QChar(char16_t(u - From + To));
    }
    return result;
}

QString AsciiLower(const QString &text) { return mapAscii<'A', 'a'>(text); }
QString AsciiUpper(const QString &text) { return mapAscii<'a', 'A'>(text); }
