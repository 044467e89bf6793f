#pragma once

#include <QString>

// Which files may be handed to the desktop to be played. The desktop picks the program
// for a file by its name and its content, and its default action for a program, a script
// or a launcher is to run it: so only a file that is a song by both goes there.
namespace songrove::fileops {

enum class PlayVerdict {
    Playable,
    Missing,    // nothing under the path (a dangling link too)
    NotAFile,   // a folder, a device, a pipe, a socket
    NotASong,   // no song by its name (song_types.h) or not by its first bytes
    Executable, // a song with an execute bit set (copied from an NTFS drive, say)
    BadPath,    // the path holds a NUL, which would cut it short and name another file
};

struct PlayCheck {
    PlayVerdict verdict = PlayVerdict::Missing;
    // What to hand to the desktop when Playable: the path with every link resolved, so that
    // what was checked is what is opened.
    QString resolvedPath;

    bool playable() const { return verdict == PlayVerdict::Playable; }
};

// Checks the file at path (a text path as the scan stores it): with every link resolved
// it must be an existing regular file without any execute bit whose name ends as a song
// type's and whose first bytes are that type's.
PlayCheck checkPlayable(const QString &path);

// What to tell the user about a file that is not played (path: the row's file).
QString playRefusal(const PlayCheck &check, const QString &path);

} // namespace songrove::fileops
