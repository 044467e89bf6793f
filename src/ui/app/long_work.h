#pragma once

#include "core/app/progress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;

namespace songrove {

class TForm4;

// The main window while a long command works: the busy cursor from the start and, once the
// work has taken a second, the progress bar laid over the status bar as the scan's is. The
// main window is repainted meanwhile; no event is handled until the work is done, so that
// nothing else runs on the half-done work.
class LongWork final : public app::Progress
{
public:
    // When the bar comes (once the work has taken this long) and how often the window is
    // repainted meanwhile; tests make them shorter.
    struct Timing {
        int barAfterMs = 1000;
        int paintEveryMs = 40;
    };
    static void setTiming(Timing timing);

    // While the work asks the user something midway (a message box), the normal cursor
    // stands over the question.
    class AskingUser
    {
    public:
        AskingUser();
        ~AskingUser();
        AskingUser(const AskingUser &) = delete;
        AskingUser &operator=(const AskingUser &) = delete;

    private:
        int m_busyLevels = 0;
    };

    explicit LongWork(TForm4 &main);
    ~LongWork() override;
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    void begin(qint64 total) override;
    bool step(const app::ProgressStep &step) override;
    void end() override;

private:
    void showBar();
    void repaint();
    void finish();

    TForm4 &m_main;
    QPointer<QProgressBar> m_bar;
    int m_depth = 0;
    bool m_barShown = false;
    int m_barMinimum = 0;
    int m_barMaximum = 0;
    QElapsedTimer m_started;
    QElapsedTimer m_painted;
};

} // namespace songrove
