#pragma once

#include "core/catalogue/catalogue.h"
#include "core/text/save_file.h"
#include "core/text/work_progress.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The list file (.sgl): an identification line, the row count with the header row, the
// column count, then every data row as one line per cell followed by one empty line, and
// a closing "Russia". Every line ends with CR LF.
namespace songrove::listfile {

inline constexpr char kIdentification[] = "Songrove file..";
inline constexpr char kClosingLine[] = "Russia";

// The column widths Open list file sets before loading.
inline constexpr ColumnWidths kListWidths = {40, 90, 140, 190, 155, 155, 200, 55, 100, 100};

// Rows that a damaged file declares beyond its end are read as empty rows, but at most
// this many more than its lines can hold: a count of 2147483647 in a small file makes no
// million empty rows.
inline constexpr int kMaxMissingRows = 1000;

// The most data rows a file can give whose lines after line 3 number `lines`, with
// `columns` cells per row: the rows those lines hold (c + 1 lines each, the last one
// perhaps cut short) and kMaxMissingRows more.
qint64 maxDataRows(qint64 lines, int columns);

enum class Encoding {
    Windows1251, // the normal form, every old list
    Utf8,        // with a byte-order mark, when a cell holds a character Windows-1251 lacks
};

// The encoding a catalogue's list file is written in.
Encoding encodingFor(const Catalogue &catalogue);

// The bytes of the list file of the catalogue's table (rows 1 to n, columns 0 to 9).
// A CR, LF or CR LF inside a cell is written as one blank, so that the file keeps its
// line structure.
QByteArray serialize(const Catalogue &catalogue);

// The same bytes, put into the sink a piece at a time. False when the sink refused a piece.
bool writeList(const Catalogue &catalogue, SaveSink &sink);

// What reading a list file gave.
struct ReadResult {
    enum class Stage {
        BadIdentification, // line 1 is not the identification line
        BadRowCount,       // line 2 is not a decimal integer
        BadColumnCount,    // line 3 is not a decimal integer
        ReadError,         // the file could not be read to its end (reason: readError)
        Complete,
    };
    Stage stage = Stage::BadIdentification;
    QString offendingLine;   // BadRowCount, BadColumnCount
    QString readError;       // ReadError: the system's reason
    int declaredRows = 0;    // line 2 (valid from BadColumnCount on)
    int declaredColumns = 0; // line 3 (Complete)
    // The data rows read (Complete): max(0, declaredRows - 1), bounded by maxDataRows.
    // Columns beyond 9 are read and dropped; columns the file lacks stay empty. For
    // BadColumnCount: the rows a column count of 0 would give.
    int dataRows = 0;
    std::vector<TableRow> rows; // parse() only
    Encoding encoding = Encoding::Windows1251;
};

// Reads a list file: lines end with LF, with or without CR before it; every other CR is
// dropped; lines missing at the end read as empty; nothing after the declared rows is read.
ReadResult parse(const QByteArray &bytes);

// The bytes read from a file at a time; a line longer than that widens the buffer.
inline constexpr qsizetype kReadPieceBytes = qsizetype(1) << 20;

// The same read straight into the catalogue's table: the rows read replace its data rows
// (the header row and the stores stay as they are). The file is read pieceBytes at a time
// from the descriptor, which is closed at the end; the progress counts the bytes read of
// the file's size. Before a complete read the table's rows are left as the read left them.
ReadResult readIntoTable(int fd, Catalogue &catalogue, qsizetype pieceBytes = kReadPieceBytes,
                         const WorkProgress &progress = {});

// Where the data rows go when no table takes them: `row` is given every row (1 to the number
// read, rows missing at the end of the file as empty ones) to take its cells from.
struct RowSink {
    std::function<void(int row, TableRow &cells)> row;
};

// The same read handed row by row to the sink: nothing of the rows is kept.
ReadResult readRows(int fd, const RowSink &sink, qsizetype pieceBytes = kReadPieceBytes);

} // namespace songrove::listfile
