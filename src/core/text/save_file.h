#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace songrove {

struct SaveFailure {
    enum class Stage {
        Create, // the target, or the temporary file beside it, could not be created or opened
        Write,  // writing, flushing or putting the file in place failed
    } stage;
    QString reason; // the system's words for the error that stopped the save
};

// The one routine through which the program saves a file (lists, settings, text, workbooks,
// documents): writes `bytes` to `path` and returns nothing on success.
//
// - A regular file, or a new one, is replaced atomically: the bytes go to an unnamed
//   temporary file in the same folder (O_TMPFILE; a named one where the file system lacks
//   it), flushed to the disc, given the old file's permissions (a new file those the umask
//   leaves) and only then put in place. A failure or a kill leaves the old file whole and
//   no temporary behind.
// - A symbolic link is followed: the file it names is replaced, the link stays.
// - A FIFO or a character device (/dev/stdout, /dev/null) is written straight into, as a
//   shell's redirection would.
// - A folder, or any other kind of file, is refused.
// - An existing file that the user may not write is refused.
// - A writable file in a folder that takes no new file (no write permission) is written
//   in place: its room is reserved first, so that a full disc refuses it before a byte of
//   it changes.
std::optional<SaveFailure> saveFileAtomically(const QString &path, QByteArrayView bytes);

} // namespace songrove
