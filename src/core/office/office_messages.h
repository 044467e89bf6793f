#pragma once

#include <QString>

// The office module's own texts, and the result its writers and readers return.
namespace songrove {

enum class OfficeErrorKind {
    None,
    CannotWrite, // the file or its temporary copy could not be written or put in place
    TooLarge,    // the content does not fit the file format
};

struct OfficeResult {
    OfficeErrorKind kind = OfficeErrorKind::None;
    QString message;

    bool ok() const { return kind == OfficeErrorKind::None; }
    static OfficeResult success() { return {}; }
    static OfficeResult failure(OfficeErrorKind kind, const QString &message)
    {
        return {kind, message};
    }
};

namespace officemsg {

// %1 the file name, %2 the reason.
inline QString cannotWrite(const QString &file, const QString &reason)
{
    return QStringLiteral("Cannot write the file \"%1\": %2").arg(file, reason);
}
// %1 the number of rows of the sheet.
inline QString tooManyRows(int rows)
{
    return QStringLiteral("The table has %1 rows; a worksheet holds at most 1048576.").arg(rows);
}
// %1 the cell name, such as "C12".
inline QString cellTooLong(const QString &cell)
{
    return QStringLiteral(
               "The text of cell %1 is longer than the 32767 characters a cell can hold.")
        .arg(cell);
}
// A new workbook or document that no desktop application took: the file stays.
inline QString notOpened(const QString &file)
{
    return QStringLiteral(
               "No application opened the new file \"%1\". It stays there for you to open.")
        .arg(file);
}
inline QString nothingToExport()
{
    return QStringLiteral("The table has no rows to export.");
}

} // namespace officemsg
} // namespace songrove
