// The use cases on the song files: the three renamings and their undo, copying files to a
// folder, and the check before a file is played.
#include "core/app/songrove_app.h"

#include "core/fileops/clever_rename.h"
#include "core/fileops/messages.h"
#include "core/fileops/rename_undo.h"

namespace songrove::app {

namespace {

// What a run could not do as a whole, told whatever "Messages about errors" says: not
// started (another program renames), or not journalled. False when it did not start.
bool tellRunProblems(RenameOutcome &outcome)
{
    const fileops::RenameRunReport &report = outcome.report;
    for (const QString &problem : {report.notStarted, report.journalWarning}) {
        if (!problem.isEmpty())
            outcome.say(MessageKind::Warning, problem);
    }
    // A journal warning alone still counts as a started run, so the caller goes on to report what
    // was renamed.
    if (report.notStarted.isEmpty())
        return true;
    outcome.status = Status::Failed;
    return false;
}

} // namespace

// The renamings, undoAvailable() and undoLastRenaming() all take the path from here, so an undo
// looks at the same journal that the renamings were given. A path in the options takes the place
// of the default one.
QString SongroveApp::journalPath() const
{
    return m_options.journalPath.isEmpty() ? fileops::journalPath() : m_options.journalPath;
}

// Gathers what the three renamings hand to fileops. In each of them the progress callback comes
// from bar.whole() and points into that WorkBar, so the setup must not be used once the bar is
// gone.
fileops::RenameRunSetup SongroveApp::renameSetup(const TellFailure &tell,
                                                 WorkProgress progress) const
{
    fileops::RenameRunSetup setup;
    setup.errorMessages = m_settings.general.errorMessages;
    setup.journal = journalPath();
    setup.showMessage = tell;
    setup.progress = std::move(progress);
    return setup;
}

RenameOutcome SongroveApp::renameFromNameColumn(const TellFailure &tell,
                                                const std::vector<QString> *diskNames,
                                                Progress &progress)
{
    RenameOutcome outcome;
    {
        // The inner block ends the bar, full, before any message is put together.
        WorkBar bar(progress);
        outcome.report = fileops::renameFromNameColumn(m_catalogue, renameSetup(tell, bar.whole()),
                                                       diskNames);
    }
    if (tellRunProblems(outcome)) {
        nameColumnRenamed(outcome.report.renamed);
        outcome.say(MessageKind::Result, fileopsmsg::renamedLabel(outcome.report.renamed));
    }
    return outcome;
}

RenameOutcome SongroveApp::complexRename(const fileops::ComplexChoice &choice,
                                         const TellFailure &tell, Progress &progress)
{
    RenameOutcome outcome;
    fileops::ComplexRunReport run;
    {
        WorkBar bar(progress);
        run = fileops::complexRename(m_catalogue, choice, renameSetup(tell, bar.whole()),
                                     [this] { return now(); });
    }
    // Tested ahead of the run's own report: with nothing checked the outcome is Cancelled, not
    // Failed, and the earlier renamed count stays.
    if (run.nothingChecked) {
        outcome.nothingChecked = true;
        outcome.status = Status::Cancelled;
        outcome.say(MessageKind::Warning, fileopsmsg::kNothingChecked);
        return outcome;
    }
    outcome.report = run.run;
    // Unlike the other two renamings, this one adds no result text and only keeps the count. A run
    // that did not start leaves the earlier count standing.
    if (tellRunProblems(outcome))
        m_renamedCount = outcome.report.renamed;
    return outcome;
}

RenameOutcome SongroveApp::cleverRename(const QString &word, const CleverRenameOptions &options,
                                        const TellFailure &tell, Progress &progress)
{
    RenameOutcome outcome;
    {
        WorkBar bar(progress);
        outcome.report = fileops::cleverRename(m_catalogue, word, options,
                                               renameSetup(tell, bar.whole()));
    }
    if (tellRunProblems(outcome)) {
        outcome.say(MessageKind::Result, fileopsmsg::cleverRenamed(outcome.report.renamed));
        m_renamedCount = outcome.report.renamed;
    }
    return outcome;
}

// Looks at the journal anew on each call; any state but Nothing counts as available.
bool SongroveApp::undoAvailable() const
{
    return fileops::checkUndo(journalPath()).state != fileops::UndoCheck::State::Nothing;
}

UndoOutcome SongroveApp::undoLastRenaming(Progress &progress)
{
    UndoOutcome outcome;
    {
        WorkBar bar(progress);
        outcome.report = fileops::undoLastRenaming(journalPath(), bar.whole());
    }
    const fileops::UndoReport &report = outcome.report;
    // The rows follow the restored files before the early returns below, so an undo that ended
    // with a problem still leaves the catalogue matching whatever was put back.
    fileops::applyUndoToCatalogue(m_catalogue, report.restored);
    // The run taken back: the status bar tells no renamed count any more.
    if (!report.restored.empty())
        renamingUndone();
    if (report.nothingToUndo) {
        outcome.status = Status::Cancelled;
        outcome.say(MessageKind::Result, report.problem);
        return outcome;
    }
    // A problem with the undo as a whole is told whatever errorMessages says; an empty result text
    // goes with it in place of a count.
    if (!report.problem.isEmpty()) {
        outcome.fail(MessageKind::Warning, report.problem);
        outcome.say(MessageKind::Result, QString());
        return outcome;
    }
    // The setting silences only the texts of single failures; the status is Failed either way.
    // With 5 files restored and 2 failed, the label is made from 5 and there are two warnings or
    // none.
    if (m_settings.general.errorMessages) {
        for (const fileops::UndoFailure &failure : report.failed)
            outcome.say(MessageKind::Warning, failure.message);
    }
    if (!report.failed.empty())
        outcome.status = Status::Failed;
    outcome.say(MessageKind::Result,
                fileopsmsg::undoneLabel(static_cast<int>(report.restored.size())));
    return outcome;
}

CopyOutcome SongroveApp::copyFiles(const fileops::CopyFilesRequest &request, bool scanAfter,
                                   const std::function<void()> &newScan)
{
    CopyOutcome outcome;
    outcome.result = fileops::copyFiles(m_catalogue, request);
    // Counted before the status is looked at, so that the early returns carry the count too.
    for (const fileops::CopiedRow &row : outcome.result.rows) {
        if (row.result.copied())
            ++outcome.copied;
    }
    switch (outcome.result.status) {
    case fileops::CopyFilesResult::Status::Done:
        break;
    case fileops::CopyFilesResult::Status::NoWord:
        outcome.status = Status::Cancelled;
        outcome.say(MessageKind::Information, outcome.result.message);
        return outcome;
    case fileops::CopyFilesResult::Status::FolderFailed:
        outcome.fail(MessageKind::Error, outcome.result.message);
        return outcome;
    }
    // With nothing copied there is no scan and the remembered folder stays. Otherwise the target
    // is stored before the callback runs, because SongroveApp::newScan() hands lastScanFolder to
    // its folder question. An empty callback leaves just the setting changed.
    if (scanAfter && outcome.result.copiedCount > 0) {
        m_settings.lastScanFolder = fileops::trimmedFolder(request.targetFolder);
        if (newScan)
            newScan();
    }
    return outcome;
}

// Plays nothing itself: the path and the result of the check go back in the outcome, with a
// refusal text when the file cannot be played.
PlayOutcome SongroveApp::playCheck(int row) const
{
    PlayOutcome outcome;
    outcome.path = m_catalogue.fullPath(row);
    outcome.check = fileops::checkPlayable(outcome.path);
    if (!outcome.check.playable())
        outcome.fail(MessageKind::Error, fileops::playRefusal(outcome.check, outcome.path));
    return outcome;
}

} // namespace songrove::app
