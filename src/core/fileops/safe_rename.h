#pragma once

#include <QByteArray>
#include <QString>

// The one rename routine of the program. Every renaming (from the name column, complex,
// clever, and the undo of a renaming) moves files through renameNoReplace().
namespace songrove::fileops {

// What became of one rename.
enum class RenameStatus {
    Renamed,       // the file now has the new name
    Unchanged,     // the new name is the old name, byte for byte: nothing was done
    TargetExists,  // another file has the new name; both files stay as they were
    SourceMissing, // no file under the old name
    BadName,       // the new name is not exactly one path component
    Failed,        // the system refused (no access, name too long, ...); reason says why
};

struct RenameResult {
    RenameStatus status = RenameStatus::Failed;
    QString reason; // the system's words, for Failed (and TargetExists/SourceMissing)

    // The file has the new name now (also when it had it already).
    bool ok() const { return status == RenameStatus::Renamed || status == RenameStatus::Unchanged; }
};

// A new name is one path component: not empty, not "." or "..", no "/" and no NUL in
// its bytes (filenames::toBytes, so escaped bytes count as what they stand for).
bool isOneComponent(const QString &name);

// Renames the file folder + oldName to folder + newName. folder is a location cell (it
// ends with the separator); oldName is the name the file has on disk; both are texts as
// the scan stores them (non-UTF-8 bytes come back through filenames::toBytes).
//
// - Never replaces: an existing file under the new name is left alone (TargetExists).
//   The rename is renameat2(RENAME_NOREPLACE); where the file system lacks that flag, the
//   file is linked under the new name and then unlinked under the old one; where it has
//   no hard links either, the rename runs only after the new name was found free.
// - A rename that changes only the letter case works also on a case-insensitive file
//   system (FAT, exFAT), where the new name finds the file itself: the file moves to a
//   temporary name in the same folder and from there to the new name.
// - A failure never loses the file: it keeps its old name (in the one case where even
//   moving back from the temporary name fails, reason names the temporary file).
RenameResult renameNoReplace(const QString &folder, const QString &oldName, const QString &newName);

namespace detail {
// How a file moves to a free name; Auto is what renameNoReplace uses. The others force
// the fallbacks, so that tests can run them on any file system.
enum class Route {
    Auto,         // renameat2(RENAME_NOREPLACE), then the fallbacks as the system needs
    LinkUnlink,   // link(), then unlink() of the old name
    CheckThenMove // rename() after the new name was found free
};
RenameResult renameNoReplace(const QString &folder, const QString &oldName, const QString &newName,
                             Route route);
// The step of a case-only rename on a case-insensitive file system: from (native path)
// moves to a free temporary name in the folder of to, and from there to to; when the
// second step fails, back to from.
RenameResult renameThroughTemporary(const QByteArray &from, const QByteArray &to, Route route);
// True when the folder (native path, "" for the current one) lists an entry of exactly
// this name; also when the folder cannot be listed (the name is then taken as taken).
bool listsName(const QByteArray &folder, const QByteArray &name);
} // namespace detail

} // namespace songrove::fileops
