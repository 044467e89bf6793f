#pragma once

#include "core/lyrics/lyrics_reader.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A song file's lyrics read from disk, and what the index keys a file by.
namespace songrove::lyrics {

// A file as the index knows it: its size and its last-modification time.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch

    bool operator==(const FileStamp &) const = default;
};

// No karaoke file comes near this size; a larger one is read this far, as a cut file.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 20;

struct FileBytes {
    std::optional<QByteArray> bytes; // nullopt: the file could not be read (reason says why)
    QString reason;
    FileStamp stamp;  // of the file that was read
    bool cut = false; // larger than kMaxFileBytes
};

// The whole file (up to kMaxFileBytes), with the stamp of the file opened. Only a regular
// file is read: a FIFO, a device or a folder is refused before a byte is read.
FileBytes readWholeFile(const QString &path);

// The stamp of a regular file; nullopt when there is none at the path.
std::optional<FileStamp> statFile(const QString &path);

// The same for many files, most of them in the same folders: the folder of the last file
// stays open, and a file of it is looked up from there, not down its whole path again.
class FolderStamps
{
public:
    FolderStamps() = default;
    ~FolderStamps();
    FolderStamps(const FolderStamps &) = delete;
    FolderStamps &operator=(const FolderStamps &) = delete;

    std::optional<FileStamp> stamp(const QString &path);

private:
    QByteArray m_folder;
    int m_fd = -1;
};

struct LyricsFile {
    std::optional<Lyrics> lyrics; // nullopt: the file could not be read (reason says why)
    QString reason;
    FileStamp stamp;
};

LyricsFile readLyricsFile(const QString &path);

} // namespace songrove::lyrics
