#pragma once
// The settings file, an INI file: "[Section]" lines and "key=value" lines below them.
//
// Every call reads the file afresh and every write goes straight through to the
// disk, like the platform's profile functions it stands for: there is no cache
// to flush and nothing is lost when a caller forgets to, and a file edited by
// hand or by another copy of the program between two calls keeps those edits.
// The files are a few lines long, so this costs nothing worth saving.
//
// Reading is forgiving: a missing or unreadable file, section, key or value
// gives the caller's default. Writing changes exactly one line (or adds one,
// plus a section line when the section is new) and keeps every other byte of
// the file: comments, blank lines, spacing, line endings, other sections and
// keys. The file is written as SaveFileAtomically writes (AtomicFile.h), so a
// failed write, a full disk included, leaves the old file as it was; the
// failure is reported as EIniFileException ("Unable to write to <path>").
//
// Section and key names are compared without regard to letter case and to
// blanks around them. The first matching key of the first section that has it
// is the one read and rewritten.

#include <QString>

class SettingsFile {
public:
    explicit SettingsFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    // The value of `key` in `section` with blanks around it removed, or
    // `defaultValue` when the file, the section or the key is missing.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;

    // The value as a 32-bit number, or `defaultValue` when it is missing, empty
    // or not a number (see ParseSettingsInteger).
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // Sets `key` in `section`, creating the file, the section or the key as
    // needed. Blanks around the value are not kept, since reading drops them.
    // Throws EIniFileException when the file cannot be written (and when
    // an existing file cannot be read, since rewriting it would lose its other
    // lines), and Exception when a name or value cannot be stored in the format
    // (an empty name, a line break, "]" in a section or "=" in a key name).
    void writeString(const QString &section, const QString &key, const QString &value);
    // Writes the value as a signed decimal number.
    void writeInteger(const QString &section, const QString &key, int value);

private:
    QString m_fileName;
};

// The integer forms a settings value may take: decimal with an optional sign,
// or hexadecimal after "$", "0x" or "0X" (also with an optional sign), blanks
// around it allowed. Values are 32-bit: decimal text from -2147483648 to
// 4294967295 is accepted, the upper half giving the same bits as its negative
// form (2147483649, -2147483647 and 0x80000001 are one colour number), and so
// is hexadecimal of at most 32 significant bits. Anything else, including
// numbers that do not fit and trailing text, gives `defaultValue`: a value that
// does not fit cannot be meant as any particular 32-bit number.
int ParseSettingsInteger(const QString &text, int defaultValue);
