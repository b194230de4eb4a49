#pragma once
// libpng reports a damaged PNG image by printing "libpng error: ..." to
// standard error itself: Qt's PNG reader leaves libpng's own error printer in
// place, so no Qt message handler ever sees these lines. The tool reports such
// an image in its own words (or simply finds no icon in it), and a user should
// not get a library's internals for every damaged picture of a folder.
//
// While the filter lives, descriptor 2 is a pipe to a small process that
// copies what arrives to the real standard error line by line, leaving out the
// lines that begin with "libpng". A process rather than a thread, so that what
// a crash prints still comes through once the tool is gone. The tool's own
// messages go straight to the real standard error (messages()), keeping their
// order with standard output when both go to one terminal or file.

#include <cstdio>
#include <sys/types.h>

class StandardErrorFilter {
public:
    // Starts the filter. Call it first thing in main, while the process has
    // one thread. If it cannot start, standard error stays as it is.
    StandardErrorFilter();
    // Gives descriptor 2 back and waits until the filter has passed on
    // everything written before.
    ~StandardErrorFilter();
    StandardErrorFilter(const StandardErrorFilter &) = delete;
    StandardErrorFilter &operator=(const StandardErrorFilter &) = delete;

    // The real standard error, unbuffered.
    std::FILE *messages() const { return m_messages; }

private:
    pid_t m_filter = -1;
    int m_realError = -1;
    std::FILE *m_messages = stderr;
};
