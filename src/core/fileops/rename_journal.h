#pragma once

#include "core/fileops/safe_rename.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The journal of the last renaming: every renaming (from the name column, complex,
// clever) writes its plan into it before the first file moves, and records the renames
// as they complete, so that "Undo last renaming" can put the files back, also after the
// program was killed in the middle of a run.
//
// Use from a renaming:
//     std::vector<PlannedRename> plan;  // planRename() for each file, in order
//     JournalStart start = JournalWriter::begin(journalPath(), RenamingKind::Complex, plan);
//     if (start.status == JournalStart::Status::Busy) ... // another run: do not start
//     for (size_t i = 0; i < plan.size(); ++i)
//         RenameResult r = performRename(plan[i], start.writer.get(), i);
// (runPlan() does that loop.) A journal that cannot be written does not stop the run;
// the run then cannot be undone, and start.reason says why.
//
// The journal is the program's own file: it is never opened through a symbolic link, and
// read only when it is a regular file. One lock beside it keeps two programs from renaming
// at once. It holds at most two runs: the run in progress, and before it the last run that
// renamed something (so that a run that renames nothing leaves that one to undo).
namespace songrove::fileops {

enum class RenamingKind : int { NameColumn = 0, Complex = 1, Clever = 2 };

// One rename of a run: the file folder + oldName is to be called newName. device and
// inode identify the file as it was planned, so that an undo moves only that file; row is
// the catalogue row the file belongs to (0: none), so that an undo changes only that row.
// A row may own more than one file of a run.
struct PlannedRename {
    QString folder; // a location cell: absolute, ending with the separator
    QString oldName;
    QString newName;
    quint64 device = 0;
    quint64 inode = 0;
    int row = 0;

    QString oldPath() const { return folder + oldName; }
    QString newPath() const { return folder + newName; }
    bool operator==(const PlannedRename &) const = default;
};

// What planRename found under the old name.
enum class PlanStatus {
    Planned,  // a regular file: rename holds its plan
    NoFile,   // nothing there: the renamings skip such a row without a message
    NotAFile, // a folder, a link, a pipe, a device: the row's rename fails
    BadPath,  // the folder or the name holds a NUL (a list file can): the row fails
};

struct Plan {
    PlanStatus status = PlanStatus::NoFile;
    PlannedRename rename; // for Planned
};

// What files are under names of a folder, found by a look at each name (lstat) or, once a
// folder has been asked about often enough, by its listing, read once: a run of 100,000
// files in one folder otherwise spends most of its time finding the names there. Names the
// listing gives no file type for are looked at one by one. Renames made meanwhile must be
// told (renamed()); what others change in the folder after it was read goes unseen.
class FolderLook
{
public:
    // A look at a name: whether something is there, what, and which file.
    struct Found {
        bool exists = false;
        bool regular = false;
        bool directory = false;
        quint64 device = 0;
        quint64 inode = 0;
    };
    Found look(const QString &folder, const QString &name);
    // A rename of ours in the folder: the listing follows it.
    void renamed(const QString &folder, const QString &from, const QString &to);

    // Looks at a folder by name before its listing is read.
    static constexpr int kLooksBeforeListing = 32;

private:
    struct Entry {
        quint64 inode = 0;
        unsigned char type = 0; // d_type
    };
    struct Folder {
        int looks = 0;
        bool listed = false;
        quint64 device = 0;
        QHash<QByteArray, Entry> names;
    };
    static bool list(const QString &folder, Folder &into);
    QHash<QString, Folder> m_folders;
};

// The rename of the file folder + oldName to newName, when a regular file (no link) is
// under the old name. With a look, the files are found through it.
Plan planRename(const QString &folder, const QString &oldName, const QString &newName, int row = 0,
                FolderLook *look = nullptr);

// True when the text can be handed to the system as (part of) a path: it holds no NUL,
// which would cut the path short there.
bool isSystemPath(const QString &path);

// $XDG_DATA_HOME/songrove/last-renaming.journal (~/.local/share/songrove/...).
QString journalPath();

struct JournalEntry {
    PlannedRename rename;
    bool done = false; // recorded as completed
    // The entry names exactly one file: an absolute folder ending with the separator, old
    // and new names each one path component, no NUL. An undo refuses any other entry.
    bool valid = true;
};

struct JournalRun {
    RenamingKind kind = RenamingKind::NameColumn;
    std::vector<JournalEntry> entries;
};

struct Journal {
    std::vector<JournalRun> runs; // in the order they ran
};

// The bytes of a journal: each run's plan, each followed by its completed renames.
QByteArray serializeJournal(const Journal &journal);
// The bytes of a run's plan, with no completed rename yet.
QByteArray serializeRun(RenamingKind kind, const std::vector<PlannedRename> &plan);
// The record that plan entry index of the last run has been renamed.
QByteArray doneRecord(size_t index);

// Reads a journal; nullopt, with the reason in *why, unless every run's plan is whole and
// every line is one of ours (a record cut short at the very end, the program killed while
// writing it, is left out). Reads the journals of the previous version too.
std::optional<Journal> parseJournal(QByteArrayView bytes, QString *why = nullptr);

// What is at the journal's place.
struct JournalFile {
    enum class State {
        None,    // no journal
        Read,    // journal holds it
        Damaged, // not a journal of ours (problem says why, as a message to show)
    };
    State state = State::None;
    Journal journal;
    QString problem;
};
JournalFile readJournal(const QString &path);

// Where an entry's file is now: the planned file (device and inode, a regular file) is
// looked for under both names.
enum class EntryFile {
    UnderNewName, // under the new name, and not (also) under the old one
    UnderOldName, // under the old name
    Elsewhere,    // under neither
};
EntryFile whereIs(const PlannedRename &rename, FolderLook *look = nullptr);

// True when an undo has something to do for the entry: it was recorded as done, its file
// is under the new name (moved, the record lost to a kill), or it is refused (not valid).
bool toTakeBack(const JournalEntry &entry);
// The run an undo takes back: the last one with an entry to take back; null when none.
const JournalRun *lastUndoableRun(const Journal &journal);

class JournalWriter;

// What JournalWriter::begin made of the journal.
struct JournalStart {
    enum class Status {
        Written,    // the plan is in the journal: writer takes the records
        Busy,       // another program renames (or undoes) now: the run must not start
        Unwritable, // the run goes on without a journal and cannot be undone
    };
    Status status = Status::Written;
    std::unique_ptr<JournalWriter> writer;
    QString reason; // the system's words, for Unwritable
};

// Holds the journal's lock while it lives: no other program renames or undoes meanwhile.
class JournalLock
{
public:
    enum class Result { Taken, Busy, Failed };
    // Takes the lock of the journal at path (creating its folder); reason, when given,
    // holds the system's words on Failed.
    static std::unique_ptr<JournalLock> take(const QString &path, Result *result,
                                             QString *reason = nullptr);
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // The journal's folder, open.
    int folder() const { return m_folder; }

private:
    JournalLock(int folder, int lock) : m_folder(folder), m_lock(lock) {}
    int m_folder = -1;
    int m_lock = -1;
};

// Writes a journal in place of the one at the lock's journal, through a temporary file in
// its folder that is flushed to the disc and then renamed over the old one (a link at the
// journal's place is replaced, never followed). Returns the open temporary's descriptor
// (for appending), or -1 with the system's words in *reason.
int replaceJournal(const JournalLock &lock, const QString &path, QByteArrayView bytes,
                   QString *reason);
// Removes the journal (a link at its place included, never what it names).
void removeJournal(const JournalLock &lock, const QString &path);
// readJournal under the lock: through the lock's folder.
JournalFile readJournalLocked(const JournalLock &lock, const QString &path);

// The journal of one run, open for its records, holding the journal's lock.
class JournalWriter
{
public:
    // Takes the lock, writes the plan as the journal's last run and opens it for the
    // records. The run before it stays in the journal when it has something to undo
    // (previousToKeep() chooses), so that this run's renaming nothing keeps it undoable.
    static JournalStart begin(const QString &path, RenamingKind kind,
                              const std::vector<PlannedRename> &plan);
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Records that plan entry index has been renamed. Records wait in memory until
    // batchBytes of them are there (0: each is written at once) or flush() is called; a
    // kill may lose the records not yet written, which costs nothing: an undo finds a
    // moved file by its device and inode under its new name.
    void recordDone(size_t index);
    // Writes the records that wait.
    void flush();
    void setBatchBytes(qsizetype bytes) { m_batchBytes = bytes; }

private:
    JournalWriter(QString path, std::unique_ptr<JournalLock> lock, int fd,
                  std::optional<JournalRun> previous)
        : m_path(std::move(path)),
          m_lock(std::move(lock)),
          m_fd(fd),
          m_previous(std::move(previous))
    {
    }
    QString m_path;
    std::unique_ptr<JournalLock> m_lock;
    int m_fd = -1;
    std::optional<JournalRun> m_previous; // the run kept before this one
    QByteArray m_pending;
    qsizetype m_batchBytes = 0;
    bool m_anyDone = false;
};

// Renames one planned file (renameNoReplace) and records it in the journal (may be null)
// when it moved.
RenameResult performRename(const PlannedRename &rename, JournalWriter *journal, size_t index);

// How a run went with its journal.
struct RunJournal {
    JournalStart::Status status = JournalStart::Status::Written;
    QString reason; // for Unwritable
};

// The whole plan in order, journal first (path empty: no journal); onResult is called after
// each file. With the journal Busy nothing is renamed. For renamings whose run has nothing
// else to do between the files.
RunJournal runPlan(const std::vector<PlannedRename> &plan, RenamingKind kind, const QString &path,
                   const std::function<void(size_t index, const RenameResult &result)> &onResult);

} // namespace songrove::fileops
