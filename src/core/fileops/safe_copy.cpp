#include "core/fileops/safe_copy.h"

#include "core/text/file_names.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace songrove::fileops {
namespace {

// A file descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

CopyResult failed(int error)
{
    return {CopyStatus::Failed, systemText(error)};
}

// Copies every byte of in (from its start) to out. 0, or the errno of the failure.
int copyData(int in, int out)
{
    if (::lseek(in, 0, SEEK_SET) < 0)
        return errno;
    bool kernelCopy = true;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            kernelCopy = false;
            break;
        }
        return errno;
    }
    if (!kernelCopy
        && (::lseek(in, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0
            || ::ftruncate(out, 0) < 0))
        return errno;
    static constexpr std::size_t kBuffer = 256 * 1024;
    auto buffer = std::make_unique<char[]>(kBuffer);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), kBuffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.get() + done, std::size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Data, times and a flush to the disc, so that what appears under the target name is whole.
int fillCopy(int source, const struct stat &sourceStat, int copy)
{
    if (const int error = copyData(source, copy))
        return error;
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    if (::futimens(copy, times) < 0)
        return errno;
    if (::fsync(copy) < 0)
        return errno;
    return 0;
}

// The copy through an unnamed temporary file (O_TMPFILE), linked under the name when whole.
// Nothing when the file system or the system lacks a part of it: the caller then takes
// the named temporary.
std::optional<CopyResult> copyThroughUnnamed(int source, const struct stat &sourceStat, int dir,
                                             const QByteArray &name)
{
    Fd copy(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, sourceStat.st_mode & 0777));
    if (!copy.valid())
        return std::nullopt;
    if (const int error = fillCopy(source, sourceStat, copy.get()))
        return failed(error); // the unnamed file goes with its descriptor
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(copy.get());
    if (::linkat(AT_FDCWD, procPath.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return CopyResult{CopyStatus::Copied, {}};
    if (errno == EEXIST)
        return CopyResult{CopyStatus::TargetExists, {}};
    if (::linkat(copy.get(), "", dir, name.constData(), AT_EMPTY_PATH) == 0)
        return CopyResult{CopyStatus::Copied, {}};
    if (errno == EEXIST)
        return CopyResult{CopyStatus::TargetExists, {}};
    return std::nullopt; // no /proc and no right to link by descriptor
}

// Moves the whole temporary file tmp in dir to name without replacing anything. The
// temporary is gone afterwards, whatever the result.
CopyResult placeNamedTemporary(int dir, const QByteArray &tmp, const QByteArray &name)
{
    auto dropTemporary = [&] { ::unlinkat(dir, tmp.constData(), 0); };
    if (::linkat(dir, tmp.constData(), dir, name.constData(), 0) == 0) {
        dropTemporary();
        return {CopyStatus::Copied, {}};
    }
    if (errno == EEXIST) {
        dropTemporary();
        return {CopyStatus::TargetExists, {}};
    }
    // A file system without hard links (FAT, exFAT, some network shares).
    if (::renameat2(dir, tmp.constData(), dir, name.constData(), RENAME_NOREPLACE) == 0)
        return {CopyStatus::Copied, {}};
    if (errno == EEXIST) {
        dropTemporary();
        return {CopyStatus::TargetExists, {}};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        const int error = errno;
        dropTemporary();
        return failed(error);
    }
    // Neither: claim the name with an exclusive create, then move the whole copy over the
    // empty claim, which is ours.
    Fd claim(::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!claim.valid()) {
        const int error = errno;
        dropTemporary();
        return error == EEXIST ? CopyResult{CopyStatus::TargetExists, {}} : failed(error);
    }
    if (::renameat(dir, tmp.constData(), dir, name.constData()) == 0)
        return {CopyStatus::Copied, {}};
    const int error = errno;
    ::unlinkat(dir, name.constData(), 0);
    dropTemporary();
    return failed(error);
}

CopyResult copyThroughNamed(int source, const struct stat &sourceStat, int dir,
                            const QByteArray &name)
{
    QByteArray tmp;
    Fd copy;
    for (int attempt = 0; attempt < 16 && !copy.valid(); ++attempt) {
        tmp = ".songrove-copy-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        copy.reset(::openat(dir, tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            sourceStat.st_mode & 0777));
        if (!copy.valid() && errno != EEXIST)
            return failed(errno);
    }
    if (!copy.valid())
        return failed(EEXIST);
    if (const int error = fillCopy(source, sourceStat, copy.get())) {
        ::unlinkat(dir, tmp.constData(), 0);
        return failed(error);
    }
    return placeNamedTemporary(dir, tmp, name);
}

} // namespace

QString fileNameComponent(const QString &nameCell)
{
    const QString component = nameCell.mid(nameCell.lastIndexOf(QLatin1Char('/')) + 1);
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return {};
    return component;
}

CopyResult copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                             const QString &nameCell)
{
    return detail::copyFileNoReplace(sourcePath, targetFolder, nameCell, true);
}

CopyResult detail::copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                                     const QString &nameCell, bool allowUnnamed)
{
    const QString component = fileNameComponent(nameCell);
    if (component.isEmpty())
        return {CopyStatus::BadName, {}};
    const QByteArray name = filenames::toBytes(component);

    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    Fd source(::open(filenames::nativePath(sourcePath).constData(),
                     O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {CopyStatus::SourceMissing, {}};
        return failed(errno);
    }
    struct stat sourceStat {
    };
    if (::fstat(source.get(), &sourceStat) < 0)
        return failed(errno);
    if (!S_ISREG(sourceStat.st_mode))
        return {CopyStatus::NotAFile, {}};
    ::fcntl(source.get(), F_SETFL, ::fcntl(source.get(), F_GETFL) & ~O_NONBLOCK);

    Fd dir(::open(filenames::nativePath(targetFolder).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return failed(errno);

    // An existing name (a dangling link too) is left alone without reading a byte; the
    // placing step refuses to replace anything that appears meanwhile.
    struct stat targetStat {
    };
    if (::fstatat(dir.get(), name.constData(), &targetStat, AT_SYMLINK_NOFOLLOW) == 0)
        return {CopyStatus::TargetExists, {}};

    if (allowUnnamed) {
        if (auto result = copyThroughUnnamed(source.get(), sourceStat, dir.get(), name))
            return *result;
    }
    return copyThroughNamed(source.get(), sourceStat, dir.get(), name);
}

} // namespace songrove::fileops
