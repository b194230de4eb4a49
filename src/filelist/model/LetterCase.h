#pragma once
// Letter case in the file list, in one place: how CharCase shows a caption,
// and how names that differ only in letter case are ordered.

#include <QString>

enum class LetterCase { Normal, Upper, Lower };

// `caption` as CharCase shows it. Only the ASCII letters A-Z change: names
// are kept as their bytes, and other letters stay as the disk has them.
QString ApplyCharCase(const QString &caption, LetterCase charCase);

// The text that compares names without regard to letter case, for a locale
// without a collation of its own.
QString CaseBlind(const QString &text);

// The order of names that are the same but for letter case, as the user's
// collation gives it: at the first letter whose case differs, lower case
// comes first ("setup.exe", "Setup.Exe", "SETUP.EXE"). Negative when `a`
// comes first, positive when `b` does, 0 when both have upper case at the
// same places. Meant for names that compare equal without regard to case.
int CompareLetterCase(const QString &a, const QString &b);
