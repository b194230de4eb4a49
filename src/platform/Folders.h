#pragma once
// Reading what a folder holds. Names are kept as their bytes on the disk
// (FileNames.h), so that one that is not UTF-8 still leads back to its
// entry, and nothing inside the folder is opened.

#include <QByteArray>
#include <QString>

#include <vector>

struct FolderEntry {
    QByteArray name;
    // A folder or a link to one; told only when asked for.
    bool folder = false;
};

struct FolderContents {
    std::vector<FolderEntry> entries; // "." and ".." left out, in the file system's order
    // The errno of a folder that could not be opened, or of a read that
    // failed on the way (the entries read before it are kept); 0 when the
    // whole folder was read.
    int error = 0;
};

// The entries of `folder`. With `tellFolders`, says which are folders: a
// link, or an entry the file system does not type, is looked at with stat,
// which follows links and never opens what it looks at.
FolderContents ReadFolder(const QString &folder, bool tellFolders = false);
