/*
 * Keeps one status line standing on a terminal. The constructor settles whether there is a stream
 * to draw on and registers the object through SetStatusLine. update draws and wipe erases;
 * m_shown, which both share, records whether a line is standing.
 */
#include "cli/Progress.h"

#include "cli/Cli.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <unistd.h>

namespace cli {

namespace {

constexpr auto kDelay = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Tests shorten the first second (in milliseconds) to see the line on a
// terminal of their own without a long run.
std::chrono::steady_clock::duration Delay()
{
    bool number = false;
    const int ms = qEnvironmentVariableIntValue("PICTARO_CLI_PROGRESS_DELAY_MS", &number);
    if (number && ms >= 0)
        return std::chrono::milliseconds(ms);
    return kDelay;
}

} // namespace

Progress::Progress(std::FILE *stream, std::size_t files, bool wanted)
    : m_files(files), m_start(Clock::now()), m_delay(Delay())
{
    if (wanted && ::isatty(::fileno(stream)))
        m_stream = stream;
    SetStatusLine(this);
}

Progress::~Progress()
{
    wipe();
    SetStatusLine(nullptr);
}

void Progress::update(std::size_t filesDone, long long icons)
{
    if (!m_stream)
        return;
    const auto now = Clock::now();
    // wipe clears m_shown, so a wiped line comes back at the next update; a standing one drawn at
    // 1.00 s is left alone at 1.05 s.
    if (now - m_start < m_delay || (m_shown && now - m_lastDrawn < kRedrawEvery))
        return;
    const QString text = icons >= 0
        ? Texts::tr("pictaro-cli: %1 of %2 files, %3 icons").arg(filesDone).arg(m_files).arg(icons)
        : Texts::tr("pictaro-cli: %1 of %2 files").arg(filesDone).arg(m_files);
    // Erasing to the end of the line removes what a longer earlier text left there.
    const QString line = QLatin1Char('\r') + text + QStringLiteral("\033[K");
    std::fputs(line.toLocal8Bit().constData(), m_stream);
    std::fflush(m_stream);
    m_shown = true;
    m_lastDrawn = now;
}

void Progress::wipe()
{
    // This also covers a null m_stream, as update then returns before setting m_shown.
    if (!m_shown)
        return;
    std::fputs("\r\033[K", m_stream);
    std::fflush(m_stream);
    m_shown = false;
}

} // namespace cli
