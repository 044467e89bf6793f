/*
 * Keeps the wording shown to the user together: texts with nothing to fill in are constants, and
 * those that name a path, a reason or a count are functions that build a new string on each call.
 * Everything is inline, so many source files can include the header and the program still holds
 * one definition of each. No state is shared and no order of calls is needed.
 */
#pragma once

#include <QString>

// The texts of the lyrics: the pane, the find in lyrics, the index and the command line.
namespace songrove::lyricsmsg {

// The pane and the menu items.
inline const QString kPaneTitle = QStringLiteral("Lyrics");
inline const QString kNoLyrics = QStringLiteral("This file holds no lyrics.");
inline const QString kNotMidi = QStringLiteral("This file is not a MIDI file: it holds no lyrics.");
inline QString cannotRead(const QString &reason)
{
    return QStringLiteral("The file cannot be read: %1").arg(reason);
}
inline const QString kDamagedNote = QStringLiteral(
    "The file is damaged: these are the lyrics read before the damage.");

// The find in lyrics.
inline const QString kFindCaption = QStringLiteral("Find in lyrics");
inline const QString kFindPrompt = QStringLiteral("Words of the song, one after the other:");
inline const QString kNoWords = QStringLiteral(
    "The text holds no words to find: a word is made of letters and digits.");
inline QString foundInLyrics(int count)
{
    return QStringLiteral("Found in lyrics and marked ") + QString::number(count)
        + QStringLiteral(" file(s).");
}
inline QString waitingForIndex()
{
    return QStringLiteral("Find in lyrics: waiting for the lyrics index...");
}

// The index.
inline QString indexing(int done, int total)
{
    // Chained arg() calls work here because numbers bring no % sign of their own into the text: 3
    // and 12 give "Indexing lyrics: 3 of 12 file(s)".
    return QStringLiteral("Indexing lyrics: %1 of %2 file(s)").arg(done).arg(total);
}
inline QString indexRebuilt(const QString &path)
{
    return QStringLiteral("The lyrics index \"%1\" was damaged and has been built anew.").arg(path);
}
inline QString indexBypassed(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, which fills the places in a single pass: a path that
    // itself holds "%2" stays as it is, where a second call would put the reason into it.
    return QStringLiteral("The lyrics index \"%1\" cannot be used (%2): the lyrics are read "
                          "from the files for this session.")
        .arg(path, reason);
}
inline const QString kCannotMakeFolder = QStringLiteral("its folder cannot be made");
inline const QString kIndexUnusable = QStringLiteral(
    "The lyrics index cannot be used, not even in memory.");

// The command line: why a file gave nothing.
inline QString fileCannotBeRead(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot read \"%1\": %2").arg(path, reason);
}
inline QString fileNotMidi(const QString &path)
{
    return QStringLiteral("\"%1\" is not a MIDI file").arg(path);
}
inline QString fileHasNoLyrics(const QString &path)
{
    return QStringLiteral("\"%1\" holds no lyrics").arg(path);
}
inline QString fileDamaged(const QString &path)
{
    return QStringLiteral("\"%1\" is damaged: the lyrics read before the damage follow").arg(path);
}
inline QString noFileRead(int rows)
{
    return QStringLiteral("none of the list's %1 file(s) could be read").arg(rows);
}

} // namespace songrove::lyricsmsg
