#pragma once

#include "core/fileops/rename_journal.h"
#include "core/text/work_progress.h"

#include <QString>

#include <vector>

// "Undo last renaming": the files of the journal's last run go back under their old names.
namespace songrove::fileops {

// What an undo would find.
struct UndoCheck {
    enum class State {
        Nothing,   // no journal, or nothing in it to take back
        Available, // a run to take back
        Damaged,   // the journal cannot be read: problem says so
    };
    State state = State::Nothing;
    QString problem;
};
UndoCheck checkUndo(const QString &path);
// True when the journal at path holds a rename that an undo would take back.
bool canUndo(const QString &path);

struct UndoFailure {
    PlannedRename rename;
    QString message; // what to show: why the file keeps its new name
};

struct UndoReport {
    std::vector<PlannedRename> restored; // back under their old names, in undo order
    std::vector<UndoFailure> failed;     // in undo order
    // Set when nothing could be undone at all: a damaged journal, another program renaming
    // now, no renaming to undo (fileopsmsg::kNothingToUndo). Shown instead of a count.
    QString problem;
    bool nothingToUndo = false;
};

// Takes back the last run of the journal (lastUndoableRun), under the journal's lock, the
// last renamed first, never replacing a file. Each entry moves only the file it planned (a
// regular file of the planned device and inode) from its new name to its old one:
// - a file already under its old name counts as restored when its rename was recorded (an
//   undo killed midway is finished so);
// - an entry that names no single file in an absolute folder, or whose file is neither
//   under its new nor its old name, is refused with a message, and nothing moves for it;
// - a rename back that fails (the old name taken meanwhile) keeps the entry for another
//   undo; the journal then holds only those, and is removed when none is left.
// The progress counts the entries taken back.
UndoReport undoLastRenaming(const QString &path, const WorkProgress &progress = {});

} // namespace songrove::fileops
