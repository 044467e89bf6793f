#pragma once

#include "core/office/office_messages.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The files the program writes for the desktop's spreadsheet and word processor to open:
// all in one folder of the program's own under the user's cache folder, each under a name
// of its own, and removed once they are old.
namespace songrove::office {

// "songrove/exports" under the user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
QString handedOnFolder();

// A handed-on file is kept at least this long after it last changed: the application it
// went to may still have it open, and another run of the program may have just written it.
inline constexpr qint64 kHandedOnKeepSeconds = 24 * 60 * 60;

struct NewFile {
    QString path;       // the file taken, empty; none on failure
    OfficeResult error; // why no name could be taken
};

// Makes `folder` where it is missing and takes a name in it that no file has yet:
// "BASE.SUFFIX", else "BASE (2).SUFFIX", "BASE (3).SUFFIX" and so on. The name is taken by
// creating the file (empty), so that a program choosing at the same moment, or a later
// call, takes another one: a new file never replaces one that is still in use.
NewFile takeNewFile(const QString &folder, const QString &baseName, const QString &suffix);

// Takes a new name as takeNewFile does and has `write` write the file there; a failed write
// gives the name back (the empty file goes).
using WriteFile = std::function<OfficeResult(const QString &path)>;
NewFile writeNewFile(const QString &folder, const QString &baseName, const QString &suffix,
                     const WriteFile &write);

// Removes from `folder` the files that last changed more than kHandedOnKeepSeconds before
// `now`, except a document that an office program holds open (its lock file
// ".~lock.NAME#" stands beside it); a lock file goes only once it is old and its document
// is gone. Folders, links and other entries stay. Returns the number of files removed; a
// missing folder removes nothing.
int removeOldHandedOnFiles(const QString &folder, const QDateTime &now);

} // namespace songrove::office
