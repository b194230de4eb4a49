#pragma once
// The icons and type names the desktop gives files, folders and volumes, as the
// browser shows them:
//  - a volume root: a drive icon (a network icon for a remote volume);
//  - a folder: the folder icon;
//  - a file the extraction engine reads (executables, libraries, icon files,
//    icon libraries) and a collection file: the file's own first icon, as
//    users know it from the program's home system;
//  - any other file: the desktop theme's icon for its type, or a generic one;
//  - anything that is not a regular file or a folder (a FIFO, a device, a
//    socket): the generic icon. Only regular files are ever opened, and only
//    through RegularFile, since opening a FIFO named like an icon file would
//    stop the program for good.
//
// Paths are kept as FileNames.h describes, so a name that is not UTF-8 is
// looked at by its bytes on disk.
//
// A file's own icon, and the type of a file whose name does not tell it, are
// worked out on worker threads (FileIconReader), never on the interface
// thread: a crafted file can cost the engine seconds. Until the answer comes,
// the file shows the icon of the type its name gives (or the generic one);
// the service then tells SystemIcons::events(), and asking again gives the
// file's own icon. A file whose icon does not come within its budgets keeps
// the icon it had. Asking is meant for drawing: a list asks for the icons of
// the rows it paints, never while it lists a folder, so a folder of thousands
// of programs lists without parsing any of them. Folders, volumes and
// anything else answer at once.
//
// Answers are kept, keyed by path, modification time and size, so a file
// that changes on disk is read again.
//
// The program reaches the service through SystemIcons::service(); a test may
// install a double with SystemIcons::setService().

#include "fileicons/FileIconReader.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

enum class SystemIconSize {
    Small, // 16 x 16
    Large, // 32 x 32
};

class ISystemIconService {
public:
    virtual ~ISystemIconService() = default;
    // The icon of `path` at `size` as far as it is known now; never null for
    // a path that exists. When more is to come, SystemIcons::events() says
    // so once it is there.
    virtual QIcon Icon(const QString &path, SystemIconSize size) = 0;
    // The desktop's description of the file's type ("Windows executable"),
    // worked out from the name alone (nothing is opened), or,
    // when it has none, the name's extension lower-cased followed by " File"
    // (".dat File"); empty when the name has no extension or ends in ".".
    virtual QString TypeName(const QString &path) = 0;
    // Nothing shows the files directly inside `folder` any more (the list
    // moved on): those still waiting to be worked out are not. Asking again
    // later starts over.
    virtual void CancelFolder(const QString &folder) { Q_UNUSED(folder); }
};

// Tells the lists that asking again for some icons gives more than before.
class SystemIconEvents : public QObject {
    Q_OBJECT
signals:
    void iconsChanged(const QStringList &paths);
};

class SystemIcons {
public:
    static ISystemIconService &service();
    // Installs a service the caller keeps alive; nullptr puts the desktop's back.
    static void setService(ISystemIconService *service);
    // Where every service tells of icons that came; on the interface thread.
    static SystemIconEvents &events();

    // Pixel size of a SystemIconSize.
    static int pixels(SystemIconSize size) { return size == SystemIconSize::Small ? 16 : 32; }
};

// The fallback type text: the lower-cased extension of the name part of `path`
// followed by " File", or empty when there is no extension or the name ends
// in ".".
QString FallbackTypeName(const QString &path);

// The desktop's service: the extraction engine, the collection reader, the
// desktop's type database and icon theme.
class DesktopSystemIcons : public ISystemIconService {
public:
    explicit DesktopSystemIcons(FileIconReader::Limits limits = {});
    ~DesktopSystemIcons() override;
    DesktopSystemIcons(const DesktopSystemIcons &) = delete;
    DesktopSystemIcons &operator=(const DesktopSystemIcons &) = delete;

    QIcon Icon(const QString &path, SystemIconSize size) override;
    QString TypeName(const QString &path) override;
    void CancelFolder(const QString &folder) override;

    // Whether the icon of `path` is still being worked out.
    bool Waiting(const QString &path) const;

    // How many files had their own icon read so far: lets tests check that an
    // icon is read once however often it is drawn.
    int filesRead() const;

    // Icons kept at once. A list draws a screenful of rows at a time; this keeps
    // a long scroll's worth without growing with the folder.
    static constexpr int kCachedIcons = 4096;

private:
    struct Private;
    Private *d;
};
