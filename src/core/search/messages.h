#pragma once

#include <QString>

// The texts of find, find-and-check and the different-files filter.
namespace songrove::searchmsg {

// Find: a walk that came back to where it started, or ran off the end from the top.
inline const QString kNotFound = QStringLiteral("The required text is not found.");
// Find: a wrap question answered "No", or a search from the top begun at the last cell.
inline const QString kNotFoundRussian = QStringLiteral("Искомый текст не найден.");
// "Check &all": %1 is the number of rows that hold the text.
inline QString foundAndMarked(int count)
{
    return QStringLiteral("It was found and marked ") + QString::number(count)
        + QStringLiteral(" files.");
}

// The find dialog in its two modes.
inline const QString kFindTextCaption = QStringLiteral("Find text");
inline const QString kFindCaption = QStringLiteral("Find");
inline const QString kFindAndCheckCaption = QStringLiteral("Find and check");

// The wrap questions.
inline const QString kSearchAgainCaption = QStringLiteral("Search again?");
inline const QString kEndOfTable = QStringLiteral("The end fo the table was found.");
inline const QString kContinueFromBeginning = QStringLiteral(
    "Continue search from the beginning of the table?");
inline const QString kBeginningOfTable = QStringLiteral("The beginning of the table was found.");
inline const QString kContinueFromEnd = QStringLiteral(
    "Continue search from the end of the table?");

// The different-files filter: the target folder could not be made. %1 the folder, %2 the
// system's reason.
inline QString cannotCreateFolder(const QString &folder, const QString &reason)
{
    return QStringLiteral("Cannot create the folder \"%1\". %2").arg(folder, reason);
}

} // namespace songrove::searchmsg
