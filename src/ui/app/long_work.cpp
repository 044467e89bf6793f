#include "ui/app/long_work.h"

#include "ui/app/main_window.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace songrove {

namespace {

// Repainting more often than every 40 ms costs the work more than it shows.
LongWork::Timing &timing()
{
    static LongWork::Timing t;
    return t;
}

// The bar's scale.
constexpr int kBarSteps = 1000;

} // namespace

void LongWork::setTiming(Timing t)
{
    timing() = t;
}

LongWork::AskingUser::AskingUser()
{
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++m_busyLevels;
    }
}

LongWork::AskingUser::~AskingUser()
{
    for (int i = 0; i < m_busyLevels; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

LongWork::LongWork(TForm4 &main) : m_main(main), m_bar(main.progressBar()) {}

LongWork::~LongWork()
{
    if (m_depth > 0) {
        m_depth = 1;
        end();
    }
}

void LongWork::begin(qint64)
{
    if (m_depth++ > 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_started.start();
    m_painted.start();
    // What was left on the screen (a file dialog that just closed) goes before the work.
    repaint();
}

bool LongWork::step(const app::ProgressStep &step)
{
    if (m_depth == 0)
        return true;
    if (!m_barShown && m_started.elapsed() >= timing().barAfterMs)
        showBar();
    if (m_barShown && m_bar) {
        if (step.counted())
            m_bar->setRange(0, 0); // how far it is, nobody knows: the bar runs to and fro
        else
            m_bar->setValue(int(step.fraction() * kBarSteps));
    }
    if (m_painted.elapsed() >= timing().paintEveryMs) {
        m_painted.restart();
        repaint();
    }
    return true;
}

void LongWork::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    finish();
}

void LongWork::showBar()
{
    m_barShown = true;
    if (!m_bar)
        return;
    m_barMinimum = m_bar->minimum();
    m_barMaximum = m_bar->maximum();
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    QRect area = m_main.statusBar()->geometry();
    area.setWidth(std::max(1, area.width() - 17));
    m_bar->setGeometry(area);
    m_main.statusBar()->hide();
    m_bar->show();
    m_bar->raise();
}

void LongWork::repaint()
{
    // Painted at once, without the event loop: no handler of the program runs meanwhile.
    if (m_main.isVisible())
        m_main.repaint();
}

void LongWork::finish()
{
    if (m_barShown && m_bar) {
        m_bar->hide();
        m_bar->setRange(m_barMinimum, m_barMaximum);
        m_main.statusBar()->show();
    }
    m_barShown = false;
    QApplication::restoreOverrideCursor();
}

} // namespace songrove
