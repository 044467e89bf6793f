#pragma once

#include "core/catalogue/catalogue.h"
#include "core/lyrics/path_list.h"

#include <QStringList>

#include <vector>

// Find in lyrics over the catalogue: the rows' files go to the lyrics index, the files it
// finds come back as rows, and those rows are marked as find-and-check marks them.
namespace songrove {

// The file of every data row, in row order, in one buffer (path_list.h): what the lyrics
// index is refreshed with.
lyrics::PathList catalogueFileList(const Catalogue &table);
// Brings a list of the file of every data row (row r at index r - 1; empty at first) to the
// table as it is now: an entry that names its row's file still is kept, so a table that did
// not change makes no text at all.
void updateCataloguePaths(const Catalogue &table, QStringList &paths);

// The data rows whose file is one of the paths, in table order.
std::vector<int> rowsOfFiles(const Catalogue &table, const QStringList &paths);

// Marks the rows in the mark store as find-and-check does: a row whose mark cell holds no
// check mark gets "V " in front; a marked row stays marked. The table shows the marks
// after its activation step.
void markFoundRows(Catalogue &table, const std::vector<int> &rows);

} // namespace songrove
