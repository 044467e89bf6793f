#include "core/fileops/safe_copy.h"

#include "core/fileops/song_pairs.h"

#include "core/text/file_names.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Data and times: what appears under the target name after the flush is the whole copy.
int writeCopy(int source, const struct stat &sourceStat, int copy)
{
    if (const int error = copyData(source, copy))
        return error;
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    if (::futimens(copy, times) < 0)
        return errno;
    return 0;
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

// A named temporary in dir, created exclusively; -1 with errno on failure.
int createNamedTemporary(int dir, mode_t mode, QByteArray &tmp)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = ".songrove-copy-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        const int fd = ::openat(dir, tmp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                mode & 0777);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool isSystemText(const QString &text)
{
    return !text.contains(QChar(u'\0'));
}

// Most copies a batch keeps open at once, whatever the limit allows.
constexpr long kMostWaiting = 16384;
// Descriptors left to the rest of the program while a batch waits.
constexpr long kSpareDescriptors = 256;

} // namespace

QString fileNameComponent(const QString &nameCell)
{
    const QString component = nameCell.mid(nameCell.lastIndexOf(QLatin1Char('/')) + 1);
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return {};
    return component;
}

CopyBatch::CopyBatch(const QString &targetFolder, bool allowUnnamed)
    : m_folderPath(filenames::nativePath(targetFolder)), m_allowUnnamed(allowUnnamed)
{
    if (!isSystemText(targetFolder)) {
        m_folderError = EINVAL;
        return;
    }
    m_folder = ::open(m_folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        m_folderError = errno;
}

CopyBatch::~CopyBatch()
{
    finish();
    if (m_folder >= 0)
        ::close(m_folder);
    if (m_savedLimit >= 0) {
        struct rlimit limit {
        };
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
            limit.rlim_cur = static_cast<rlim_t>(m_savedLimit);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
}

size_t CopyBatch::budget()
{
    if (m_budget > 0)
        return m_budget;
    // The copies wait open until the flush: as many as the soft limit of open files allows,
    // raised towards the hard limit for the batch's life.
    struct rlimit limit {
    };
    long allowed = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        allowed = limit.rlim_cur == RLIM_INFINITY ? kMostWaiting + kSpareDescriptors
                                                  : static_cast<long>(limit.rlim_cur);
        const long wanted = kMostWaiting + kSpareDescriptors;
        if (allowed < wanted && limit.rlim_cur != limit.rlim_max) {
            const rlim_t saved = limit.rlim_cur;
            limit.rlim_cur = limit.rlim_max == RLIM_INFINITY
                ? static_cast<rlim_t>(wanted)
                : std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
            if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) {
                m_savedLimit = static_cast<long>(saved);
                allowed = static_cast<long>(limit.rlim_cur);
            }
        }
    }
    m_budget = static_cast<size_t>(std::clamp(allowed - kSpareDescriptors, 1L, kMostWaiting));
    return m_budget;
}

void CopyBatch::add(const QString &sourcePath, const QString &nameCell)
{
    const size_t index = m_results.size();
    m_results.push_back({CopyStatus::Failed, {}});
    const QString component = fileNameComponent(nameCell);
    if (component.isEmpty() || !isSystemText(sourcePath) || !isSystemText(nameCell)
        || m_folderError == EINVAL) {
        m_results.back() = {CopyStatus::BadName, {}};
        return;
    }
    copyOne(sourcePath, component, {false, index});
    // An MP3+G song's .cdg goes with it, under the song's base name.
    const qsizetype slash = sourcePath.lastIndexOf(QLatin1Char('/'));
    const QString folder = sourcePath.left(slash + 1);
    if (const std::optional<QString> partner = cdgPartnerName(folder, sourcePath.mid(slash + 1))) {
        m_partnerResults.push_back({CopyStatus::Failed, {}});
        copyOne(folder + *partner, partnerNewName(component, *partner),
                {true, m_partnerResults.size() - 1});
    }
}

CopyResult &CopyBatch::resultOf(Slot slot)
{
    return slot.partner ? m_partnerResults[slot.index] : m_results[slot.index];
}

void CopyBatch::copyOne(const QString &sourcePath, const QString &component, Slot slot)
{
    CopyResult &result = resultOf(slot);
    const QByteArray name = filenames::toBytes(component);

    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    Fd source(::open(filenames::nativePath(sourcePath).constData(),
                     O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.valid()) {
        result = errno == ENOENT || errno == ENOTDIR ? CopyResult{CopyStatus::SourceMissing, {}}
                                                     : failed(errno);
        return;
    }
    struct stat sourceStat {
    };
    if (::fstat(source.get(), &sourceStat) < 0) {
        result = failed(errno);
        return;
    }
    if (!S_ISREG(sourceStat.st_mode)) {
        result = {CopyStatus::NotAFile, {}};
        return;
    }
    ::fcntl(source.get(), F_SETFL, ::fcntl(source.get(), F_GETFL) & ~O_NONBLOCK);
    if (m_folder < 0) {
        result = failed(m_folderError);
        return;
    }

    // An existing name (a dangling link too) is left alone without reading a byte; the
    // placing step refuses to replace anything that appears meanwhile.
    struct stat targetStat {
    };
    if (::fstatat(m_folder, name.constData(), &targetStat, AT_SYMLINK_NOFOLLOW) == 0) {
        result = {CopyStatus::TargetExists, {}};
        return;
    }

    if (m_waiting.size() >= budget())
        finish();
    int copy = -1;
    QByteArray temporary;
    if (m_allowUnnamed) {
        copy = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, sourceStat.st_mode & 0777);
        if (copy < 0 && errno != EMFILE && errno != ENFILE && errno != ENOSPC && errno != EDQUOT)
            m_allowUnnamed = false; // the file system has no unnamed files: named ones from now
    }
    if (copy < 0 && !m_allowUnnamed)
        copy = createNamedTemporary(m_folder, sourceStat.st_mode, temporary);
    if (copy < 0) {
        result = failed(errno);
        return;
    }
    if (const int error = writeCopy(source.get(), sourceStat, copy)) {
        ::close(copy); // an unnamed copy goes with its descriptor
        if (!temporary.isEmpty())
            ::unlinkat(m_folder, temporary.constData(), 0);
        result = failed(error);
        return;
    }
    m_waiting.push_back({slot, copy, name, temporary});
}

void CopyBatch::finish()
{
    if (m_waiting.empty())
        return;
    // Every copy on the disc before the first of them gets its name.
    int flushError = 0;
    if (m_waiting.size() == 1 || ::syncfs(m_folder) != 0) {
        for (const Waiting &w : m_waiting) {
            if (::fsync(w.fd) != 0 && flushError == 0)
                flushError = errno;
        }
    }
    for (const Waiting &w : m_waiting) {
        if (flushError != 0) {
            resultOf(w.result) = failed(flushError);
            if (!w.temporary.isEmpty())
                ::unlinkat(m_folder, w.temporary.constData(), 0);
        } else {
            place(w);
        }
        ::close(w.fd);
    }
    m_waiting.clear();
    // The names on the disc too.
    ::fsync(m_folder);
}

void CopyBatch::place(const Waiting &w)
{
    CopyResult &result = resultOf(w.result);
    if (!w.temporary.isEmpty()) {
        result = placeNamedTemporary(m_folder, w.temporary, w.name);
        return;
    }
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(w.fd);
    if (::linkat(AT_FDCWD, procPath.constData(), m_folder, w.name.constData(), AT_SYMLINK_FOLLOW)
            == 0
        || ::linkat(w.fd, "", m_folder, w.name.constData(), AT_EMPTY_PATH) == 0) {
        result = {CopyStatus::Copied, {}};
        return;
    }
    if (errno == EEXIST) {
        result = {CopyStatus::TargetExists, {}};
        return;
    }
    // No /proc and no right to link by descriptor: the whole copy goes through a named
    // temporary instead, flushed on its own.
    struct stat st {
    };
    QByteArray temporary;
    const int named = ::fstat(w.fd, &st) == 0
        ? createNamedTemporary(m_folder, st.st_mode, temporary)
        : -1;
    if (named < 0) {
        result = failed(errno);
        return;
    }
    const int error = writeCopy(w.fd, st, named);
    if (error == 0 && ::fsync(named) == 0) {
        ::close(named);
        result = placeNamedTemporary(m_folder, temporary, w.name);
        return;
    }
    result = failed(error ? error : errno);
    ::close(named);
    ::unlinkat(m_folder, temporary.constData(), 0);
}

CopyResult copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                             const QString &nameCell)
{
    CopyBatch batch(targetFolder);
    batch.add(sourcePath, nameCell);
    batch.finish();
    return batch.results().front();
}

} // namespace songrove::fileops
