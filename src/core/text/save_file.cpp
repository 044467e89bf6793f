#include "core/text/save_file.h"

#include "core/text/file_names.h"
#include "core/text/read_file.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove {
namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

SaveFailure failure(SaveFailure::Stage stage, int error)
{
    return SaveFailure{stage, systemText(error)};
}

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes it and gives close's error (0 when none).
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// 0, or the errno of the write that failed.
int writeAll(int fd, QByteArrayView bytes, off_t offset = -1)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const size_t want = static_cast<size_t>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        const ssize_t put = offset < 0 ? ::write(fd, bytes.data() + done, want)
                                       : ::pwrite(fd, bytes.data() + done, want, offset + done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return ENOSPC;
        done += put;
    }
    return 0;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path of the file a chain of symbolic links ends at (the path itself when it is no
// link); that file need not exist. Nothing when the chain is too long.
std::optional<QByteArray> followLinks(QByteArray path, int *error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), target, sizeof target);
        if (size < 0) {
            *error = errno;
            return std::nullopt;
        }
        const QByteArray next(target, size);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
    *error = ELOOP;
    return std::nullopt;
}

// A FIFO or a character device: the bytes go straight in.
std::optional<SaveFailure> writeStraight(const QByteArray &path, QByteArrayView bytes)
{
    Descriptor fd(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return failure(SaveFailure::Stage::Create, errno);
    if (const int error = writeAll(fd.get(), bytes))
        return failure(SaveFailure::Stage::Write, error);
    if (const int error = fd.close())
        return failure(SaveFailure::Stage::Write, error);
    return std::nullopt;
}

// A writable file in a folder that takes no temporary file: overwritten where it is.
std::optional<SaveFailure> writeInPlace(const QByteArray &path, QByteArrayView bytes)
{
    Descriptor fd(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return failure(SaveFailure::Stage::Create, errno);
    // The room first: a full disc or a size limit refuses before the old content changes.
    if (!bytes.isEmpty()) {
        const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return failure(SaveFailure::Stage::Write, reserved);
    }
    if (const int error = writeAll(fd.get(), bytes, 0))
        return failure(SaveFailure::Stage::Write, error);
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
        return failure(SaveFailure::Stage::Write, errno);
    if (const int error = fd.close())
        return failure(SaveFailure::Stage::Write, error);
    return std::nullopt;
}

QByteArray randomName(const QByteArray &name)
{
    return "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file in the folder: unnamed where the file system can, else named (then
// *named holds its name in the folder).
int createTemporary(int folder, const QByteArray &name, QByteArray *named)
{
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT))
        return fd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        *named = randomName(name);
        const int made = ::openat(folder, named->constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed temporary file a name in the folder; 0 or the errno.
int nameTemporary(int folder, int fd, const QByteArray &name)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, proc.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    // Without /proc: by the descriptor itself, which needs a privilege.
    if (::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

// Puts the complete temporary file in place of name (replacing it when it exists).
int putInPlace(int folder, int fd, const QByteArray &named, const QByteArray &name, bool exists)
{
    if (!named.isEmpty())
        return ::renameat(folder, named.constData(), folder, name.constData()) == 0 ? 0 : errno;
    if (!exists) {
        const int error = nameTemporary(folder, fd, name);
        if (error != EEXIST)
            return error;
        // Someone made the file meanwhile: replace it like an old one.
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temporary = randomName(name);
        const int error = nameTemporary(folder, fd, temporary);
        if (error == EEXIST)
            continue;
        if (error)
            return error;
        if (::renameat(folder, temporary.constData(), folder, name.constData()) == 0)
            return 0;
        const int renameError = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        return renameError;
    }
    return EEXIST;
}

// Every this many bytes written to the temporary file, the system is asked to start
// writing them to the disc, so that the disc works while the next pieces are made and the
// final flush has little left to wait for.
constexpr off_t kSendAhead = off_t(8) << 20;

// Writes into the temporary file.
class FileSink final : public SaveSink
{
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    bool put(QByteArrayView bytes) override
    {
        if (m_error)
            return false;
        m_error = writeAll(m_fd, bytes);
        if (m_error)
            return false;
        m_written += bytes.size();
        if (m_written - m_sent >= kSendAhead) {
            // Only a hint: a failure shows in the flush at the end.
            ::sync_file_range(m_fd, m_sent, m_written - m_sent, SYNC_FILE_RANGE_WRITE);
            m_sent = m_written;
        }
        return true;
    }
    bool restart() override
    {
        if (m_error)
            return false;
        if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
            m_error = errno;
            return false;
        }
        m_written = m_sent = 0;
        return true;
    }
    // The errno of the write that failed, 0 when none did.
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
    off_t m_written = 0;
    off_t m_sent = 0;
};

// The save of either form: `whole` holds the content when the caller has it in one piece.
std::optional<SaveFailure> save(const QString &path, const SaveContent &content,
                                const QByteArrayView *whole)
{
    // The targets written straight or in place take the content whole.
    const auto withWhole = [&](const auto &write) {
        if (whole)
            return write(*whole);
        BytesSink sink;
        content(sink);
        return write(QByteArrayView(sink.bytes()));
    };

    // What the name stands for, through every link (the links of /proc too: /dev/stdout).
    const QByteArray native = filenames::nativePath(path);
    struct stat old;
    const bool exists = ::stat(native.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(SaveFailure::Stage::Create, errno);
    if (exists) {
        if (S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode))
            return withWhole([&](QByteArrayView bytes) { return writeStraight(native, bytes); });
        if (S_ISDIR(old.st_mode))
            return failure(SaveFailure::Stage::Create, EISDIR);
        if (!S_ISREG(old.st_mode))
            return SaveFailure{SaveFailure::Stage::Create, notRegularFileReason()};
    }
    int error = 0;
    const std::optional<QByteArray> target = followLinks(native, &error);
    if (!target)
        return failure(SaveFailure::Stage::Create, error);
    // A file the user may not write is not replaced behind its back.
    if (exists && ::faccessat(AT_FDCWD, target->constData(), W_OK, AT_EACCESS) != 0)
        return failure(SaveFailure::Stage::Create, errno);

    const QByteArray name = nameOf(*target);
    Descriptor folder(::open(folderOf(*target).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return failure(SaveFailure::Stage::Create, errno);
    QByteArray named;
    Descriptor temporary(createTemporary(folder.get(), name, &named));
    if (!temporary.valid()) {
        const int createError = errno;
        if (exists && (createError == EACCES || createError == EPERM))
            return withWhole([&](QByteArrayView bytes) { return writeInPlace(*target, bytes); });
        return failure(SaveFailure::Stage::Create, createError);
    }
    const auto dropNamed = [&] {
        if (!named.isEmpty())
            ::unlinkat(folder.get(), named.constData(), 0);
    };

    FileSink sink(temporary.get());
    if (!content(sink))
        error = sink.error() ? sink.error() : EIO;
    if (!error && ::fsync(temporary.get()) != 0)
        error = errno;
    if (!error && ::fchmod(temporary.get(), exists ? old.st_mode & 07777 : newFileMode()) != 0)
        error = errno;
    if (error) {
        dropNamed();
        return failure(SaveFailure::Stage::Write, error);
    }
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // The old file's owner where the system lets us (root saving a user's file).
        const int owned = ::fchown(temporary.get(), old.st_uid, old.st_gid);
        static_cast<void>(owned);
    }

    error = putInPlace(folder.get(), temporary.get(), named, name, exists);
    if (error) {
        dropNamed();
        return failure(SaveFailure::Stage::Write, error);
    }
    // The new name on the disc too; a folder that cannot be opened for it is left alone.
    Descriptor listing(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.valid())
        ::fsync(listing.get());
    return std::nullopt;
}

} // namespace

std::optional<SaveFailure> saveFileAtomically(const QString &path, QByteArrayView bytes)
{
    return save(
        path, [&](SaveSink &sink) { return sink.put(bytes); }, &bytes);
}

std::optional<SaveFailure> saveFileAtomically(const QString &path, const SaveContent &content)
{
    return save(path, content, nullptr);
}

} // namespace songrove
