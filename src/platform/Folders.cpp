/*
 * Lists a folder through the POSIX directory calls, passing names on as raw bytes and reporting
 * failure in the result instead of throwing.
 */
#include "platform/Folders.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

FolderContents ReadFolder(const QString &folder, bool tellFolders)
{
    FolderContents contents;
    const QByteArray encoded = EncodeFileName(folder);
    // An empty name means the current folder. The unique_ptr closes the listing on every return,
    // and skips closedir when opening failed.
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(encoded.isEmpty() ? "." : encoded.constData()),
                                                        ::closedir);
    if (!listing) {
        contents.error = errno;
        return contents;
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent *entry = ::readdir(listing.get());
        if (!entry) {
            contents.error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        FolderEntry found{QByteArray(entry->d_name), false};
        if (tellFolders) {
            found.folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat status {};
                // Looked up relative to the open folder; when stat fails, as for a dangling link,
                // the entry counts as no folder.
                found.folder = ::fstatat(::dirfd(listing.get()), entry->d_name, &status, 0) == 0
                               && S_ISDIR(status.st_mode);
            }
        }
        contents.entries.push_back(std::move(found));
    }
    return contents;
}
