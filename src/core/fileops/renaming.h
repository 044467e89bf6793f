#pragma once

#include "core/catalogue/catalogue.h"
#include "core/fileops/complex_name.h"
#include "core/fileops/rename_journal.h"
#include "core/fileops/rename_undo.h"
#include "core/text/work_progress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The renamings of the catalogue's files as use cases: the window and the command line
// both call these.
namespace songrove::fileops {

// What every renaming run needs from its caller.
struct RenameRunSetup {
    bool errorMessages = true; // "Messages about errors": show each failure as it happens
    QString journal;           // the journal to write (journalPath()); empty: none
    // Shows one failure message; called only while errorMessages is on.
    std::function<void(const QString &message)> showMessage;
    // The rename from the name column as run by another renaming (the clever renaming's
    // second phase): the kind its journal names, and its own failure text for a path
    // (empty: the name column's, by the main-store flag).
    RenamingKind kind = RenamingKind::NameColumn;
    std::function<QString(const QString &path)> failureText = {};
    // Counts the rows of the run done (may be empty).
    WorkProgress progress = {};
};

struct RenameRunReport {
    int renamed = 0;
    QStringList failures; // every failure message, in order, whether shown or not
    // Set when the run did not start (another program is renaming): nothing changed, and
    // this is to be shown.
    QString notStarted;
    // Set when the run could not write its journal: it renamed, but cannot be undone. To
    // be shown after the run, whatever "Messages about errors" says.
    QString journalWarning;

    // Every row of the run was done as asked: nothing failed and the run can be undone.
    bool allDone() const
    {
        return failures.isEmpty() && notStarted.isEmpty() && journalWarning.isEmpty();
    }
};

// The name each row's file has on disk (stored name, column 1 of the row store), index
// r - 1 for row r; empty for a row the store does not hold.
std::vector<QString> namesOnDisk(const Catalogue &catalogue);

// Rename from the name column (N12): every row whose name cell differs from the name its
// file has on disk is renamed to the cell text in its stored location. diskNames are the
// names the files have (namesOnDisk() taken before the table was last stored; null: the
// stored names now). Afterwards each row's stored name is the name its file really has,
// whatever was stored in between (a message box takes the activation from the main
// window, which stores the table), and a row whose rename failed shows that name in its
// cell too, so that no row names another row's file. A row without a file keeps its cell.
RenameRunReport renameFromNameColumn(Catalogue &catalogue, const RenameRunSetup &setup,
                                     const std::vector<QString> *diskNames = nullptr);

// The file system's limit for one name in a folder, in bytes.
qsizetype nameMaxBytes(const QString &folder);

struct ComplexRunReport {
    bool nothingChecked = false; // the run did not start: show fileopsmsg::kNothingChecked
    RenameRunReport run;
};

// Complex rename (TForm6's "Start renaming"): each row (each checked row with onlyChecked)
// whose file exists gets the composed name plus ".kar"; the row's stored name and its name
// cell follow, and a row that keeps its file's name shows it in both. Sets the skip-reload
// marker after a rename or an empty name. now is read once for every file.
ComplexRunReport complexRename(
    Catalogue &catalogue, const ComplexChoice &choice, const RenameRunSetup &setup,
    const std::function<QDateTime()> &now = &QDateTime::currentDateTime,
    const std::function<qsizetype(const QString &)> &nameMax = &nameMaxBytes);

// After an undo (restored in undo order): the row of each restored file gets the file's old
// name back, in the row store and in the name cell, when that row still names the file.
// Where the table moved since (a sort), the one row that names the file stands for it;
// where several rows name it, none is changed. No other row changes.
void applyUndoToCatalogue(Catalogue &catalogue, const std::vector<PlannedRename> &restored);

} // namespace songrove::fileops
