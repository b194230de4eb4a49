#pragma once
// Where the program keeps its settings file and whether it may write it.
//
// The file sits beside the executable, named like it with the extension
// ".INI", so a program copied to a stick takes its settings along. An
// installed program (in /usr/bin, say) cannot write there, and would fail at
// every exit and greet the user at every start; it keeps the same file name
// in the user's configuration folder instead. A file already beside the
// executable is always the one used, writable or not, so an administrator
// can hand out fixed settings.

#include <QString>

#include <functional>

class IVolumeService;

// What the choice depends on besides the executable's path.
struct SettingsEnvironment {
    QString configHome; // $XDG_CONFIG_HOME; ignored unless an absolute path
    QString home;       // $HOME
    // Whether files may be created in a folder; access(W_OK) when not set.
    std::function<bool(const QString &folder)> folderIsWritable;

    // The environment of this process.
    static SettingsEnvironment current();
};

// The settings file of the executable at `exePath`: ChangeFileExt(exePath,
// ".INI") when that file exists or its folder is writable; otherwise the same
// file name in <configuration folder>/pictaro, where the configuration folder
// is $XDG_CONFIG_HOME or else ~/.config. When neither variable gives a folder
// the path beside the executable is kept (a write then reports its failure).
QString SettingsFileName(const QString &exePath, const SettingsEnvironment &environment);

// Whether settings may be written at all: not when the executable lies on a
// CD-ROM, where every write would fail.
bool SettingsMayBeWritten(const QString &exePath, const IVolumeService &volumes);

// Creates the folder that will hold `settingsFile` when it is missing, so the
// first write into the configuration folder can succeed. Returns false when
// it cannot; the write itself then reports the failure.
bool MakeSettingsFolder(const QString &settingsFile);
