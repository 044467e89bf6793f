#include "core/fileops/safe_rename.h"

#include "core/text/file_names.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove::fileops {
namespace {

using detail::Route;

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Moves from to the free name to; 0 or the errno of the failure. EEXIST whenever to
// names an existing entry.
int moveToFreeName(const QByteArray &from, const QByteArray &to, Route route)
{
    if (route == Route::Auto) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
            == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        route = Route::LinkUnlink; // the file system does not know the flag
    }
    if (route == Route::LinkUnlink) {
        if (::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0)
                return 0;
            const int error = errno;
            ::unlink(to.constData()); // the file keeps its old name only
            return error;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
            return errno;
        route = Route::CheckThenMove; // the file system has no hard links
    }
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The folder part of a native path, with its trailing separator ("" for a bare name).
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// The new name finds the old file itself, though the folder does not list that name: a
// file system that ignores letter case. (Two hard links of one file are both listed.)
bool newNameIsTheFileItself(const QByteArray &from, const QByteArray &to)
{
    struct stat a, b;
    if (::lstat(from.constData(), &a) != 0 || ::lstat(to.constData(), &b) != 0)
        return false;
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return false;
    const QByteArray folder = folderOf(to);
    return !detail::listsName(folder, to.mid(folder.size()));
}

RenameResult failure(RenameStatus status, int error)
{
    return RenameResult{status, systemWords(error)};
}

RenameResult resultOf(int error)
{
    switch (error) {
    case 0:
        return RenameResult{RenameStatus::Renamed, {}};
    case EEXIST:
    case ENOTEMPTY:
        return failure(RenameStatus::TargetExists, error);
    case ENOENT:
        return failure(RenameStatus::SourceMissing, error);
    default:
        return failure(RenameStatus::Failed, error);
    }
}

} // namespace

bool isOneComponent(const QString &name)
{
    const QByteArray bytes = filenames::toBytes(name);
    return !bytes.isEmpty() && bytes != "." && bytes != ".." && !bytes.contains('/')
        && !bytes.contains('\0');
}

namespace detail {

bool listsName(const QByteArray &folder, const QByteArray &name)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return true;
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (name == entry->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Moves from to to through a free temporary name in the folder of to; for a new name that
// the file system takes for the old one.
RenameResult renameThroughTemporary(const QByteArray &from, const QByteArray &to, Route route)
{
    const QByteArray folder = folderOf(to);
    QByteArray temporary;
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        temporary = folder + ".songrove-rename-"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        error = moveToFreeName(from, temporary, route);
    }
    if (error != 0)
        return resultOf(error == EEXIST ? EIO : error);
    error = moveToFreeName(temporary, to, route);
    if (error == 0)
        return RenameResult{RenameStatus::Renamed, {}};
    if (moveToFreeName(temporary, from, route) != 0) {
        return RenameResult{RenameStatus::Failed,
                            systemWords(error) + QStringLiteral("; the file is now ")
                                + filenames::fromBytes(temporary)};
    }
    return resultOf(error);
}

RenameResult renameNoReplace(const QString &folder, const QString &oldName, const QString &newName,
                             Route route)
{
    if (!isOneComponent(newName))
        return RenameResult{RenameStatus::BadName, {}};
    const QByteArray from = filenames::toBytes(folder + oldName);
    const QByteArray to = filenames::toBytes(folder + newName);
    if (from == to)
        return RenameResult{RenameStatus::Unchanged, {}};
    const int error = moveToFreeName(from, to, route);
    if (error == EEXIST && newNameIsTheFileItself(from, to))
        return renameThroughTemporary(from, to, route);
    return resultOf(error);
}

} // namespace detail

RenameResult renameNoReplace(const QString &folder, const QString &oldName, const QString &newName)
{
    return detail::renameNoReplace(folder, oldName, newName, detail::Route::Auto);
}

} // namespace songrove::fileops
