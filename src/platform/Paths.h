#pragma once
// Path helpers with the program's rules: "/" separates, a volume root keeps its
// trailing separator, every other folder is written without one.

#include <QByteArray>
#include <QString>

// `path` with "/" appended unless it is empty or already ends in "/".
QString AddBackslash(const QString &path);
// `path` without a trailing "/", except for the root "/" itself.
QString RemoveBackslash(const QString &path);
// The extension of the file name part, from its last "." (dot included); empty
// when the name has none.
QString ExtractFileExt(const QString &path);
// The part after the last "/".
QString ExtractFileName(const QString &path);
// The folder part, before the last "/": "/" for a name in the root, "." for a
// name with no folder. For a path with a trailing "/", the path without it.
// The bytes of a name from the disk get the same rule.
QString ExtractFileDir(const QString &path);
QByteArray ExtractFileDir(const QByteArray &path);
// `name` inside `folder` by string work alone, so that names keep their bytes
// (platform/FileNames.h): one "/" between them, `name` alone for no folder.
QString JoinPath(const QString &folder, const QString &name);
// `path` with its extension replaced by `ext` (appended when it has none).
QString ChangeFileExt(const QString &path, const QString &ext);
// `path` made absolute against the current folder and cleaned, so "x/.." resolves.
QString ExpandFileName(const QString &path);
// A regular file (or a link to one) exists at `path`.
bool FileExists(const QString &path);
// A folder (or a link to one) exists at `path`, which may hold a name that is
// not UTF-8 (platform/FileNames.h).
bool DirectoryExists(const QString &path);
// The entry of `folder` whose name equals `name` but for the case of A-Z,
// joined to `folder`; empty when there is none or the folder cannot be read.
// Names are compared by their bytes, without decoding a whole listing, so a
// large folder costs one pass. For disks of systems that ignore that case.
QString FindNameIgnoringAsciiCase(const QString &folder, const QString &name);
// ASCII-only case mapping: the program compares and shows names by bytes, so
// letters beyond A-Z are left as they are.
QString AsciiLower(const QString &text);
QString AsciiUpper(const QString &text);
