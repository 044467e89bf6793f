/*
 * Reads an .xls file in a forked child, which parses it, encodes the whole result and writes it to
 * a pipe. The parent collects the bytes until the pipe ends, reaps the child and decodes them only
 * if it exited with 0. encodeResult() and decodeResult() must agree on the stream: magic, status,
 * then either an error or the non-empty cells closed by a row of 0. When no pipe or child can be
 * had, the file is read in the calling process.
 */
#include "core/office/xls_reader.h"

#include "core/office/biff8_reader.h"
#include "core/office/import_messages.h"
#include "core/text/file_names.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace songrove {

namespace {

// Reads the workbook in this process.
SheetResult readXlsHere(const QString &path, const ReadLimits &limits)
{
    SheetResult result;
    const int fd = ::open(filenames::nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read below.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        result.error = ImportError{ImportErrorKind::CannotOpen, importmsg::cannotOpen(path)};
        return result;
    }
    if (st.st_size > limits.maxXlsBytes) {
        ::close(fd);
        result.error = ImportError{
            ImportErrorKind::TooLarge,
            importmsg::damaged(path, importmsg::fileTooLarge(limits.maxXlsBytes))};
        return result;
    }
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    // The buffer starts uninitialised. If reading ended early, for instance because the file
    // shrank after fstat(), the unread tail must not reach readBiff8().
    bytes.truncate(got);
    return readBiff8(bytes, path, limits);
}

// The reading of the file's bytes runs in a child process that hands the values back
// through a pipe: whatever a damaged workbook does to the reader ends only the child, and
// the import reports it like any other damage.
constexpr quint32 kStreamMagic = 0x534758u;
// The limit holds for each wait, not for the whole transfer. The child encodes everything before
// it sends, so the first wait spans the entire parsing.
constexpr int kChildSilenceMs = 60000; // a child that sends nothing this long is stopped

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done,
                                  static_cast<size_t>(bytes.size() - done));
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
    // No stream version is set: both ends are the same running program, so their defaults match.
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
                out << qint32(r) << qint32(c) << quint8(static_cast<quint8>(v.kind)) << v.number
                    << v.text;
        }
    }
    // Rows count from 1, so 0 can mark the end. A stream cut short lacks it and is reported as
    // damaged instead of passing for a smaller sheet.
    out << qint32(0);
    return bytes;
}

SheetResult decodeResult(const QByteArray &bytes, const QString &path, const ReadLimits &limits)
{
    SheetResult result;
    // Clears the cells stored so far, so that an error never comes with half a sheet.
    auto damagedResult = [&] {
        result.values = ValueArray();
        result.error = ImportError{
            ImportErrorKind::Damaged,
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
        // ErrorValue is the last ImportErrorKind. A kind added after it must move this bound, or
        // its errors turn into Damaged; the same goes for CellKind::Error below.
        if (in.status() != QDataStream::Ok || kind < 0
            || kind > static_cast<int>(ImportErrorKind::ErrorValue))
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
        // set() checks the position again, so a row of -1 or a column past the limits ends as
        // damage and never becomes an index.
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
        // _exit() skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice. Its code tells the parent whether everything was
        // written.
        const bool sent = writeAll(fds[1], encodeResult(readXlsHere(path, limits)));
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now; while it stayed open, read() would
    // never report the end of the stream.
    QByteArray bytes;
    bool stopped = false;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, kChildSilenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // 0 is the timeout, a negative value a failed poll(). When the child merely closes its
        // end, poll() returns a positive number and read() then gives 0.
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
    // Waiting comes after the pipe is drained: a child with more to send than the pipe holds would
    // block in write() and never exit. The wait also keeps it from staying a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has not exited normally, so whatever it had sent is dropped.
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        SheetResult result;
        result.error = ImportError{
            ImportErrorKind::Damaged,
            importmsg::damaged(path, QStringLiteral("the workbook cannot be read"))};
        return result;
    }
    return decodeResult(bytes, path, limits);
}

} // namespace songrove
