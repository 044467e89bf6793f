#pragma once

#include "core/catalogue/catalogue.h"

#include <QString>

#include <optional>
#include <vector>

namespace songrove {

// The target folder as the copy pass uses it: the folder text with blanks and control
// characters cut from both ends.
QString differentTargetFolder(const QString &folderText);

struct DifferentCopyResult {
    int tried = 0;  // rows whose file the pass tried to copy
    int copied = 0; // files that are now in the target folder
    // The target folder could not be made: the pass stopped there (files copied before stay).
    std::optional<QString> failure;
};

// The copy pass of the different-files filter: for every row marked in `copied` (index 0
// for row 1), in table order, the file at its location and name cells is copied into the
// target folder under the file-name component of its name cell, never over an existing
// file. Before each copy the folder is made when it does not exist (its last level only).
// A file that cannot be copied is passed over.
DifferentCopyResult copyDifferentFiles(const Catalogue &table, const std::vector<bool> &copied,
                                       const QString &folderText);

} // namespace songrove
