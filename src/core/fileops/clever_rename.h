#pragma once

#include "core/catalogue/catalogue.h"
#include "core/fileops/renaming.h"
#include "core/settings/settings.h"

#include <QString>

// Clever renaming: puts a word (a group's name, say) in front of the file names of the
// songs whose catalogue row mentions it, then renames those files on disk.
namespace songrove::fileops {

// Between the word and the old name.
inline const QString kCleverJoiner = QStringLiteral(" -- ");

// Phase 1, on the table cells: for every data row whose row text holds the word, the name
// cell becomes word + " -- " + the old cell under the chosen condition (the word as typed,
// also when it was compared folded). Returns the number of cells changed.
int markCleverNames(Catalogue &catalogue, const QString &word, const CleverRenameOptions &options);

// Both phases. The second is the rename from the name column (renameFromNameColumn):
// every row whose name cell now differs from the name its file has on disk is renamed
// through the renaming journal (kind Clever), and each failure reads, whatever the
// main-store flag, "Не удалось переименовать " + path + "...". setup's kind and
// failureText are set here. A run that does not start (another program renames) leaves
// the name cells as they were.
RenameRunReport cleverRename(Catalogue &catalogue, const QString &word,
                             const CleverRenameOptions &options, RenameRunSetup setup);

} // namespace songrove::fileops
