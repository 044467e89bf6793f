#pragma once

#include <QString>

// The texts the text output shows to the user.
namespace songrove::textout {

inline const QString kNoData = QStringLiteral("There are no data for display.");
inline const QString kExportTitle = QStringLiteral("Karaoke files");
inline const QString kPrintHeading = QStringLiteral("The list of files from ");
inline const QString kNoPrinter = QStringLiteral("There is no default printer. Install a printer "
                                                 "and make it the default one, then print again.");
inline const QString kPrintFailed = QStringLiteral("The printer could not print the list.");
inline const QString kWindowCaption = QStringLiteral("Information as text");
inline const QString kFormatCaption = QStringLiteral("Настройки");

// Dialog filters ("Text files|*.txt|All files|*.*" and "Text files|*.txt").
inline const QString kOpenFilter = QStringLiteral("Text files (*.txt);;All files (*)");
inline const QString kSaveFilter = QStringLiteral("Text files (*.txt)");

// File failures: %1 the file, %2 the system's reason.
inline const QString kCannotOpen = QStringLiteral("Cannot open file \"%1\". %2");
inline const QString kCannotRead = QStringLiteral("Cannot read file \"%1\". %2");
inline const QString kCannotCreate = QStringLiteral("Cannot create file \"%1\". %2");
inline const QString kCannotWrite = QStringLiteral("Cannot write file \"%1\". %2");
// Saving under a name that gained the default extension: %1 the file's name.
inline const QString kReplaceFile = QStringLiteral(
    "%1 already exists.\nDo you want to replace it?");

// A failure the user must see: the message and what went wrong.
struct Failure {
    enum class Kind { Read, Write, NoPrinter, Print };
    Kind kind = Kind::Read;
    QString message;
};

} // namespace songrove::textout
