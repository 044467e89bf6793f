#include "core/office/xls_reader.h"

#include "core/office/import_messages.h"
#include "core/text/file_names.h"

#include <freexl.h>

namespace songrove {

namespace {

QString freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("the compound document structure is damaged");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("the document holds no workbook");
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("the workbook's character set is not supported");
    default:
        return QStringLiteral("the workbook cannot be read (code %1)").arg(code);
    }
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a spreadsheet serial.
std::optional<double> serialOfText(const QString &text, unsigned char type)
{
    if (type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            return std::nullopt;
        return t.msecsSinceStartOfDay() / 86400000.0;
    }
    QDateTime dt;
    if (type == FREEXL_CELL_DATETIME)
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!dt.isValid())
        return std::nullopt;
    return serialOfDateTime(dt);
}

} // namespace

SheetResult readXls(const QString &path, const ReadLimits &limits)
{
    SheetResult result;
    auto failWith = [&](ImportErrorKind kind, const QString &message) {
        result.values = ValueArray();
        result.error = ImportError{kind, message};
        return result;
    };

    const void *handle = nullptr;
    const int opened = freexl_open(filenames::nativePath(path).constData(), &handle);
    struct Closer {
        const void *&h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    if (opened != FREEXL_OK) {
        if (opened == FREEXL_FILE_NOT_FOUND)
            return failWith(ImportErrorKind::CannotOpen, importmsg::cannotOpen(path));
        return failWith(ImportErrorKind::Damaged, importmsg::damaged(path, freexlReason(opened)));
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return failWith(ImportErrorKind::Damaged,
                        importmsg::damaged(path, QStringLiteral("the workbook is password-protected")));
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return failWith(ImportErrorKind::Damaged, importmsg::damaged(path, importmsg::noWorksheet()));
    int rc = freexl_select_active_worksheet(handle, 0);
    if (rc != FREEXL_OK)
        return failWith(ImportErrorKind::Damaged, importmsg::damaged(path, freexlReason(rc)));
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    if (rc != FREEXL_OK)
        return failWith(ImportErrorKind::Damaged, importmsg::damaged(path, freexlReason(rc)));
    if (rows > static_cast<unsigned>(limits.maxRows) || columns > limits.maxColumns)
        return failWith(ImportErrorKind::TooLarge, importmsg::cellOutOfRange(cellName(
                                                       static_cast<int>(std::min<unsigned>(rows, 1u << 30)), columns)));

    ValueArray &values = result.values;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            rc = freexl_get_cell_value(handle, r, c, &cell);
            if (rc != FREEXL_OK)
                return failWith(ImportErrorKind::Damaged, importmsg::damaged(path, freexlReason(rc)));
            CellValue value;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                value = CellValue::ofNumber(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                value = CellValue::ofNumber(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                value = CellValue::ofText(QString::fromUtf8(cell.value.text_value ? cell.value.text_value : ""));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                const QString text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
                const auto serial = serialOfText(text, cell.type);
                value = serial ? CellValue::ofDate(*serial) : CellValue::ofText(text);
                break;
            }
            default:
                break;
            }
            if (value.isEmpty())
                continue;
            if (!values.set(static_cast<int>(r) + 1, c + 1, std::move(value), limits))
                return failWith(ImportErrorKind::TooLarge, importmsg::tooLarge(limits.maxCells));
        }
    }
    return result;
}

} // namespace songrove
