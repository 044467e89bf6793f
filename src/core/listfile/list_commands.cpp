/*
 * Opens and saves list files and reports each result as an Outcome. openListFile() reads into the
 * catalogue's table, while readListRows() hands the rows to a sink and needs no catalogue.
 * saveList() and saveListAs() both end in writeListFile(), the one place here that records a file
 * name in the catalogue.
 */
#include "core/listfile/list_commands.h"

#include "core/catalogue/row_writer.h"
#include "core/listfile/list_file.h"
#include "core/listfile/messages.h"
#include "core/text/read_file.h"
#include "core/text/save_file.h"

#include <QFileInfo>

#include <algorithm>

namespace songrove::listfile {
namespace {

Outcome failed(Failure::Kind kind, const QString &message)
{
    Outcome outcome;
    outcome.status = Outcome::Status::Failed;
    outcome.failure = {kind, message};
    return outcome;
}

// Open list file's step before reading: the fixed list widths, m rows with every cell
// empty, the list-file header set. The number cells are set by numberRows, unless the
// rows read from the file set them.
void prepareTable(Catalogue &catalogue, int m)
{
    catalogue.widths = kListWidths;
    RowWriter rows = RowWriter::replacingTable(catalogue, m);
    for (int r = 0; r < m; ++r)
        rows.addRow();
    catalogue.setListFileHeaders();
}

// The prepared rows numbered: m numbered rows with every other cell empty.
void numberRows(Catalogue &catalogue, int m)
{
    // Rows are counted from 1 here. The bound keeps setCell() within the table when it has fewer
    // than m rows.
    for (int r = 1; r <= std::min(m, catalogue.rowCount()); ++r)
        catalogue.setCell(Column::Number, r, QString::number(r));
}

} // namespace

Outcome openListFile(Catalogue &catalogue, const QString &fileName, const WorkProgress &progress)
{
    // A negative count is taken as 0, which prepares a table without rows.
    const int prepared = std::max(0, catalogue.storedCount());
    // Done before the file is opened, so even a name that cannot be opened leaves emptied rows,
    // not the previous contents.
    prepareTable(catalogue, prepared);

    QString reason;
    const int fd = openRegularFile(fileName, &reason);
    if (fd < 0) {
        numberRows(catalogue, prepared);
        // The two-argument form of arg() substitutes in one pass, so a "%2" inside the file name
        // is not replaced by the reason.
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, reason));
    }

    // The rows go straight into the table, which then becomes the stores.
    const ReadResult read = readIntoTable(fd, catalogue, kReadPieceBytes, progress);
    switch (read.stage) {
    case ReadResult::Stage::BadIdentification:
        numberRows(catalogue, prepared);
        return failed(Failure::Kind::NotListFile, kNotListFile);
    case ReadResult::Stage::BadRowCount:
        numberRows(catalogue, prepared);
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
    case ReadResult::Stage::BadColumnCount:
        numberRows(catalogue, prepared);
        // The row count was read before the column count failed, so the table takes it. Numbering
        // came first and covers the prepared rows only: with 3 prepared and 5 declared, rows 1 to
        // 3 are numbered here.
        catalogue.setRowCount(read.dataRows);
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
    case ReadResult::Stage::ReadError:
        // Prepared a second time to drop the rows that reached the table before the read broke
        // off.
        prepareTable(catalogue, prepared);
        numberRows(catalogue, prepared);
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, read.readError));
    case ReadResult::Stage::Complete:
        break;
    }
    if (read.declaredColumns <= 0) // no cell of the file is read: the rows keep their numbers
        numberRows(catalogue, read.dataRows);
    catalogue.StoreTable();
    // With no name kept, the next saveList() goes to saveListAs() and asks for one.
    catalogue.listFileName.reset();

    Outcome outcome;
    outcome.fileName = fileName;
    return outcome;
}

Outcome readListRows(const QString &fileName, const RowSink &sink)
{
    QString reason;
    const int fd = openRegularFile(fileName, &reason);
    if (fd < 0)
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, reason));
    const ReadResult read = readRows(fd, sink);
    switch (read.stage) {
    case ReadResult::Stage::BadIdentification:
        return failed(Failure::Kind::NotListFile, kNotListFile);
    case ReadResult::Stage::BadRowCount:
    // Both bad counts share a message here; there is no table whose rows would have to be
    // adjusted.
    case ReadResult::Stage::BadColumnCount:
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
    case ReadResult::Stage::ReadError:
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, read.readError));
    case ReadResult::Stage::Complete:
        break;
    }
    Outcome outcome;
    outcome.fileName = fileName;
    return outcome;
}

Outcome writeListFile(Catalogue &catalogue, const QString &fileName)
{
    const auto content = [&](SaveSink &sink) { return writeList(catalogue, sink); };
    if (const auto failure = saveFileAtomically(fileName, content)) {
        const QString &message = failure->stage == SaveFailure::Stage::Create ? kCannotCreate
                                                                              : kCannotWrite;
        return failed(Failure::Kind::Write, message.arg(fileName, failure->reason));
    }

    // Reached only after a successful save. A failure returns earlier and leaves the previous name
    // and the modified flag as they were.
    catalogue.listFileName = fileName;
    catalogue.modified = false;
    Outcome outcome;
    outcome.fileName = fileName;
    return outcome;
}

Outcome saveListAs(Catalogue &catalogue, const AskFileName &askFileName)
{
    // An askFileName that is not set counts as an empty answer, and so as cancelled; nothing is
    // written.
    const QString chosen = askFileName ? askFileName() : QString();
    if (chosen.isEmpty()) {
        Outcome outcome;
        outcome.status = Outcome::Status::Cancelled;
        return outcome;
    }
    return writeListFile(catalogue, withDefaultSuffix(chosen));
}

Outcome saveList(Catalogue &catalogue, const AskFileName &askFileName)
{
    // Once a save has recorded a name, later saves write to it without asking.
    if (!catalogue.listFileName)
        return saveListAs(catalogue, askFileName);
    return writeListFile(catalogue, *catalogue.listFileName);
}

QString withDefaultSuffix(const QString &fileName)
{
    // suffix() is the part after the last dot of the file name, without its folders. So "songs.v2"
    // stays as it is, "songs." gets only the suffix, and "songs" gets the dot and the suffix.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + kDefaultSuffix;
    return fileName + QLatin1Char('.') + kDefaultSuffix;
}

} // namespace songrove::listfile
