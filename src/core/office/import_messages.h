/*
 * Builds the texts of the import, putting the path, cell, limit or detail given by the caller into
 * fixed sentences.
 */
#pragma once

#include <QString>

// The texts the workbook readers and the Excel import report to the user.
namespace songrove::importmsg {

inline QString cannotOpen(const QString &path)
{
    return QStringLiteral("Cannot open the file \"%1\".").arg(path);
}
inline QString notWorkbook(const QString &path)
{
    return QStringLiteral(
               "The file \"%1\" is not an Excel (.xlsx, .xls) or OpenDocument (.ods) workbook.")
        .arg(path);
}
inline QString damaged(const QString &path, const QString &detail)
{
    // Both arguments go in with one call, so a "%2" within the path is not taken for the place of
    // the detail.
    return QStringLiteral("The workbook \"%1\" is damaged or cannot be read: %2").arg(path, detail);
}
inline QString noWorksheet()
{
    // Lower case without a full stop, because the ODS reader passes it as the detail that ends the
    // text of damaged().
    return QStringLiteral("the workbook has no worksheet");
}
inline QString tooLarge(qint64 cells)
{
    // The number is the limit that was exceeded, not the size of the worksheet.
    return QStringLiteral("The worksheet is too large to import (more than %1 cells).").arg(cells);
}
inline QString cellOutOfRange(const QString &cell)
{
    // Takes free text as well as a cell name: the ODS reader passes "column 20000" or "row
    // 2000000" style positions.
    return QStringLiteral("The worksheet has a cell beyond the largest sheet size (%1).").arg(cell);
}
inline QString cellTextTooLong(const QString &cell, qint64 limit)
{
    return QStringLiteral(
               "The text of cell %1 is longer than %2 characters: the worksheet cannot be "
               "imported.")
        .arg(cell)
        .arg(limit);
}
inline QString unpacksTooFar(qint64 ratio)
{
    // The ratio is the permitted maximum, not the one reached.
    return QStringLiteral("a part of the workbook unpacks to more than %1 times its packed size")
        .arg(ratio);
}
inline QString fileTooLarge(qint64 bytes)
{
    return QStringLiteral("the file is larger than %1 bytes").arg(bytes);
}
inline QString singleCell()
{
    // importValues also gives this text when the last row and column are 0.
    return QStringLiteral(
        "The worksheet's used range is a single cell: there is no table to import.");
}
inline QString singleRow()
{
    return QStringLiteral("The worksheet has only one used row: there is no table to import.");
}
inline QString singleColumn()
{
    return QStringLiteral("The worksheet has only one used column: there is no table to import.");
}
inline QString notText(const QString &cell)
{
    return QStringLiteral(
               "Cell %1 holds a number, date, truth value or error where a text is expected.")
        .arg(cell);
}
inline QString errorValue(const QString &cell, const QString &code)
{
    // importValues passes the text kept in the error cell as the code.
    return QStringLiteral("Cell %1 holds the error value %2, which cannot be turned into text.")
        .arg(cell, code);
}

// The result text of a finished import.
inline QString imported(int records)
{
    return QStringLiteral("Import from Ms Excel file ") + QString::number(records)
        + QStringLiteral(" record(s)");
}
// The wait text while a workbook is read.
inline QString waiting()
{
    return QStringLiteral("Подождите...");
}

} // namespace songrove::importmsg
