#pragma once
// The files a command works on: those named on the command line, and with
// -r the files found by walking the folders named, in the order of their
// names' bytes, each folder's entries in turn.

#include <QString>
#include <QStringList>

#include <vector>

namespace cli {

struct InputFile {
    QString path;       // as given, or the folder given joined with the path below it
    QString outputName; // what output names start with: the file's name, or
                        // its path below the folder given ("sub/x.exe")
    bool found = false; // found in a folder walk rather than named
};

struct InputFiles {
    std::vector<InputFile> files;
    // Entries of walked folders that are neither regular files nor folders
    // (pipes, devices, sockets, dangling links), links to folders (unless
    // followed), and folders already walked: passed over quietly, and
    // counted.
    std::size_t skipped = 0;
    // Folders that could not be read, and why: the commands report them.
    struct Failure {
        QString path;
        QString reason;
    };
    std::vector<Failure> failures;
};

// The files of `arguments`; with `recursive`, the folders among them are
// walked. A walk does not follow the links to folders it meets (a link named
// in `arguments` is followed), so that it stays in the tree it was given;
// with `follow` it does, walking each folder (by device and inode) once, so
// that no arrangement of links multiplies the walk.
InputFiles CollectInputFiles(const QStringList &arguments, bool recursive, bool follow = false);

class JsonFileList;

// Names each folder that could not be read on standard error, and in
// `files` when the answer is JSON. Returns the exit status they give.
int ReportInputFailures(const InputFiles &inputs, JsonFileList &files);

// Two inputs whose output names are equal would write the same output files;
// returns the first such name, or an empty string.
QString SharedOutputName(const std::vector<InputFile> &files);

} // namespace cli
