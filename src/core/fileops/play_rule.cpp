/*
 * Resolves a path to its real file, opens that file and judges it by its type, name, first bytes
 * and mode bits. Type, mode and bytes are read through one descriptor, so they describe the same
 * file. The verdict then selects the message for a file that is refused.
 */
#include "core/fileops/play_rule.h"

#include "core/fileops/messages.h"
#include "core/fileops/rename_journal.h"
#include "core/fileops/song_types.h"
#include "core/text/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace songrove::fileops {

PlayCheck checkPlayable(const QString &path)
{
    PlayCheck check;
    if (!isSystemPath(path)) {
        check.verdict = PlayVerdict::BadPath;
        return check;
    }
    char resolved[PATH_MAX];
    if (!::realpath(filenames::nativePath(path).constData(), resolved))
        return check; // Missing
    const QByteArray target(resolved);
    check.resolvedPath = filenames::fromBytes(target);

    // O_NOFOLLOW: the name resolved is the file opened; O_NONBLOCK: a FIFO does not wait.
    const int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        // Opening failed, so only the type can still be told: a socket becomes NotAFile, while a
        // regular file without read permission stays under Missing.
        struct stat st {
        };
        check.verdict = ::lstat(resolved, &st) == 0 && !S_ISREG(st.st_mode) ? PlayVerdict::NotAFile
                                                                            : PlayVerdict::Missing;
        return check;
    }
    // Zeroed, so that a failed fstat leaves no regular type and ends as NotAFile.
    struct stat st {
    };
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(kSongHeadBytes);
        const ssize_t got = ::read(fd, head.data(), std::size_t(head.size()));
        head.resize(got > 0 ? got : 0);
    }
    ::close(fd);

    // The link's target is judged, not the link: a.mp3 pointing to run.sh is looked up as run.sh.
    // The song test comes before the mode test, so a script with mode 0755 is NotASong, not
    // Executable.
    const SongType *type = songTypeByName(check.resolvedPath);
    if (!S_ISREG(st.st_mode))
        check.verdict = PlayVerdict::NotAFile;
    else if (!type || !type->looksRight(head))
        check.verdict = PlayVerdict::NotASong;
    else if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        check.verdict = PlayVerdict::Executable;
    else
        check.verdict = PlayVerdict::Playable;
    return check;
}

QString playRefusal(const PlayCheck &check, const QString &path)
{
    switch (check.verdict) {
    case PlayVerdict::Playable:
    case PlayVerdict::Missing:
        break;
    case PlayVerdict::NotAFile:
        return fileopsmsg::playNotAFile(path);
    case PlayVerdict::NotASong:
        return fileopsmsg::playNotASong(path, songEndingsText());
    case PlayVerdict::Executable:
        return fileopsmsg::playExecutable(path);
    case PlayVerdict::BadPath:
        return fileopsmsg::playBadPath(path);
    }
    return fileopsmsg::cannotOpenFile(path);
}

} // namespace songrove::fileops
