// The New scan use case.
#include "core/app/songrove_app.h"

#include "core/scan/messages.h"

#include <QFileInfo>

namespace songrove::app {

ScanOutcome SongroveApp::newScan(const ScanQuestions &ask, Progress &progress)
{
    ScanOutcome outcome;
    // 1. A cancelled scan leaves the catalogue as it was.
    m_catalogue.StoreTable();
    // 2. Unsaved changes of the table shown, whatever made it (a scan, a list, an import):
    // ask first.
    if (m_catalogue.modified && m_tableShown && ask.goOnWithChanges && !ask.goOnWithChanges()) {
        outcome.status = Status::Waiting;
        return outcome;
    }
    m_catalogue.modified = true;
    m_catalogue.mainStore = true;
    // The status marker of a complex or clever renaming lasts until a New scan, and so does
    // the result text of a command on the table before it.
    m_renamedCount.reset();
    m_resultText.clear();

    {
        // 3. The progress bar, then 5. the folder.
        ProgressScope bar(progress, kProgressMaximum);
        const QString folder = ask.chooseFolder ? ask.chooseFolder(m_settings.lastScanFolder)
                                                : QString();
        if (folder.isEmpty()) {
            outcome.status = Status::Cancelled;
        } else if (!QFileInfo(folder).isDir()) {
            outcome.scan.end = ScanEnd::MissingFolder;
            outcome.scan.message = scanmsg::Message{scanmsg::Kind::Error,
                                                    scanmsg::missingFolder(folder)};
            outcome.status = Status::Failed;
        } else {
            // 6, 7. Remember it and walk it.
            m_settings.lastScanFolder = folder;
            bar.step(0);
            outcome.walked = true;
            outcome.scan = runNewScan(m_catalogue, folder, scanOptionsFrom(m_settings),
                                      [&bar](int position) { bar.step(position); });
        }
    }
    // 9. The activation step shows the result (a cancelled scan keeps the table as it was,
    // marks included).
    ++m_scanCounter;
    activate();
    // 8. The message of a walk that passed too many folders; the label after a read error.
    // Told once the rows found so far are in the table and its stores.
    if (outcome.walked && outcome.scan.message) {
        const scanmsg::Message &said = *outcome.scan.message;
        outcome.say(said.kind == scanmsg::Kind::Label ? MessageKind::Label : MessageKind::Error,
                    said.text);
    }
    // The folders the walk passed over, as a line of the status text under the count.
    if (!outcome.scan.unreadFolders.empty())
        outcome.say(MessageKind::StatusLine,
                    scanmsg::foldersNotRead(int(outcome.scan.unreadFolders.size())));
    return outcome;
}

} // namespace songrove::app
