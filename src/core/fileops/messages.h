#pragma once

#include <QString>

// Texts of the file operations that the windows and the command line show.
namespace songrove::fileopsmsg {

// Rename from the name column, a file that could not be renamed (path: its stored
// location and name). Russian while the main-store flag is set. refused, when given, is
// the name the row asked for, named on a line of its own, since the row shows the name
// its file kept.
inline QString nameColumnFailure(const QString &path, bool mainStore,
                                 const QString &refused = QString())
{
    const QString text = mainStore ? QStringLiteral("Не удалось переименовать ") + path
            + QStringLiteral(". Недопустимое имя файла или файл занят другим приложением.")
                                   : QStringLiteral("Can't rename file ") + path
            + QStringLiteral(". Invalid file name or file busy another application.");
    if (refused.isNull())
        return text;
    return text
        + (mainStore ? QStringLiteral("\nОтклонённое имя: ") : QStringLiteral("\nRefused name: "))
        + refused;
}

// Label3 after a rename from the name column.
inline QString renamedLabel(int count)
{
    return QStringLiteral("Renamed ") + QString::number(count) + QStringLiteral(" file(s)");
}

// The status bar after a complex or clever renaming.
inline QString renamedStatus(int count)
{
    return QStringLiteral("Renamed ") + QString::number(count) + QStringLiteral(" file(s).");
}

// Complex rename.
inline const QString kNothingChecked = QStringLiteral(
    "One or more items from the list should be checked.");

inline QString complexEmptyName(const QString &oldPath, bool mainStore)
{
    return QStringLiteral("Can't rename ") + oldPath
        + (mainStore ? QStringLiteral(". New name mustn't be empty string")
                     : QStringLiteral(". New name mustn't be empty string. :)"));
}

// The languages are the other way round than in the rename from the name column.
inline QString complexFailure(const QString &oldPath, bool mainStore)
{
    return mainStore ? QStringLiteral("Can't rename ") + oldPath
            + QStringLiteral(". Error in new name of a file or file with such name, as a new name "
                             "of a file, already exists. Or the file is busy by other application ")
                     : QStringLiteral("Не удалось переименовать ") + oldPath
            + QStringLiteral(
                           ". Недопустимое новое имя файла или файл с таким именем, как новое имя "
                           "файла, уже существует. Или Файл занят другим приложением");
}

// The red warning of the complex-rename dialog when a forbidden character was typed.
// The folder chooser of the copy commands, at a typed folder.
inline QString folderMissing(const QString &folder)
{
    return QStringLiteral("The folder %1 does not exist. Create it?").arg(folder);
}
inline QString folderNotMade(const QString &folder)
{
    return QStringLiteral("The folder %1 could not be created.").arg(folder);
}
inline QString notAFolder(const QString &path)
{
    return QStringLiteral("%1 is a file, not a folder.").arg(path);
}

inline const QString kForbiddenCharacters = QStringLiteral(
    "Characters \\/:*?\"<>| aren't be able to enter name of catalogy!");

// Undo last renaming.
inline QString undoneLabel(int count)
{
    return QStringLiteral("Gave back the old names of ") + QString::number(count)
        + QStringLiteral(" file(s)");
}

inline QString undoFailure(const QString &newPath, const QString &oldName, const QString &reason)
{
    return QStringLiteral("Can't give ") + newPath + QStringLiteral(" back its old name ") + oldName
        + (reason.isEmpty() ? QStringLiteral(".")
                            : QStringLiteral(": ") + reason + QStringLiteral("."));
}

inline const QString kNothingToUndo = QStringLiteral("There is no renaming to undo.");

// An entry of the journal that an undo does not move.
inline QString undoRefusedEntry(const QString &newPath, const QString &oldName)
{
    return QStringLiteral("Can't give ") + newPath + QStringLiteral(" back its old name ") + oldName
        + QStringLiteral(": the journal does not name one file in an absolute folder there, so "
                         "nothing was moved for it.");
}
inline QString undoNotTheFile(const QString &newPath, const QString &oldName)
{
    return QStringLiteral("Can't give ") + newPath + QStringLiteral(" back its old name ") + oldName
        + QStringLiteral(": the file there is no longer the one that was renamed, so nothing was "
                         "moved for it.");
}

// The journal of the renamings, and its lock.
inline QString journalUnreadable(const QString &path, const QString &why)
{
    return QStringLiteral("The journal of the last renaming, ") + path
        + QStringLiteral(", cannot be read: ") + why + QStringLiteral(". Nothing was undone.");
}
inline const QString kJournalNotOurs = QStringLiteral("it is no renaming journal of Songrove");
inline const QString kJournalCut = QStringLiteral("its plan is cut short");
inline const QString kJournalIsALink = QStringLiteral("it is a symbolic link");
inline const QString kJournalNotAFile = QStringLiteral("it is not a regular file");
inline const QString kJournalTooLarge = QStringLiteral("it is larger than any renaming journal");
inline QString journalOtherVersion(const QString &header)
{
    return QStringLiteral("it was written by another version of Songrove (\"") + header
        + QStringLiteral("\")");
}
inline QString journalBadLine(qsizetype line)
{
    return QStringLiteral("its line ") + QString::number(line)
        + QStringLiteral(" is no line of a renaming journal");
}
inline QString journalUnwritable(const QString &path, const QString &reason)
{
    return QStringLiteral("The journal ") + path + QStringLiteral(" cannot be written (") + reason
        + QStringLiteral("): this renaming cannot be undone.");
}
inline const QString kRenamingBusy = QStringLiteral(
    "Another Songrove program is renaming files or undoing a renaming right now. Nothing was "
    "renamed: try again when it has finished.");
inline const QString kUndoBusy = QStringLiteral(
    "Another Songrove program is renaming files or undoing a renaming right now. Nothing was "
    "undone: try again when it has finished.");

// Label3 after a clever renaming.
inline QString cleverRenamed(int count)
{
    return QStringLiteral("Переименовано ") + QString::number(count) + QStringLiteral(" файла(ов)");
}

// Copy files: pattern mode without a word.
inline QString enterRequiredWord()
{
    return QStringLiteral("Please, Enter a required word!");
}

// Copy files: the target folder could not be created; the run stops.
inline QString cannotCreateFolder(const QString &folder, const QString &reason)
{
    return QStringLiteral("Can't create folder ") + folder + QStringLiteral(": ") + reason;
}

// Copy files on the command line: one line for a file that was not copied, and the count.
inline QString notCopied(const QString &path, const QString &why)
{
    return QStringLiteral("Not copied ") + path + QStringLiteral(": ") + why;
}
inline QString copiedCount(int copied, int chosen)
{
    return QStringLiteral("Copied ") + QString::number(copied) + QStringLiteral(" of ")
        + QString::number(chosen) + QStringLiteral(" file(s)");
}

// Playing: the file could not be handed to a player, or may not be.
inline QString cannotOpenFile(const QString &path)
{
    return QStringLiteral("Can't open file ") + path
        + QStringLiteral(": check existence of file or make New scan");
}
inline QString playNotAFile(const QString &path)
{
    return QStringLiteral("Can't open file ") + path
        + QStringLiteral(": it is not a regular file.");
}
// endings: the song types' name endings, ".kar, .mid, ...".
inline QString playNotASong(const QString &path, const QString &endings)
{
    return QStringLiteral("Can't open file ") + path
        + QStringLiteral(": it is not a song file. Only songs are handed to a player: files "
                         "named ")
        + endings + QStringLiteral(" that hold what their name says.");
}
inline QString playExecutable(const QString &path)
{
    return QStringLiteral("Can't open file ") + path
        + QStringLiteral(": it is marked as a program (its execute permission is set), and a "
                         "program is never handed to a player. Clear that permission (chmod a-x) "
                         "to play the song.");
}
inline QString playBadPath(const QString &path)
{
    return QStringLiteral("Can't open file ") + path
        + QStringLiteral(": its name holds a NUL character, which no file name can hold.");
}

} // namespace songrove::fileopsmsg
