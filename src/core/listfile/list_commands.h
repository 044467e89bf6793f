#pragma once

#include "core/catalogue/catalogue.h"
#include "core/listfile/list_file.h"
#include "core/text/work_progress.h"

#include <QString>

#include <functional>

// The three list-file commands of the main window on the catalogue. The window runs the
// file dialogs (through askFileName) and shows the failure message; these functions do
// the rest.
namespace songrove::listfile {

// A failure the user must see.
struct Failure {
    enum class Kind {
        NotListFile,     // wrong identification line
        NotValidInteger, // a count line that is no integer
        Open,            // the file could not be opened for reading
        Write,           // the file could not be created or written
    };
    Kind kind = Kind::Open;
    QString message;
};

struct Outcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    Failure failure;  // Failed
    QString fileName; // the file read or written (Done)

    bool ok() const { return status == Status::Done; }
    // Save list carries out the confirm-save dialog's pending action (quit, new scan)
    // unless the write failed, also when the save dialog was cancelled.
    bool runPendingAction() const { return status != Status::Failed; }
};

// Returns the chosen file name, or an empty text when the user cancelled.
using AskFileName = std::function<QString()>;

// Open list file: prepares the table (fixed list widths, m empty numbered rows, the
// list-file header set), reads the file into the table and stores it (StoreTable). The
// list file name is forgotten. On a failure the table stays as far as the load got and
// the stores keep the previous catalogue.
// The progress counts the rows read.
Outcome openListFile(Catalogue &catalogue, const QString &fileName,
                     const WorkProgress &progress = {});

// Reads a list file row by row into the sink, without a catalogue: each row's cells are
// handed over and dropped. The failures are those of Open list file.
Outcome readListRows(const QString &fileName, const RowSink &sink);

// Writes the table to the file atomically; on success the file becomes the list file
// name and modified goes false. On a failure nothing of the catalogue changes and the
// old file, if any, stays whole.
Outcome writeListFile(Catalogue &catalogue, const QString &fileName);

// Save list as: asks for a name (cancelled: nothing changes), then writes.
Outcome saveListAs(Catalogue &catalogue, const AskFileName &askFileName);

// Save list: writes to the known list file name, or runs Save list as when none is known.
Outcome saveList(Catalogue &catalogue, const AskFileName &askFileName);

// The save dialog's default extension: "sgl" is added to a file name without one.
QString withDefaultSuffix(const QString &fileName);

} // namespace songrove::listfile
