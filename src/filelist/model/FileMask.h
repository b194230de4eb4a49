#pragma once
// The file list's wildcard masks: a text of patterns separated by ";" such as
// "*.ic?;*.exe;*.dll", which may carry a folder in front of its last pattern
// ("/mnt/win/Windows/*.exe").
//
// Matching follows the old 8.3 rules users of Windows file boxes know, not
// shell globbing: a "*" before the pattern's "." jumps to the name's first
// ".", so "*.*" wants a dot, "*.exe" does not take "a.b.exe", and a trailing
// "?" may stand for nothing ("*.ic?" takes "x.ic").

#include <QString>
#include <QStringList>

// Longest piece of a mask text taken at once: what follows a ";" is cut to
// this many characters, as is a text without one.
inline constexpr qsizetype kMaskPieceLength = 255;

struct SplitMask {
    // The patterns in order, lower-cased (ASCII letters only), untrimmed; an
    // empty piece (a leading or doubled ";") stays as an empty pattern.
    QStringList patterns;
    // The folder part of the last piece, up to and including its last "/";
    // empty when the last piece has none. Folder parts of earlier pieces are
    // dropped.
    QString directory;
};

SplitMask SplitFileMask(const QString &text);

// Whether `name`, already lower-cased, matches one of `patterns`. Empty
// patterns are skipped.
bool MatchesFileMask(const QString &name, const QStringList &patterns);
