/*
 * Creates files under unused names in a folder and clears out old ones, treating a document and
 * its lock file as a pair. takeNewFile claims a name by creating an empty file, and writeNewFile
 * has the caller's function fill it. removeOldHandedOnFiles lists the folder, decides on the
 * documents first and on the locks afterwards, since a lock may go only when its document did not
 * stay.
 */
#include "core/office/handed_on.h"

#include "core/text/file_names.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove::office {

namespace {

// Names tried before the folder counts as full.
constexpr int kMostNames = 100000;

const QByteArray kLockPrefix = QByteArrayLiteral(".~lock.");

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

OfficeResult cannotWriteIn(const QString &folder, int error)
{
    return OfficeResult::failure(
        OfficeErrorKind::CannotWrite,
        officemsg::cannotWrite(QDir::toNativeSeparators(folder), systemText(error)));
}

// The lock file an office program keeps beside a document it has open.
QByteArray lockNameOf(const QByteArray &document)
{
    return kLockPrefix + document + '#';
}

bool isLockName(const QByteArray &name)
{
    // The length test demands a document name between prefix and '#': ".~lock.#" itself counts as
    // an ordinary file.
    return name.startsWith(kLockPrefix) && name.endsWith('#')
        && name.size() > kLockPrefix.size() + 1;
}

QByteArray documentOfLock(const QByteArray &lock)
{
    // ".~lock.a.xlsx#" gives "a.xlsx": 7 bytes go in front and 1 at the end.
    return lock.mid(kLockPrefix.size(), lock.size() - kLockPrefix.size() - 1);
}

} // namespace

QString handedOnFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/songrove/exports");
}

NewFile takeNewFile(const QString &folder, const QString &baseName, const QString &suffix)
{
    NewFile taken;
    // mkpath returns only a bool, so errno is cleared first to keep an earlier failure's code out
    // of the message; EACCES stands in when none was set.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        taken.error = cannotWriteIn(folder, errno ? errno : EACCES);
        return taken;
    }
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (int i = 1; i <= kMostNames; ++i) {
        const QString path = i == 1
            ? prefix + baseName + QLatin1Char('.') + suffix
            : prefix + QStringLiteral("%1 (%2).%3").arg(baseName).arg(i).arg(suffix);
        // O_EXCL makes the test for an existing name and the creation one step, so two programs
        // cannot both get the same name.
        const int fd = ::open(filenames::toBytes(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            taken.path = path;
            return taken;
        }
        // Only a name already in use is worth another try; other errors, such as a missing
        // permission, end the search.
        if (errno != EEXIST) {
            taken.error = cannotWriteIn(folder, errno);
            return taken;
        }
    }
    taken.error = cannotWriteIn(folder, EEXIST);
    return taken;
}

NewFile writeNewFile(const QString &folder, const QString &baseName, const QString &suffix,
                     const WriteFile &write)
{
    NewFile file = takeNewFile(folder, baseName, suffix);
    if (file.path.isEmpty())
        return file;
    // The callback gets the path of an existing empty file, so it must be able to write over one.
    file.error = write(file.path);
    if (!file.error.ok()) {
        QFile::remove(file.path);
        file.path.clear();
    }
    return file;
}

int removeOldHandedOnFiles(const QString &folder, const QDateTime &now)
{
    // The descriptor ties the later fstatat and unlinkat calls to this very folder, even if its
    // path is renamed meanwhile.
    const int dirFd = ::open(filenames::toBytes(folder).constData(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR *dir = ::fdopendir(dirFd);
    // On success the stream owns the descriptor and closedir closes it; on failure it must be
    // closed here.
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const qint64 cutoff = now.toSecsSinceEpoch() - kHandedOnKeepSeconds;
    struct Entry {
        QByteArray name;
        bool old;
    };
    std::vector<Entry> documents;
    std::vector<Entry> locks;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat info;
        // A link is judged as itself, not by its target, and so is skipped like a folder.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode))
            continue;
        const Entry e{name, qint64(info.st_mtim.tv_sec) < cutoff};
        (isLockName(name) ? locks : documents).push_back(e);
    }
    const auto hasEntry = [](const std::vector<Entry> &entries, const QByteArray &name) {
        return std::any_of(entries.begin(), entries.end(),
                           [&name](const Entry &e) { return e.name == name; });
    };

    int removed = 0;
    // Documents that stay because they are recent, locked or could not be removed. A lock of
    // whatever age protects its document here.
    std::vector<QByteArray> kept;
    for (const Entry &document : documents) {
        if (document.old && !hasEntry(locks, lockNameOf(document.name))
            && ::unlinkat(dirFd, document.name.constData(), 0) == 0) {
            ++removed;
        } else {
            kept.push_back(document.name);
        }
    }
    for (const Entry &lock : locks) {
        const QByteArray document = documentOfLock(lock.name);
        if (lock.old && std::find(kept.begin(), kept.end(), document) == kept.end()
            && ::unlinkat(dirFd, lock.name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace songrove::office
