#pragma once

#include "core/listfile/list_commands.h"

#include <QString>

#include <functional>

namespace songrove {

// "Check all" of find-and-check over a list file read row by row, with no table: the rows
// that hold the text in a cell of columns 1 to 9, each handed to `found` with its number
// and name cell as it is met. The same rows as Check all over the opened list; only the
// marks are not set, there being no table to hold them.
struct ListFindOutcome {
    int count = 0;
    listfile::Outcome read; // a list that cannot be read fails as Open list file does
};

using FoundRow = std::function<void(int row, const QString &name)>;

ListFindOutcome findInListFile(const QString &path, const QString &text, bool caseSensitive,
                               const FoundRow &found);

} // namespace songrove
