#pragma once

#include "core/fileops/rename_journal.h"

#include <QString>

#include <optional>

// An MP3+G song is two files: the .mp3 that its row names and the .cdg of the same base
// name beside it (".cdg" in any letter case). Whatever moves or copies the one takes the
// other along.
namespace songrove::fileops {

// The name of the .cdg beside folder + songName when songName ends in ".mp3" (any case);
// nullopt when there is none. The .cdg whose extension has the letter case of the .mp3's is
// looked for first.
std::optional<QString> cdgPartnerName(const QString &folder, const QString &songName);

// The partner's name when its song is called songNewName: that name without its
// extension, followed by the partner's own extension.
QString partnerNewName(const QString &songNewName, const QString &partnerName);

// The rename of the song's .cdg that goes with a planned rename of its .mp3 (same row);
// nullopt when the song has no partner.
std::optional<Plan> planPartner(const PlannedRename &song);

// Renames a song and, after it, its partner (null: none), each recorded in the journal
// under its index in the plan. Never one without the other: a partner whose new name is
// taken leaves both files as they were, and a partner that fails to move afterwards moves
// the song back. The result is the song's, or the partner's failure.
RenameResult renameWithPartner(const PlannedRename &song, size_t songIndex,
                               const PlannedRename *partner, size_t partnerIndex,
                               JournalWriter *journal);

} // namespace songrove::fileops
