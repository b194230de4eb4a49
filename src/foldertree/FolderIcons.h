#pragma once
// Icons of volumes and folders for the directory tree and the drive box.

#include <QIcon>
#include <QString>

// `icon` as a picture `side` points square for every scale a screen may
// have: from its own picture of that many pixels, else made smaller from a
// larger one, so that no scale shows a small picture blown up.
QIcon SharpAtEveryScale(const QIcon &icon, int side);
// The icon of a volume of `kind` (VolumeKind), sharp at every scale.
QIcon DriveIcon(int kind);
// A drive drawn as lines at 16 points, with a picture for every scale; a
// remote one on a cable.
QIcon DrawnDriveIcon(bool remote = false);
// The icon of the folder at `path`, closed and open.
QIcon ClosedFolderIconOf(const QString &path);
QIcon OpenFolderIconOf(const QString &path);
