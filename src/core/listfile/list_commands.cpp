#include "core/listfile/list_commands.h"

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
void prepareTable(Catalogue &catalogue)
{
    catalogue.widths = kListWidths;
    const int m = std::max(0, catalogue.storedCount());
    catalogue.setRowCountUnnumbered(m);
    for (int r = 0; r <= m; ++r) {
        for (QString &cell : catalogue.row(r))
            cell.clear();
    }
    catalogue.setListFileHeaders();
}

// The prepared rows numbered: m numbered rows with every other cell empty.
void numberRows(Catalogue &catalogue, int m)
{
    for (int r = 1; r <= std::min(m, catalogue.rowCount()); ++r)
        catalogue.row(r)[0] = QString::number(r);
}

} // namespace

Outcome openListFile(Catalogue &catalogue, const QString &fileName, const WorkProgress &progress)
{
    const int prepared = std::max(0, catalogue.storedCount());
    prepareTable(catalogue);

    QString reason;
    std::optional<QByteArray> bytes = readRegularFile(fileName, &reason);
    if (!bytes) {
        numberRows(catalogue, prepared);
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, reason));
    }

    // The rows go straight into the table and, while their texts are fresh, into the
    // stores: what StoreTable does after the load.
    int columns = 0;
    int rows = 0;
    RowSink sink;
    sink.begin = [&](int dataRows, int declaredColumns) {
        rows = dataRows;
        columns = std::clamp(declaredColumns, 0, kColumnCount);
        if (columns == 0) { // no cell of the file is read: the rows keep their numbers
            numberRows(catalogue, prepared);
            catalogue.setRowCount(dataRows);
        } else {
            catalogue.setRowCountUnnumbered(dataRows);
        }
        catalogue.resizeStores(dataRows);
    };
    sink.row = [&](int r, TableRow &cells) {
        TableRow &target = catalogue.row(r);
        for (int c = 0; c < columns; ++c)
            std::swap(target[static_cast<size_t>(c)], cells[static_cast<size_t>(c)]);
        catalogue.storeRow(r);
        advance(progress, r, rows);
    };
    const ReadResult read = parse(*bytes, sink);
    bytes.reset();
    if (read.stage != ReadResult::Stage::Complete)
        numberRows(catalogue, prepared);
    switch (read.stage) {
    case ReadResult::Stage::BadIdentification:
        return failed(Failure::Kind::NotListFile, kNotListFile);
    case ReadResult::Stage::BadRowCount:
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
    case ReadResult::Stage::BadColumnCount:
        catalogue.setRowCount(read.dataRows);
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
    case ReadResult::Stage::Complete:
        break;
    }
    catalogue.setStoredCount(read.dataRows);
    catalogue.listFileName.reset();

    Outcome outcome;
    outcome.fileName = fileName;
    return outcome;
}

Outcome readListRows(const QString &fileName, const RowSink &sink)
{
    QString reason;
    std::optional<QByteArray> bytes = readRegularFile(fileName, &reason);
    if (!bytes)
        return failed(Failure::Kind::Open, kCannotOpen.arg(fileName, reason));
    RowSink rows = sink;
    if (!rows.begin)
        rows.begin = [](int, int) {}; // else the rows would be kept in the result
    const ReadResult read = parse(*bytes, rows);
    switch (read.stage) {
    case ReadResult::Stage::BadIdentification:
        return failed(Failure::Kind::NotListFile, kNotListFile);
    case ReadResult::Stage::BadRowCount:
    case ReadResult::Stage::BadColumnCount:
        return failed(Failure::Kind::NotValidInteger, kNotValidInteger.arg(read.offendingLine));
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

    catalogue.listFileName = fileName;
    catalogue.modified = false;
    Outcome outcome;
    outcome.fileName = fileName;
    return outcome;
}

Outcome saveListAs(Catalogue &catalogue, const AskFileName &askFileName)
{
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
    if (!catalogue.listFileName)
        return saveListAs(catalogue, askFileName);
    return writeListFile(catalogue, *catalogue.listFileName);
}

QString withDefaultSuffix(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + kDefaultSuffix;
    return fileName + QLatin1Char('.') + kDefaultSuffix;
}

} // namespace songrove::listfile
