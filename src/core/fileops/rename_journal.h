#pragma once

#include "core/fileops/safe_rename.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The journal of the last renaming: every renaming (from the name column, complex,
// clever) writes its plan into it before the first file moves, and records each rename
// as it completes, so that "Undo last renaming" can put the files back, also after the
// program was killed in the middle of a run.
//
// Use from a renaming:
//     std::vector<PlannedRename> plan;            // planRename() for each row, in order
//     auto journal = JournalWriter::begin(journalPath(), RenamingKind::Complex, plan);
//     for (size_t i = 0; i < plan.size(); ++i)
//         RenameResult r = performRename(plan[i], journal.get(), i);
// (runPlan() does that loop.) A journal that cannot be written does not stop the run;
// there is then nothing to undo.
namespace songrove::fileops {

enum class RenamingKind : int { NameColumn = 0, Complex = 1, Clever = 2 };

// One rename of a run: the file folder + oldName is to be called newName. device and
// inode identify the file as it was planned, so that an undo moves only that file.
struct PlannedRename {
    QString folder; // a location cell, ending with the separator
    QString oldName;
    QString newName;
    quint64 device = 0;
    quint64 inode = 0;

    QString oldPath() const { return folder + oldName; }
    QString newPath() const { return folder + newName; }
    bool operator==(const PlannedRename &) const = default;
};

// The rename of the file folder + oldName to newName, when a file (not a folder) exists
// under the old name; nullopt otherwise (the renamings skip such a row).
std::optional<PlannedRename> planRename(const QString &folder, const QString &oldName,
                                        const QString &newName);

// $XDG_DATA_HOME/songrove/last-renaming.journal (~/.local/share/songrove/...).
QString journalPath();

struct JournalEntry {
    PlannedRename rename;
    bool done = false; // recorded as completed
};

struct Journal {
    RenamingKind kind = RenamingKind::NameColumn;
    std::vector<JournalEntry> entries;
};

// The bytes of a journal that holds the plan and no completed rename yet.
QByteArray serializeJournal(RenamingKind kind, const std::vector<PlannedRename> &plan);
// Reads a journal; nullopt unless its plan is whole. A record cut short at the end (the
// program killed while writing it) is left out.
std::optional<Journal> parseJournal(QByteArrayView bytes);
std::optional<Journal> readJournal(const QString &path);

// The journal of one run, open for its records.
class JournalWriter
{
public:
    // Writes the plan atomically in place of the journal of an earlier run and opens it
    // for the records. Null when it cannot be written (an earlier journal is then removed,
    // so that an undo never takes back an older run); error, when given, says why.
    static std::unique_ptr<JournalWriter> begin(const QString &path, RenamingKind kind,
                                                const std::vector<PlannedRename> &plan,
                                                QString *error = nullptr);
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Records that plan entry index has been renamed: one append, no buffering, so that
    // a kill right afterwards keeps it.
    void recordDone(size_t index);

private:
    JournalWriter(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    QString m_path;
    int m_fd = -1;
    bool m_anyDone = false;
};

// Renames one planned file (renameNoReplace) and records it in the journal (may be null)
// when it moved.
RenameResult performRename(const PlannedRename &rename, JournalWriter *journal, size_t index);

// The whole plan in order, journal first (path empty: no journal); onResult is called after
// each file. For renamings whose run has nothing else to do between the files.
void runPlan(const std::vector<PlannedRename> &plan, RenamingKind kind, const QString &path,
             const std::function<void(size_t index, const RenameResult &result)> &onResult);

// True when the journal at path holds a rename that an undo would take back.
bool canUndo(const QString &path);

struct UndoReport {
    std::vector<PlannedRename> restored;                        // files back under their old names
    std::vector<std::pair<PlannedRename, RenameResult>> failed; // left under the new name
    bool hadJournal = false;
};

// Undo last renaming: the files of the journal's run go back under their old names, the
// last renamed first, never replacing a file. A file counts as renamed when its rename
// was recorded, or when the file planned (same device and inode) is under its new name
// and its old name is free (the program was killed between the rename and the record).
// Afterwards the journal keeps only the renames that could not be taken back, and is
// removed when none is left.
UndoReport undoLastRenaming(const QString &path);

} // namespace songrove::fileops
