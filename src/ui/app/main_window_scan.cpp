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
    if (walk) {
        // 6, 7. Remember it and walk it.
        setLastScanFolder(folder);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_progress->show();
        m_progress->raise();
        m_label1->hide();
        ScanOptions options;
        options.plentyOfFiles = plentyOfFiles();
        const Settings &settings = m_shell.settings();
        options.supportAddress = settings.supportAddress;
        options.extraction.karMakerSignature = settings.karMakerSignature;
        options.extraction.makedBySignature = settings.makedBySignature;
        QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
        const ScanResult result = scanCollection(cat, path, options, [this](int position) {
            m_progress->setValue(position);
            m_progress->repaint();
        });
        message = result.message;
        // A walk that found nothing leaves an empty table, not the rows of the last one.
        if (cat.storedCount() == 0)
            cat.setRowCount(0);
        QApplication::restoreOverrideCursor();
    }
    // 9. Numbers rebuilt and marks dropped for the new rows (a cancelled scan keeps the
    // table as it was, marks included), then the activation step shows the result.
    m_progress->setValue(m_progress->maximum());
    statusBar()->show();
    if (walk) {
        for (int r = 1; r <= cat.rowCount(); ++r)
            cat.setCell(Column::Number, r, QString());
        cat.markStore().clear();
    }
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
}

} // namespace songrove
