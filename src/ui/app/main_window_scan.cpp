// The main window's New scan.
#include "ui/app/main_window.h"

#include "core/scan/collection_scan.h"
#include "core/settings/settings.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/messages.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace songrove {

void TForm4::NewScan()
{
    Catalogue &cat = catalogue();
    // 1. A cancelled scan leaves the catalogue as it was.
    StoreTable();
    // 2. Unsaved changes of the table shown, whatever made it (a scan, a list, an
    // import): ask first.
    if (cat.modified && tableShown()) {
        askConfirm(ConfirmMode::NewScanWaiting);
        return;
    }
    cat.modified = true;
    cat.mainStore = true;
    // The status marker of a complex or clever renaming lasts until a New scan.
    m_renamedCount.reset();
    // 3. The progress bar over the status bar.
    m_actions->setCommandEnabled(cmd::kRenameFromNameColumn, true);
    m_progress->setValue(0);
    QRect bar = statusBar()->geometry();
    bar.setWidth(std::max(1, bar.width() - 17));
    m_progress->setGeometry(bar);
    statusBar()->hide();

    // 5. The folder.
    const QString folder = dialogs().existingDirectory(this, appmsg::kScanFolderPrompt,
                                                       lastScanFolder());
    const bool walk = !folder.isEmpty() && QFileInfo(folder).isDir();
    std::optional<scanmsg::Message> message;
    int unreadFolders = 0;
    if (walk) {
        // 6, 7. Remember it and walk it.
        setLastScanFolder(folder);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_progress->show();
        m_progress->raise();
        m_label1->hide();
        const ScanResult result = runNewScan(cat, folder, scanOptionsFrom(m_shell.settings()),
                                             [this](int position) {
                                                 m_progress->setValue(position);
                                                 m_progress->repaint();
                                             });
        message = result.message;
        unreadFolders = int(result.unreadFolders.size());
        QApplication::restoreOverrideCursor();
    }
    // 9. The activation step shows the result (a cancelled scan keeps the table as it
    // was, marks included).
    m_progress->setValue(m_progress->maximum());
    statusBar()->show();
    m_progress->hide();
    ++m_scanCounter;
    FormActivate();
    // 8. The message of a walk that passed too many folders; Label1 after a read error.
    // Shown once the rows found so far are in the table and its stores: the message box
    // takes the window's activation, which stores the table as it is on screen.
    if (message) {
        if (message->kind == scanmsg::Kind::Label) {
            m_label1->setText(message->text);
            m_label1->show();
            placeLabel3();
        } else {
            dialogs().message(this, message->text, windowTitle(), QMessageBox::Ok,
                              MessageIcon::Critical);
        }
    }
    // The folders the walk passed over, as a line of the status text under the count.
    if (unreadFolders > 0)
        showStatus(statusText() + QLatin1Char('\n') + scanmsg::foldersNotRead(unreadFolders));
}

} // namespace songrove
