#include "core/fileops/play_rule.h"

#include "core/text/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace songrove::fileops {
namespace {

// Enough of a file to pass its leading blank lines and comments.
constexpr qsizetype kSniffBytes = 4096;

} // namespace

bool looksLikeDesktopEntry(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    while (!head.isEmpty()) {
        const qsizetype end = head.indexOf('\n');
        QByteArrayView line = end < 0 ? head : head.first(end);
        head = end < 0 ? QByteArrayView() : head.sliced(end + 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        return line.startsWith("[Desktop Entry]") || line.startsWith("[KDE Desktop Entry]");
    }
    return false;
}

PlayCheck checkPlayable(const QString &path)
{
    PlayCheck check;
    char resolved[PATH_MAX];
    if (!::realpath(filenames::nativePath(path).constData(), resolved))
        return check; // Missing
    const QByteArray target(resolved);
    check.resolvedPath = filenames::fromBytes(target);

    const int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        struct stat st {
        };
        check.verdict = ::stat(resolved, &st) == 0 && !S_ISREG(st.st_mode) ? PlayVerdict::NotAFile
                                                                           : PlayVerdict::Missing;
        return check;
    }
    struct stat st {
    };
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(kSniffBytes);
        const ssize_t got = ::read(fd, head.data(), std::size_t(head.size()));
        head.resize(got > 0 ? got : 0);
    }
    ::close(fd);

    if (!S_ISREG(st.st_mode))
        check.verdict = PlayVerdict::NotAFile;
    else if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        check.verdict = PlayVerdict::Executable;
    else if (target.endsWith(".desktop") || looksLikeDesktopEntry(head))
        check.verdict = PlayVerdict::Launcher;
    else
        check.verdict = PlayVerdict::Playable;
    return check;
}

} // namespace songrove::fileops
