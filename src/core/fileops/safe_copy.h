#pragma once

#include <QString>

namespace songrove::fileops {

// What became of one copy.
enum class CopyStatus {
    Copied,        // the target now holds a whole copy of the source
    TargetExists,  // a file of that name was there already and was left untouched
    SourceMissing, // no file under the source path
    NotAFile,      // the source is a folder, a device or a pipe: nothing is copied
    BadName,       // the name has no usable file-name component (empty, "." or "..")
    Failed,        // the system refused (no target folder, full disc, no access, ...)
};

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString reason; // the system's words, for Failed

    bool copied() const { return status == CopyStatus::Copied; }
};

// The file-name component of a name cell: the text after its last separator. A name cell
// "../x.kar" or "sub/x.kar" gives "x.kar"; the result is empty when nothing usable is
// left ("", "." or "..").
QString fileNameComponent(const QString &nameCell);

// The one copy routine of the program (the copy command, the different-files filter):
// copies the file at sourcePath into the folder targetFolder under the file-name
// component of nameCell, and never overwrites anything.
//
// - The data go to a temporary file inside targetFolder (an unnamed one where the file
//   system has them), which is flushed and then linked under the target name, or moved
//   there by a rename that refuses to replace. A file of the target name that exists, or
//   appears meanwhile, is never touched: the result is TargetExists.
// - A copy that fails half way (a full disc, a read error) leaves no file under the
//   target name and no temporary file behind.
// - The copy gets the source's permission bits (less the umask, no set-id bits) and its
//   time of last modification, which the scan shows as the file's date and time.
// - Paths are texts as the scan stores them; non-UTF-8 bytes come back through
//   filenames::toBytes. targetFolder must exist: creating it is the caller's rule.
CopyResult copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                             const QString &nameCell);

namespace detail {
// The same, choosing the route: without unnamed temporaries it takes the named temporary
// that file systems without O_TMPFILE (FAT, exFAT) get. For tests of that route.
CopyResult copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                             const QString &nameCell, bool allowUnnamed);
} // namespace detail

} // namespace songrove::fileops
