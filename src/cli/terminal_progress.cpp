/*
 * Turns progress steps into a right-aligned percentage that overwrites itself: step() draws when
 * the whole number changes, clearLine() wipes it, and the depth kept by begin() and end() holds it
 * through nested work.
 */
#include "cli/terminal_progress.h"

#include "cli/command.h"

#include <cerrno>
#include <unistd.h>

namespace songrove::cli {

TerminalProgress::TerminalProgress(Io &io, int fd)
    : m_io(io), m_fd(fd), m_shows(!io.quiet && ::isatty(fd) == 1)
{
}

TerminalProgress::~TerminalProgress()
{
    clearLine();
}

void TerminalProgress::begin(qint64)
{
    ++m_depth;
}

bool TerminalProgress::step(const app::ProgressStep &step)
{
    if (!m_shows || step.counted())
        return true;
    // The fraction is cut, not rounded: 9999 of 10000 still shows 99.
    const int percent = int(step.fraction() * 100);
    if (percent == m_shown)
        return true;
    if (m_shown < 0)
        m_io.err.flush(); // what the command said before stands above the percentage
    m_shown = percent;
    write("\r" + QByteArray::number(percent).rightJustified(3) + "%");
    return true;
}

void TerminalProgress::end()
{
    if (--m_depth > 0)
        return;
    clearLine();
}

void TerminalProgress::clearLine()
{
    if (m_shown < 0)
        return;
    // Five spaces cover the widest text drawn, the four characters of 100%.
    write("\r     \r");
    m_shown = -1;
}

void TerminalProgress::write(const QByteArray &bytes)
{
    // One call may take only part of the bytes, so the loop goes on from where it stopped.
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a terminal that takes nothing more is left as it is
        at += n;
    }
}

} // namespace songrove::cli
