#pragma once

#include "core/office/zip_archive.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace songrove {

// What a worksheet cell holds.
enum class CellKind : unsigned char { Empty, Text, Number, Date, Truth, Error };

// One cell of a worksheet, with its kind kept.
struct CellValue {
    CellKind kind = CellKind::Empty;
    // Number: the value. Date: the spreadsheet serial (days since 1899-12-30, the
    // fraction is the time of day). Truth: 1 or 0.
    double number = 0;
    // Text: the text. Error: the error code as the sheet shows it, such as "#DIV/0!".
    QString text;

    static CellValue ofText(QString t) { return {CellKind::Text, 0, std::move(t)}; }
    static CellValue ofNumber(double v) { return {CellKind::Number, v, {}}; }
    static CellValue ofDate(double serial) { return {CellKind::Date, serial, {}}; }
    static CellValue ofTruth(bool b) { return {CellKind::Truth, b ? 1.0 : 0.0, {}}; }
    static CellValue ofError(QString code) { return {CellKind::Error, 0, std::move(code)}; }

    bool isEmpty() const { return kind == CellKind::Empty; }
    bool operator==(const CellValue &) const = default;
};

// The local date and time of a spreadsheet serial (1900 date system, 1899-12-30 = 0).
QDateTime dateTimeOfSerial(double serial);
// The serial of a date and time.
double serialOfDateTime(const QDateTime &dateTime);

// "A1" notation of a cell; row and column from 1.
QString cellName(int row, int column);

// Largest sheet that any reader accepts, and the caps against hostile files.
struct ReadLimits {
    int maxRows = 1048576;
    int maxColumns = 16384;
    // Cells held in memory (the used cells and the empty ones left of them in their row).
    qint64 maxCells = 16 * 1024 * 1024;
    // How far a part of a zipped workbook may unpack. Parts are read as a stream and never
    // held whole, so their size is bounded by their packing, not by a number of bytes.
    InflateGuard inflate;
    // Bytes of a .xls file, which is read whole (its sheets hold at most 65,536 rows).
    qint64 maxXlsBytes = qint64(512) << 20;
    // Characters of one cell's text: Excel's 32,767 and room to spare. A file whose
    // compact markup unfolds into more (runs of spaces) is refused.
    qsizetype maxCellText = 65536;
};

// The first worksheet's used range: values indexed from 1 by row and column. The last
// used row and column are those of the last non-empty cell (0 for an empty sheet).
class ValueArray
{
public:
    int lastRow() const { return static_cast<int>(m_rows.size()); }
    int lastColumn() const { return m_lastColumn; }
    qint64 cellCount() const { return m_cells; }

    // Row and column from 1; outside the used range an empty value.
    const CellValue &value(int row, int column) const;

    // Readers fill the array through these. set() ignores empty values; it returns false
    // when the cell lies beyond the limits or the cell cap is reached.
    bool set(int row, int column, CellValue value, const ReadLimits &limits);

private:
    std::vector<std::vector<CellValue>> m_rows;
    int m_lastColumn = 0;
    qint64 m_cells = 0;
};

// Why reading or importing a workbook failed.
enum class ImportErrorKind {
    CannotOpen,  // missing or unreadable file
    NotWorkbook, // neither a zip workbook nor an OLE2 compound document
    Damaged,     // the workbook's structure or XML cannot be read
    TooLarge,    // beyond the sheet or memory limits
    SheetShape,  // a used range the import cannot handle (one cell, one row, one column)
    NotText,     // a non-text value where the import compares texts
    ErrorValue,  // an error value in the part of the sheet that becomes the table
};

struct ImportError {
    ImportErrorKind kind;
    QString message;
};

// A value array or the reason there is none.
struct SheetResult {
    ValueArray values;
    std::optional<ImportError> error;
    bool ok() const { return !error.has_value(); }
};

enum class WorkbookFormat { Unknown, Xlsx, Xls, Ods };

// The format by the file's content: a zip holding a spreadsheet (xlsx or ods) or an OLE2
// compound document (xls). The name's extension decides only between zip formats whose
// content names neither.
WorkbookFormat detectWorkbookFormat(const QString &path);

// Reads the first worksheet of a workbook of any supported format. The progress counts the
// bytes of the worksheet read (none for .xls, which is read whole at once).
SheetResult readWorkbook(const QString &path, const ReadLimits &limits = {},
                         const WorkProgress &progress = {});

} // namespace songrove
