/*
 * Holds the user-visible texts as inline constants, so that all sources including the header share
 * one object for each. Texts that carry a number or a file name are built by small functions
 * instead. Two lists depend on their order or length: the assistant's items are matched by
 * position to its choices, and the rare hints are picked by a random index.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts of the application shell: main window, start assistant, scan options, Confirm
// and splash.
namespace songrove::appmsg {

inline const QString kProductName = QStringLiteral("Songrove");

// Status bar.
inline const QString kStatusStart = QStringLiteral(
    "Make one of operations from Main menu to add karaoke files to the table");
inline const QString kStatusNoFiles = QStringLiteral("No files were added to the table.");
// For 12 rows this gives "Processed and added to table 12 file(s)", without a full stop. Zero is
// not treated apart here; a caller that wants kStatusNoFiles has to choose it itself.
inline QString statusProcessed(int rows)
{
    return QStringLiteral("Processed and added to table ") + QString::number(rows)
        + QStringLiteral(" file(s)");
}
// A count of 3 gives "Renamed 3 file(s)."; the same wording serves one file and many.
inline QString statusRenamed(int count)
{
    return QStringLiteral("Renamed ") + QString::number(count) + QStringLiteral(" file(s).");
}

// The table's own hint and the texts it shows instead, now and then.
inline const QString kTableHint = QStringLiteral(
    "If you want to check file (row) doble click on need row of table");
// nextTableHint() draws an index from 0 to 2 for this list, so its bound has to change together
// with the number of entries. An index past the end would show an empty hint.
inline const QStringList kRareHints = {
    QStringLiteral("Program from Russia!!"),
    QStringLiteral(":-)  !!"),
    QStringLiteral(" Don't worry, be happy!"),
};

// The table's pop-up menu.
inline const QString kPlayFile = QStringLiteral("Play file");
// The name goes in unchanged between the quotes: song.kar gives Play "song.kar".
// prepareTablePopup() puts kPlayFile back when the menu opens away from the data cells.
inline QString playFileNamed(const QString &name)
{
    return QStringLiteral("Play \"") + name + QLatin1Char('"');
}

// Confirm.
inline const QString kConfirmCaption = QStringLiteral("Confirm");
inline const QString kConfirmText = QStringLiteral("Save chenges to table?");

// New scan.
inline const QString kScanFolderPrompt = QStringLiteral("Choose a folder with karaoke files");

// Start assistant.
inline const QString kAssistantCaption = QStringLiteral("What will you do?");
// The adjacent literals join into one string, so each piece but the last ends with its own space.
// There are no line breaks in it; the label wraps the text to its width.
inline const QString kAssistantGreeting = QStringLiteral(
    "Hello! You are welcomed by the Assistant. Now you are offered to choose a way with which "
    "help you want to place your karaoke files in the table for the further work. If you have "
    "started this program for the first time it is necessary to choose the first item- \"Scan "
    "folder\". After that to choose a folder in which you store karsoke files.");
inline const QString kAssistantQuestion = QStringLiteral("What action do you want to execute now?");
inline const QString kAssistantChoice = QStringLiteral("Your choose");
// The position is the meaning: TForm1 uses the index as the button id and converts it to Choice,
// so 0 scans, 1 opens a list and 2 imports. Reordering the texts alone would make a button do
// another one's work.
inline const QStringList kAssistantItems = {
    QStringLiteral("Scan folder"),
    QStringLiteral("Open list file"),
    QStringLiteral("Import list from Ms Excel file"),
};
inline const QString kAssistantLink = QStringLiteral("Where I can find karaoke files and player?");

// Scan options.
inline const QString kScanOptionsCaption = QStringLiteral("Настройки сканирования");
inline const QString kPlentyOfFiles = QStringLiteral("Processing of a plenty of files");
inline const QString kPlentyLabel = QStringLiteral(
    "If you check this checkbox it will increase an operating time of the program");
inline const QString kPlentyNote = QStringLiteral(
    "More in detail about use of the given adjustment you may read in the Help");

// Splash.
inline const QString kSplashCaption = QStringLiteral("Prompt");
// Serves the splash picture both as its tooltip and as its accessible name.
inline const QString kSplashHint = QStringLiteral("Click to close window");
inline const QString kSplashVersion = QStringLiteral("Version 2.1");
inline const QString kSplashNote = QStringLiteral("A cataloguer of karaoke files");

} // namespace songrove::appmsg
