#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace songrove {

// The eight sort commands of the "&Sort" menu, named by their key column (DateTime: date
// and time). Their menu items' ids (N38, N39, N45, N40, N41, N42, N43, N44 in this order)
// are their names: sortCommandName(), and the names the command line accepts.
enum class SortCommand { Name, Location, SongName, Singer, MadeBy, Comments, Size, DateTime };

inline constexpr std::array<SortCommand, 8> kSortCommands = {
    SortCommand::Name,   SortCommand::Location, SortCommand::SongName, SortCommand::Singer,
    SortCommand::MadeBy, SortCommand::Comments, SortCommand::Size,     SortCommand::DateTime,
};

// The command's name ("N38").
QString sortCommandName(SortCommand command);
std::optional<SortCommand> sortCommandFromName(QStringView name);

// The key column of a command; DateTime sorts by column 8 followed by column 9.
Column sortKeyColumn(SortCommand command);

// The command a click on a column header runs: the one of its key column, DateTime for
// columns 8 and 9; none for column 0.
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

// The main window's activation step, which a sort runs at its end (DateTime: twice, after
// the date's sort mark and after the time's).
using ActivationStep = std::function<void()>;

// Sorts the table ascending and stably by the command's key. Marks travel with the rows,
// the numbers stay; the sorted table becomes the row store and its number cells the mark
// store; the key header gets "*"; mainStore is set. A size sort meeting a cell that is no
// integer fails with the message for the first such cell in table order and leaves the
// table and the stores as they were.
SortResult sortCatalogue(Catalogue &catalogue, SortCommand command,
                         const ActivationStep &activate = {});

} // namespace songrove
