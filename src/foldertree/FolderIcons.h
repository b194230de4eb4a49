#pragma once
// Icons of volumes and folders for the directory tree and the drive box.

#include <QIcon>
#include <QString>

// The icon of a volume of `kind` (VolumeKind) at `root`.
QIcon DriveIcon(const QString &root, int kind);
// The icon of the folder at `path`, closed and open.
QIcon ClosedFolderIconOf(const QString &path);
QIcon OpenFolderIconOf(const QString &path);
