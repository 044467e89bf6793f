#pragma once

#include "core/catalogue/catalogue.h"
#include "core/text/save_file.h"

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

// The same bytes, put into the sink a piece at a time (a list that turns out to need UTF-8
// restarts the sink). False when the sink refused a piece.
bool writeList(const Catalogue &catalogue, SaveSink &sink);

// What reading the bytes of a list file gave.
struct ReadResult {
    enum class Stage {
        BadIdentification, // line 1 is not the identification line
        BadRowCount,       // line 2 is not a decimal integer
        BadColumnCount,    // line 3 is not a decimal integer
        Complete,
    };
    Stage stage = Stage::BadIdentification;
    QString offendingLine;   // BadRowCount, BadColumnCount
    int declaredRows = 0;    // line 2 (valid from BadColumnCount on)
    int declaredColumns = 0; // line 3 (Complete)
    // The data rows read (Complete): max(0, declaredRows - 1), bounded by maxDataRows.
    // Columns beyond 9 are read and dropped; columns the file lacks stay empty.
    int dataRows = 0;
    std::vector<TableRow> rows;
    Encoding encoding = Encoding::Windows1251;
};

// Where the data rows go as they are read, instead of into ReadResult::rows: `begin` is
// given the number of data rows and the declared column count before the first row, `row`
// every row (1 to that number, rows missing at the end of the file as empty ones) to take
// its cells from.
struct RowSink {
    std::function<void(int dataRows, int declaredColumns)> begin;
    std::function<void(int row, TableRow &cells)> row;
};

// Reads a list file: lines end with LF, with or without CR before it; every other CR is
// dropped; lines missing at the end read as empty; nothing after the declared rows is read.
ReadResult parse(const QByteArray &bytes, const RowSink &sink = {});

} // namespace songrove::listfile
