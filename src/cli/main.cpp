// pictaro-cli: the program's extraction and collection files for scripts and
// batch work, over the same engine and the same collection code as the
// program itself.
//
// Exit codes: 0 success, 1 no icons found (extract, thumbnail), 2 usage or
// file error, 3 no thumbnail in time.

#include "cli/Cli.h"
#include "cli/Commands.h"
#include "platform/FileNames.h"
#include "platform/InterruptCleanup.h"
#include "platform/Translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <optional>

namespace {

const char *const kMainHelp = QT_TRANSLATE_NOOP(
    "cli",
    "Usage: pictaro-cli COMMAND [OPTION]... ARGUMENT...\n"
    "Find the icons inside Windows programs, libraries, icon files and icon\n"
    "collections (.ics), and write collections, pictures and icon files.\n"
    "\n"
    "Commands:\n"
    "  count [OPTION]... FILE...          print the number of icons of each file\n"
    "  extract [OPTION]... FILE...        take the icons of the files into a\n"
    "                                     collection, PNG pictures or icon files\n"
    "  list [OPTION]... FILE...           describe the icons and images of files\n"
    "  export FILE.ics INDEX OUT          write one record as .ico, .bmp or .png\n"
    "  thumbnail [-s SIZE] FILE OUT       write the picture a file manager shows\n"
    "                                     for FILE as the PNG file OUT\n"
    "\n"
    "  -h, --help                         show this help and exit\n"
    "\n"
    "Run 'pictaro-cli COMMAND --help' for the options of a command.\n"
    "Exit status: 0 on success, 1 when extract or thumbnail finds no icon, 2 on\n"
    "a usage or file error, 3 when thumbnail takes too long.\n");

int Run(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return cli::UsageError(cli::Texts::tr("no command given"));
    const QString &command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (cli::IsHelp(command)) {
        cli::Print(stdout, cli::Texts::tr(kMainHelp));
        return cli::kSuccess;
    }
    if (command == QLatin1String("count"))
        return cli::Count(rest);
    if (command == QLatin1String("extract"))
        return cli::Extract(rest);
    if (command == QLatin1String("list"))
        return cli::List(rest);
    if (command == QLatin1String("export"))
        return cli::Export(rest);
    if (command == QLatin1String("thumbnail"))
        return cli::Thumbnail(rest);
    return cli::UsageError(cli::Texts::tr("unknown command '%1'").arg(command));
}

} // namespace

int main(int argc, char **argv)
{
    // A standard stream closed by the caller stays unusable: were its number
    // free, the next file opened (by Qt, by a save) would take it, and the
    // answer would be written there. Writing to the stand-in fails.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(stream, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // Past a file size limit a write fails (and is reported) instead of
    // ending the tool with a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each picture written takes and gives back a few hundred KB (the
    // encoder's state): returned to the system at once, they would be
    // taken again and their pages cleared for every picture, a quarter of
    // the work of a large run. Up to 64 MB freed stay for the next.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Ctrl+C, SIGTERM and SIGHUP end the tool with 128 + the signal, after
    // removing any temporary file a write had to name.
    InstallInterruptCleanup();
    // An application object is made only to translate: the class library
    // looks translations up through it. Making one costs about as much as
    // counting the icons of a program, for nothing in English. The C
    // library's locale is the user's either way, for the system's own words
    // in messages (strerror): its messages and the character set they come
    // in. Only those two categories are loaded (each is a file to read,
    // where no locale archive holds them): nothing else the tool prints
    // goes through the C library's locale.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    std::optional<QCoreApplication> application;
    if (TranslationWanted()) {
        application.emplace(argc, argv);
        InstallTranslators();
    }
    // File names are bytes: a name that is not UTF-8 is kept as FileNames.h
    // describes, so that the file it names can be opened.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << DecodeFileName(QByteArray(argv[i]));
    const int status = Run(arguments);
    cli::CloseOutput();
#if defined(__SANITIZE_ADDRESS__)
    return status; // the leak check runs at exit
#else
    // Every thread is joined, every file closed and standard output checked:
    // what is left are the libraries' own teardowns, a twentieth of a short
    // run, which the system does as well by ending the process.
    std::fflush(stderr);
    std::_Exit(status);
#endif
}
