#pragma once
// Running the command-line tool as a user runs it, and reading back what it
// wrote: shared by the tests of tests/cli.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace clitest {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
    QByteArray rawOut;
};

// Runs the tool; with `fileSizeLimit`, no file it writes may grow past that
// many bytes, as on a full disk.
CliRun cli(const QStringList &arguments, std::optional<rlim_t> fileSizeLimit = std::nullopt);

// Runs the tool with `environment` in place of the test's own.
CliRun cliWithEnvironment(const QStringList &arguments, const QProcessEnvironment &environment);

// Runs the tool as the unprivileged user "nobody", for what permissions
// decide when the tests run as root (the test's folder must let that user in).
CliRun cliAsNobody(const QStringList &arguments);

// Runs the tool with its standard error on a terminal of its own; returns
// what the terminal received.
QByteArray cliOnTerminal(const QStringList &arguments, const QStringList &environment);

// A program whose `icons` groups hold one 32 x 32 image each, of colours
// (40 * id, 0, 0).
QByteArray program(int icons);

// One image of an icon file as its directory entry and bytes give it.
struct IcoImage {
    int width = 0;  // the entry's byte (0 means 256)
    int height = 0;
    int colours = 0;
    int reserved = 0;
    int planes = 0;
    int bitCount = 0;
    QByteArray bytes;
};
// The images of an icon file, checked to lie inside it.
std::vector<IcoImage> ReadIco(const QByteArray &file);

class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes);
    QByteArray read(const QString &path);
    // The names below `folder`, sorted, folders as "sub/".
    QStringList tree(const QString &folder);
};

} // namespace clitest
