#pragma once
// Where the program keeps its settings file and whether it may write it.
//
// A settings file already beside the executable, named like it with the
// extension ".INI", is the one used, writable or not: a program copied to a
// stick with its settings takes them along, and an administrator can hand out
// fixed settings. So is the place beside a program run from the folder it
// was built in. Every other run (the installed program in /usr/bin, for
// anyone, root included) keeps the same file name in the user's
// configuration folder: writing beside an installed program would fail at
// every exit or, for root, drop a file into a system folder.

#include <QString>

class IVolumeService;

// What the choice depends on besides the executable's path.
struct SettingsEnvironment {
    QString configHome;  // $XDG_CONFIG_HOME; ignored unless an absolute path
    QString home;        // $HOME
    QString buildFolder; // where the program was built; empty for none

    // The environment of this process.
    static SettingsEnvironment current();
};

// The settings file of the executable at `exePath`: ChangeFileExt(exePath,
// ".INI") when that file exists or the executable lies in the build folder;
// otherwise the same file name in <configuration folder>/pictaro, where the
// configuration folder is $XDG_CONFIG_HOME or else ~/.config. When neither
// variable gives a folder the path beside the executable is kept (a write
// then reports its failure).
QString SettingsFileName(const QString &exePath, const SettingsEnvironment &environment);

// Whether settings may be written at all: not when the executable lies on a
// CD-ROM, where every write would fail.
bool SettingsMayBeWritten(const QString &exePath, const IVolumeService &volumes);

// Creates the folder that will hold `settingsFile` when it is missing, so the
// first write into the configuration folder can succeed. Returns false when
// it cannot; the write itself then reports the failure.
bool MakeSettingsFolder(const QString &settingsFile);
