#pragma once

#include <QString>

// Texts of the file operations that the windows and the command line show.
namespace songrove::fileopsmsg {

// Rename from the name column, a file that could not be renamed (path: its stored
// location and name). Russian while the main-store flag is set.
inline QString nameColumnFailure(const QString &path, bool mainStore)
{
    return mainStore ? QStringLiteral("Не удалось переименовать ") + path
            + QStringLiteral(". Недопустимое имя файла или файл занят другим приложением.")
                     : QStringLiteral("Can't rename file ") + path
            + QStringLiteral(". Invalid file name or file busy another application.");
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

} // namespace songrove::fileopsmsg
