#pragma once

#include <QByteArrayView>
#include <QString>

// Which files may be handed to the desktop to be played. The desktop's default action for
// a program or a launcher is to run it, so only a plain song file goes there.
namespace songrove::fileops {

enum class PlayVerdict {
    Playable,
    Missing,    // nothing under the path (a dangling link too)
    NotAFile,   // a folder, a device, a pipe, a socket
    Executable, // an execute bit is set
    Launcher,   // a desktop launcher (by its name or by its content)
};

struct PlayCheck {
    PlayVerdict verdict = PlayVerdict::Missing;
    // What to hand to the desktop when Playable: the path with every link resolved, so that
    // what was checked is what is opened.
    QString resolvedPath;

    bool playable() const { return verdict == PlayVerdict::Playable; }
};

// Checks the file at path (a text path as the scan stores it): it must resolve to an
// existing regular file without any execute bit, whose name does not end in ".desktop"
// and whose content is not a desktop entry (a "[Desktop Entry]" group first, after an
// optional byte-order mark, blank lines and comments).
PlayCheck checkPlayable(const QString &path);

// The content test of a desktop entry on the first bytes of a file.
bool looksLikeDesktopEntry(QByteArrayView head);

} // namespace songrove::fileops
