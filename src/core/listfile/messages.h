#pragma once

#include <QString>

// The texts the list-file commands show to the user.
namespace songrove::listfile {

// Two lines joined by LF and CR, in this order.
inline const QString kNotListFile = QStringLiteral(
    "This file is not Songrove file.\n\rOr file was damaged.");
// %1: the offending line.
inline const QString kNotValidInteger = QStringLiteral("'%1' is not a valid integer value");
// %1: the file name, %2: the system's reason.
inline const QString kCannotOpen = QStringLiteral("Cannot open file \"%1\". %2");
inline const QString kCannotCreate = QStringLiteral("Cannot create file \"%1\". %2");
inline const QString kCannotWrite = QStringLiteral("Cannot write file \"%1\". %2");

// Dialogs ("List files (Songrove)|*.sgl|All files|*.*" and "List files (Songrove)|*.sgl|").
inline const QString kOpenFilter = QStringLiteral("List files (Songrove) (*.sgl);;All files (*)");
inline const QString kSaveFilter = QStringLiteral("List files (Songrove) (*.sgl)");
inline const QString kDefaultSuffix = QStringLiteral("sgl");

} // namespace songrove::listfile
