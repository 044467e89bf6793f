/*
 * Reads a song file's bytes and lyrics, and takes the size and time stamps that show whether it
 * changed. readLyricsFile builds on readWholeFile, which stamps the descriptor it reads from,
 * while statFile and FolderStamps stamp by path without opening the file. All go through stampOf,
 * so their stamps compare directly.
 */
#include "core/lyrics/lyrics_file.h"

#include "core/text/file_names.h"
#include "core/text/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove::lyrics {

namespace {

FileStamp stampOf(const struct stat &info)
{
    return {qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

} // namespace

FileBytes readWholeFile(const QString &path)
{
    FileBytes out;
    const int fd = openRegularFile(path, &out.reason);
    if (fd < 0)
        return out;
    struct stat info;
    // Asked of the open descriptor, so a file put at the path meanwhile cannot lend its stamp. On
    // failure size stays -1 and cut is false.
    if (::fstat(fd, &info) == 0)
        out.stamp = stampOf(info);
    out.cut = out.stamp.size > kMaxFileBytes;
    out.bytes = readAndClose(fd, &out.reason, kMaxFileBytes);
    return out;
}

std::optional<FileStamp> statFile(const QString &path)
{
    struct stat info;
    if (::stat(filenames::nativePath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
}

FolderStamps::~FolderStamps()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<FileStamp> FolderStamps::stamp(const QString &path)
{
    const QByteArray native = filenames::nativePath(path);
    const qsizetype slash = native.lastIndexOf('/');
    // "a.kar" (-1), "/a.kar" (0) and a trailing slash would leave an empty folder or name.
    if (slash <= 0 || slash + 1 >= native.size())
        return statFile(path);
    const QByteArrayView folder(native.constData(), slash);
    // A folder that failed to open leaves m_fd negative, so the next call tries again.
    if (m_fd < 0 || folder != m_folder) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_folder = folder.toByteArray();
        m_fd = ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    struct stat info;
    if (m_fd < 0 || ::fstatat(m_fd, native.constData() + slash + 1, &info, 0) != 0
        || !S_ISREG(info.st_mode))
        return std::nullopt;
    return stampOf(info);
}

LyricsFile readLyricsFile(const QString &path)
{
    FileBytes file = readWholeFile(path);
    LyricsFile out;
    out.reason = std::move(file.reason);
    out.stamp = file.stamp;
    if (!file.bytes)
        return out;
    out.lyrics = readLyrics(*file.bytes);
    // NotMidi stays as it is.
    if (file.cut && out.lyrics->status == ReadStatus::Whole)
        out.lyrics->status = ReadStatus::Damaged;
    return out;
}

} // namespace songrove::lyrics
