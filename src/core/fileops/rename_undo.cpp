/*
 * Reverses the last undoable run in the journal by renaming its files one at a time, and rewrites
 * or removes the journal to match. A caller can ask beforehand whether there is anything to undo;
 * that look takes no lock, so the undo itself reads the journal again once it holds the lock.
 * Entries are walked backwards and sorted into restored, failed and still to do. The restored ones
 * are then checked against the disk before the journal is settled, all under the same lock.
 */
#include "core/fileops/rename_undo.h"

#include "core/fileops/messages.h"

#include <unistd.h>

namespace songrove::fileops {
namespace {

QString failureText(const PlannedRename &r, const RenameResult &result)
{
    return fileopsmsg::undoFailure(r.newPath(), r.oldName, result.reason);
}

// Each file that went back under its old name is checked to be the planned one once all
// have gone, by a look at the folders afresh: a file that slipped in between the look and
// the move goes back to where it was, and its entry counts as not undone.
void takeBackStrangers(UndoReport &report)
{
    FolderLook fresh;
    std::vector<PlannedRename> restored;
    for (const PlannedRename &r : report.restored) {
        if (whereIs(r, &fresh) == EntryFile::UnderOldName) {
            restored.push_back(r);
            continue;
        }
        renameNoReplace(r.folder, r.oldName, r.newName);
        report.failed.push_back({r, fileopsmsg::undoNotTheFile(r.newPath(), r.oldName)});
    }
    report.restored = std::move(restored);
}

} // namespace

// A missing journal and a readable one without an undoable run both leave the state at Nothing;
// problem is filled only for Damaged.
UndoCheck checkUndo(const QString &path)
{
    UndoCheck check;
    const JournalFile file = readJournal(path);
    if (file.state == JournalFile::State::Damaged) {
        check.state = UndoCheck::State::Damaged;
        check.problem = file.problem;
    } else if (file.state == JournalFile::State::Read && lastUndoableRun(file.journal)) {
        check.state = UndoCheck::State::Available;
    }
    return check;
}

bool canUndo(const QString &path)
{
    return checkUndo(path).state == UndoCheck::State::Available;
}

UndoReport undoLastRenaming(const QString &path, const WorkProgress &progress)
{
    UndoReport report;
    auto nothing = [&report] {
        report.nothingToUndo = true;
        report.problem = fileopsmsg::kNothingToUndo;
        return report;
    };
    JournalLock::Result taken = JournalLock::Result::Failed;
    QString reason;
    const std::unique_ptr<JournalLock> lock = JournalLock::take(path, &taken, &reason);
    if (taken == JournalLock::Result::Busy) {
        report.problem = fileopsmsg::kUndoBusy;
        return report;
    }
    // Without the lock the journal is only read, to tell an undo with nothing to do from a damaged
    // journal or one that cannot be written.
    if (!lock) {
        const UndoCheck check = checkUndo(path);
        if (check.state == UndoCheck::State::Nothing)
            return nothing();
        report.problem = check.state == UndoCheck::State::Damaged
            ? check.problem
            : fileopsmsg::journalUnwritable(path, reason);
        return report;
    }
    const JournalFile file = readJournalLocked(*lock, path);
    if (file.state == JournalFile::State::None)
        return nothing();
    if (file.state == JournalFile::State::Damaged) {
        report.problem = file.problem;
        return report;
    }
    const JournalRun *run = lastUndoableRun(file.journal);
    if (!run)
        return nothing();

    std::vector<PlannedRename> left; // still under the new name, in plan order
    FolderLook look;
    qint64 done = 0;
    // Backwards, because a later rename may have taken a name that an earlier one freed. After b
    // to c, then a to b, the undo must first move b to a; c to b would otherwise find b taken.
    for (auto it = run->entries.rbegin(); it != run->entries.rend(); ++it) {
        advance(progress, done++, qint64(run->entries.size()));
        const PlannedRename &r = it->rename;
        if (!it->valid) {
            report.failed.push_back({r, fileopsmsg::undoRefusedEntry(r.newPath(), r.oldName)});
            continue;
        }
        switch (whereIs(r, &look)) {
        case EntryFile::UnderNewName: {
            const RenameResult result = renameNoReplace(r.folder, r.newName, r.oldName);
            if (result.ok()) {
                // Keeps the shared look in step with the move, for the entries still to come.
                look.renamed(r.folder, r.newName, r.oldName);
                report.restored.push_back(r);
            } else {
                report.failed.push_back({r, failureText(r, result)});
                // The walk is backwards, so inserting at the front restores plan order: if entries
                // 3 and 1 fail, left is first [3], then [1, 3].
                left.insert(left.begin(), r);
            }
            break;
        }
        case EntryFile::UnderOldName:
            if (it->done)
                report.restored.push_back(r); // given back by an undo that was killed
            break;
        case EntryFile::Elsewhere:
            if (it->done)
                report.failed.push_back({r, fileopsmsg::undoNotTheFile(r.newPath(), r.oldName)});
            break;
        }
    }

    takeBackStrangers(report);
    // Only renames back that failed in the loop are in left; refused entries and files found
    // elsewhere do not keep the journal.
    if (left.empty()) {
        removeJournal(*lock, path);
    } else {
        JournalRun kept{run->kind, {}};
        for (const PlannedRename &r : left)
            kept.entries.push_back(JournalEntry{r, true, true});
        const int fd = replaceJournal(*lock, path, serializeJournal(Journal{{kept}}), &reason);
        // If the shorter journal cannot be written, the journal is removed, and the entries in
        // left can no longer be undone.
        if (fd >= 0)
            ::close(fd);
        else
            removeJournal(*lock, path);
    }
    return report;
}

} // namespace songrove::fileops
