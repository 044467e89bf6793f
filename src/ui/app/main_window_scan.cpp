// The main window's New scan: the questions it asks and the progress bar over the status
// bar while the walk runs.
#include "ui/app/main_window.h"

#include "core/app/songrove_app.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace songrove {

// The scan's progress bar: laid over the status bar before the folder is asked for, shown
// with the hourglass when the walk starts, gone again before the activation step.
class TForm4::ScanBar final : public app::Progress
{
public:
    explicit ScanBar(TForm4 &main) : m_main(main) {}

    void begin(qint64) override
    {
        m_main.m_actions->setCommandEnabled(cmd::kRenameFromNameColumn, true);
        m_main.m_progress->setValue(0);
        QRect bar = m_main.statusBar()->geometry();
        bar.setWidth(std::max(1, bar.width() - 17));
        m_main.m_progress->setGeometry(bar);
        m_main.statusBar()->hide();
    }

    bool step(const app::ProgressStep &step) override
    {
        if (!m_walking) {
            m_walking = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_main.m_progress->show();
            m_main.m_progress->raise();
            m_main.m_errorLabel->hide();
        }
        m_main.m_progress->setValue(int(step.done));
        m_main.m_progress->repaint();
        return true;
    }

    void end() override
    {
        if (m_walking)
            QApplication::restoreOverrideCursor();
        m_main.m_progress->setValue(m_main.m_progress->maximum());
        m_main.statusBar()->show();
        m_main.m_progress->hide();
    }

private:
    TForm4 &m_main;
    bool m_walking = false;
};

void TForm4::NewScan()
{
    m_table->commitPendingEdit();
    app::ScanQuestions ask;
    ask.goOnWithChanges = [this] {
        askConfirm(ConfirmMode::NewScanWaiting);
        return false;
    };
    ask.chooseFolder = [this](const QString &lastFolder) {
        return dialogs().existingDirectory(this, appmsg::kScanFolderPrompt, lastFolder);
    };
    ScanBar bar(*this);
    const app::ScanOutcome outcome = m_shell.app().newScan(ask, bar);
    if (outcome.walked)
        emit catalogueReplaced();
    // The messages come once the rows found so far are in the table and its stores: a
    // message box takes the window's activation, which stores the table as it is on screen.
    showOutcome(outcome);
}

} // namespace songrove
