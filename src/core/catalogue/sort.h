#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace songrove {

// The eight sort commands of the "&Sort" menu, one per key column (N44: date and time).
enum class SortCommand { N38, N39, N45, N40, N41, N42, N43, N44 };

inline constexpr std::array<SortCommand, 8> kSortCommands = {
    SortCommand::N38, SortCommand::N39, SortCommand::N45, SortCommand::N40,
    SortCommand::N41, SortCommand::N42, SortCommand::N43, SortCommand::N44,
};

// The command's name ("N38").
QString sortCommandName(SortCommand command);
std::optional<SortCommand> sortCommandFromName(QStringView name);

// The key column of a command; N44 sorts by column 8 followed by column 9.
Column sortKeyColumn(SortCommand command);

// The command a click on a column header runs: 1 N38, 2 N39, 3 N45, 4 N40, 5 N41, 6 N42,
// 7 N43, 8 and 9 N44; none for column 0.
std::optional<SortCommand> sortCommandForColumn(int column);

// The size sort's message; %1 is the offending cell text.
inline const QString kSortNotValidInteger = QStringLiteral("'%1' is not a valid integer value");

// The size key: the text without leading and trailing blanks and control characters,
// read as a 32-bit decimal integer; nothing when it is not one.
std::optional<qint32> sizeSortKey(QStringView cell);

// Rows that are never chosen by comparison follow all others, in table order: a text key
// that begins with the start value, a size key at or above it.
QString textSortStart(); // 45 letters "я"
inline constexpr qint32 kSizeSortStart = 99999999;

struct SortResult {
    bool ok = true;
    QString message; // when not ok
};

// The main window's activation step, which a sort runs at its end (N44: twice, after the
// date's sort mark and after the time's).
using ActivationStep = std::function<void()>;

// Sorts the table ascending and stably by the command's key. Marks travel with the rows,
// the numbers stay; the sorted table becomes the row store and its number cells the mark
// store; the key header gets "*"; mainStore is set. A size sort meeting a cell that is no
// integer fails with the message for the first such cell in table order and leaves the
// table and the stores as they were.
SortResult sortCatalogue(Catalogue &catalogue, SortCommand command,
                         const ActivationStep &activate = {});

} // namespace songrove
