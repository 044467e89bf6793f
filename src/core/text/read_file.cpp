/*
 * Opens files by name, refuses whatever is not a regular file, and reads the content into memory
 * up to an optional limit. readRegularFile chains the two steps: openRegularFile checks the type
 * and hands over a descriptor, and readAndClose consumes it, closing it on success and on failure
 * alike. Errors travel as text through *reason, which is written only on failure.
 */
#include "core/text/read_file.h"

#include "core/text/file_names.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove {
namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString notRegularFileReason()
{
    return QStringLiteral("Not a regular file");
}

int openRegularFile(const QString &path, QString *reason)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(filenames::nativePath(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *reason = systemText(errno);
        return -1;
    }
    // The type is asked of the open descriptor, not of the path, so the file checked is the one
    // that will be read even if the name changes meanwhile. The reason is taken before close,
    // which may overwrite errno.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        *reason = systemText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = S_ISDIR(info.st_mode) ? systemText(EISDIR) : notRegularFileReason();
        ::close(fd);
        return -1;
    }
    // Non-blocking mode was wanted only for the open itself; the other status flags are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString &path, QString *reason, qint64 maxBytes)
{
    const int fd = openRegularFile(path, reason);
    if (fd < 0)
        return std::nullopt;
    return readAndClose(fd, reason, maxBytes);
}

std::optional<QByteArray> readAndClose(int fd, QString *reason, qint64 maxBytes)
{
    const qint64 limit = maxBytes >= 0 ? maxBytes : std::numeric_limits<qsizetype>::max();
    struct stat info;
    // The size is only a first guess. When fstat fails or reports 0, as for many files in /proc,
    // everything arrives through the probe buffer.
    const qint64 expected = ::fstat(fd, &info) == 0 ? std::min<qint64>(info.st_size, limit) : 0;
    QByteArray bytes(static_cast<qsizetype>(expected), Qt::Uninitialized);
    qint64 have = 0;
    char probe[65536];
    for (;;) {
        // Into the room the size promised first, then through a small buffer, so that a
        // file that grows while it is read costs no more than what it holds.
        const bool inRoom = have < bytes.size();
        // With a size of 100 and a limit of 70, the array has 70 bytes; once they are full, want
        // is 0 and the loop ends without another read. With no limit, reading goes on past 100
        // until read returns 0.
        const qint64 want = inRoom ? bytes.size() - have
                                   : std::min<qint64>(sizeof probe, limit - have);
        if (want <= 0)
            break;
        char *into = inRoom ? bytes.data() + have : probe;
        const ssize_t got = ::read(fd, into, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *reason = systemText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        // Past the promised size, the array grows by exactly what was read, so its size stays
        // equal to have and later reads keep using the probe.
        if (!inRoom)
            bytes.append(probe, static_cast<qsizetype>(got));
        have += got;
    }
    ::close(fd);
    // A file that shrank ends before the array is full; this cuts off the uninitialized tail.
    bytes.truncate(static_cast<qsizetype>(have));
    return bytes;
}

} // namespace songrove
