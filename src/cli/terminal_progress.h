#pragma once

#include "core/app/progress.h"

#include <QString>

namespace songrove::cli {

struct Io;

// A long command's progress on a terminal: a percentage on standard error, redrawn in place
// as it grows and cleared when the work ends. When standard error is no terminal (piped,
// redirected to a file) or the command runs with --quiet, nothing is shown.
class TerminalProgress final : public app::Progress
{
public:
    // Shows on the descriptor given when it is a terminal and `io` is not quiet.
    explicit TerminalProgress(Io &io, int fd = 2);
    ~TerminalProgress() override;

    bool shows() const { return m_shows; }
    // Clears the percentage for a line printed midway; the next step draws it again.
    void clearLine();

    void begin(qint64 total) override;
    bool step(const app::ProgressStep &step) override;
    void end() override;

private:
    void write(const QByteArray &bytes);

    Io &m_io;
    int m_fd;
    bool m_shows;
    int m_depth = 0;  // begin() calls not yet ended
    int m_shown = -1; // the percentage on the screen; -1 for none
};

} // namespace songrove::cli
