/*
 * Picks the reader for a workbook by its leading bytes, and holds the helpers for date serials,
 * cell names and the growing cell array. readWorkbook() first makes sure the file can be read,
 * then asks detectWorkbookFormat(), which looks inside a zip to tell xlsx from ods, and passes the
 * path on. No open file is handed over: each step takes the path again. A failure comes back as
 * the error of the SheetResult.
 */
#include "core/office/workbook_reader.h"

#include "core/office/import_messages.h"
#include "core/office/ods_reader.h"
#include "core/office/xls_reader.h"
#include "core/office/xlsx_reader.h"
#include "core/office/zip_archive.h"
#include "core/text/read_file.h"

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

// The first bytes of a file, byte-exact by its name; false when it cannot be read.
bool readHead(const QString &path, QByteArray *head)
{
    QString reason;
    const int fd = openRegularFile(path, &reason);
    if (fd < 0)
        return false;
    char buffer[8];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // A file shorter than eight bytes is no failure: the head is then shorter, even empty, and
    // matches no signature longer than itself.
    if (got < 0)
        return false;
    *head = QByteArray(buffer, static_cast<qsizetype>(got));
    return true;
}

} // namespace

QDateTime dateTimeOfSerial(double serial)
{
    // The bounds keep the product below well inside a qint64 (3000000 days are about 2.6e14 ms),
    // and NaN and infinity never reach llround(). Outside them the result is an invalid QDateTime.
    if (!std::isfinite(serial) || serial < -700000 || serial > 3000000)
        return {};
    // Round to the millisecond first, so that 0.5 days is exactly noon.
    const qint64 ms = std::llround(serial * kMsPerDay);
    qint64 days = ms / kMsPerDay;
    qint64 rest = ms % kMsPerDay;
    // The remainder takes the sign of ms, so times before the epoch need a borrow: serial -0.25
    // gives days 0 and rest -21600000, which become day -1 and 64800000, 18:00 on 1899-12-29.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

double serialOfDateTime(const QDateTime &dateTime)
{
    const qint64 days = kEpoch.daysTo(dateTime.date());
    return static_cast<double>(days) + dateTime.time().msecsSinceStartOfDay() / double(kMsPerDay);
}

QString cellName(int row, int column)
{
    QString letters;
    // The letters have no zero digit, hence the c - 1: column 28 gives B, then (28 - 1) / 26 = 1
    // gives A, so "AB"; column 26 is a plain "Z".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

const CellValue &ValueArray::value(int row, int column) const
{
    static const CellValue empty;
    if (row < 1 || column < 1 || row > lastRow())
        return empty;
    const auto &cells = m_rows[static_cast<size_t>(row - 1)];
    if (column > static_cast<int>(cells.size()))
        return empty;
    return cells[static_cast<size_t>(column - 1)];
}

bool ValueArray::set(int row, int column, CellValue value, const ReadLimits &limits)
{
    if (row < 1 || column < 1 || row > limits.maxRows || column > limits.maxColumns)
        return false;
    if (value.isEmpty())
        return true;
    if (row > lastRow())
        m_rows.resize(static_cast<size_t>(row));
    auto &cells = m_rows[static_cast<size_t>(row - 1)];
    if (column > static_cast<int>(cells.size())) {
        // The gap left of the cell counts too: in a row of 3 cells, setting column 10 adds 7.
        // Writing to a column the row already has adds none.
        const qint64 grow = column - static_cast<qint64>(cells.size());
        if (m_cells + grow > limits.maxCells)
            return false;
        cells.resize(static_cast<size_t>(column));
        m_cells += grow;
    }
    cells[static_cast<size_t>(column - 1)] = std::move(value);
    m_lastColumn = std::max(m_lastColumn, column);
    return true;
}

WorkbookFormat detectWorkbookFormat(const QString &path)
{
    QByteArray head;
    if (!readHead(path, &head))
        return WorkbookFormat::Unknown;
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head == ole2)
        return WorkbookFormat::Xls;
    // The second signature is the end record, with which an empty zip starts.
    if (!head.startsWith("PK\x03\x04") && !head.startsWith("PK\x05\x06"))
        return WorkbookFormat::Unknown;
    const bool odsName = path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive);
    ZipArchive archive;
    if (!archive.openFile(path)) // a damaged zip: the reader of its kind reports the damage
        return odsName ? WorkbookFormat::Ods : WorkbookFormat::Xlsx;
    if (archive.contains(QStringLiteral("xl/workbook.xml")))
        return WorkbookFormat::Xlsx;
    if (archive.contains(QStringLiteral("content.xml")))
        return WorkbookFormat::Ods;
    bool ok = false;
    // Comparing only the start also accepts longer types, such as that of a spreadsheet template.
    const QByteArray mime = archive.readEntry(QStringLiteral("mimetype"), 256, &ok);
    if (ok && mime.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        return WorkbookFormat::Ods;
    // A zip whose content names neither format: let the name decide which reader reports.
    return odsName ? WorkbookFormat::Ods : WorkbookFormat::Xlsx;
}

SheetResult readWorkbook(const QString &path, const ReadLimits &limits,
                         const WorkProgress &progress)
{
    QByteArray head;
    // Detection answers Unknown for an unreadable file as well, so this check is what tells
    // CannotOpen from NotWorkbook.
    if (!readHead(path, &head)) {
        SheetResult result;
        result.error = ImportError{ImportErrorKind::CannotOpen, importmsg::cannotOpen(path)};
        return result;
    }
    switch (detectWorkbookFormat(path)) {
    case WorkbookFormat::Xlsx:
        return readXlsxFile(path, limits, progress);
    case WorkbookFormat::Ods:
        return readOdsFile(path, limits, progress);
    case WorkbookFormat::Xls:
        return readXls(path, limits);
    case WorkbookFormat::Unknown:
        break;
    }
    SheetResult result;
    result.error = ImportError{ImportErrorKind::NotWorkbook, importmsg::notWorkbook(path)};
    return result;
}

} // namespace songrove
