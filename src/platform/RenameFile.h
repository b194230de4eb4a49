#pragma once
// Renaming a file in place, as the file list does when a caption is edited.

#include <QString>

// Renames `from` to `to` unless something already exists at `to`: never
// replaces a file, unlike rename(2). Both paths are kept as DecodeFileName
// gives them, so names that are not UTF-8 are renamed by their bytes. Returns false, with both paths as they
// were, when `to` exists, `from` is missing, or the system refuses.
bool RenameFileNoReplace(const QString &from, const QString &to);

// Whether `name` can stand for an entry of a folder: not empty, not "." or
// "..", and holding neither "/" nor a zero character (which would silently cut
// the name short).
bool IsPlainFileName(const QString &name);
