#include "core/office/xls_reader.h"

#include "core/office/import_messages.h"
#include "core/text/file_names.h"

#include <QDataStream>
#include <QIODevice>

#include <freexl.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Reads the workbook with libfreexl in this process.
SheetResult readXlsHere(const QString &path, const ReadLimits &limits)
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


// libfreexl is not safe on every damaged file (it can read past its own buffers), so it
// runs in a child process that hands the values back through a pipe: a damaged workbook
// then ends only the child, and the import reports it like any other damage.
constexpr quint32 kStreamMagic = 0x534758u;
constexpr int kChildSilenceMs = 60000; // a child that sends nothing this long is stopped

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray encodeResult(const SheetResult &result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kStreamMagic;
    if (!result.ok()) {
        out << quint8(1) << qint32(static_cast<int>(result.error->kind)) << result.error->message;
        return bytes;
    }
    out << quint8(0);
    const ValueArray &values = result.values;
    for (int r = 1; r <= values.lastRow(); ++r) {
        for (int c = 1; c <= values.lastColumn(); ++c) {
            const CellValue &v = values.value(r, c);
            if (!v.isEmpty())
                out << qint32(r) << qint32(c) << quint8(static_cast<quint8>(v.kind)) << v.number << v.text;
        }
    }
    out << qint32(0);
    return bytes;
}

SheetResult decodeResult(const QByteArray &bytes, const QString &path, const ReadLimits &limits)
{
    SheetResult result;
    auto damagedResult = [&] {
        result.values = ValueArray();
        result.error = ImportError{ImportErrorKind::Damaged,
                                   importmsg::damaged(path, QStringLiteral("the workbook cannot be read"))};
        return result;
    };
    QDataStream in(bytes);
    quint32 magic = 0;
    quint8 status = 0;
    in >> magic >> status;
    if (in.status() != QDataStream::Ok || magic != kStreamMagic)
        return damagedResult();
    if (status != 0) {
        qint32 kind = 0;
        QString message;
        in >> kind >> message;
        if (in.status() != QDataStream::Ok || kind < 0 || kind > static_cast<int>(ImportErrorKind::ErrorValue))
            return damagedResult();
        result.error = ImportError{static_cast<ImportErrorKind>(kind), message};
        return result;
    }
    for (;;) {
        qint32 row = 0;
        in >> row;
        if (in.status() != QDataStream::Ok)
            return damagedResult();
        if (row == 0)
            break;
        qint32 column = 0;
        quint8 kind = 0;
        CellValue value;
        in >> column >> kind >> value.number >> value.text;
        if (in.status() != QDataStream::Ok || kind > static_cast<quint8>(CellKind::Error))
            return damagedResult();
        value.kind = static_cast<CellKind>(kind);
        if (!result.values.set(row, column, std::move(value), limits))
            return damagedResult();
    }
    return result;
}

} // namespace

SheetResult readXls(const QString &path, const ReadLimits &limits)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return readXlsHere(path, limits);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return readXlsHere(path, limits);
    }
    if (pid == 0) {
        ::close(fds[0]);
        // What the library might print about a damaged file is of no use to anyone.
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        const bool sent = writeAll(fds[1], encodeResult(readXlsHere(path, limits)));
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray bytes;
    bool stopped = false;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, kChildSilenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            stopped = true;
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        SheetResult result;
        result.error = ImportError{ImportErrorKind::Damaged,
                                   importmsg::damaged(path, QStringLiteral("the workbook cannot be read"))};
        return result;
    }
    return decodeResult(bytes, path, limits);
}

} // namespace songrove
