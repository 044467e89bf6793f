#include "core/fileops/song_pairs.h"

#include "core/fileops/safe_rename.h"
#include "core/text/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace songrove::fileops {

namespace {

constexpr qsizetype kExtensionLength = 4; // ".mp3", ".cdg"

bool exists(const QString &path)
{
    struct stat st {
    };
    return isSystemPath(path)
        && ::fstatat(AT_FDCWD, filenames::nativePath(path).constData(), &st, AT_SYMLINK_NOFOLLOW)
        == 0
        && !S_ISDIR(st.st_mode);
}

} // namespace

std::optional<QString> cdgPartnerName(const QString &folder, const QString &songName)
{
    if (songName.size() <= kExtensionLength
        || !songName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString base = songName.chopped(kExtensionLength);
    // The letter case of the song's extension first (".MP3" with ".CDG"), then every other.
    const bool upper = songName[songName.size() - 3].isUpper();
    const QString first = upper ? QStringLiteral(".CDG") : QStringLiteral(".cdg");
    if (exists(folder + base + first))
        return base + first;
    for (int variant = 0; variant < 8; ++variant) {
        QString extension = QStringLiteral(".cdg");
        for (int i = 0; i < 3; ++i) {
            if (variant & (1 << i))
                extension[i + 1] = extension[i + 1].toUpper();
        }
        if (extension != first && exists(folder + base + extension))
            return base + extension;
    }
    return std::nullopt;
}

QString partnerNewName(const QString &songNewName, const QString &partnerName)
{
    const qsizetype dot = songNewName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? songNewName.left(dot) : songNewName;
    return base + partnerName.mid(partnerName.lastIndexOf(QLatin1Char('.')));
}

std::optional<Plan> planPartner(const PlannedRename &song)
{
    const std::optional<QString> partner = cdgPartnerName(song.folder, song.oldName);
    if (!partner)
        return std::nullopt;
    return planRename(song.folder, *partner, partnerNewName(song.newName, *partner), song.row);
}

RenameResult renameWithPartner(const PlannedRename &song, size_t songIndex,
                               const PlannedRename *partner, size_t partnerIndex,
                               JournalWriter *journal)
{
    if (partner && partner->newName != partner->oldName && exists(partner->newPath()))
        return {RenameStatus::TargetExists, {}};
    const RenameResult moved = performRename(song, journal, songIndex);
    if (!partner || !moved.ok())
        return moved;
    const RenameResult followed = performRename(*partner, journal, partnerIndex);
    if (followed.ok())
        return moved;
    // The song goes back to its old name, so that its .cdg still goes with it. The journal
    // may say the song moved: an undo finds it under its old name and takes that as done.
    if (moved.status == RenameStatus::Renamed)
        renameNoReplace(song.folder, song.newName, song.oldName);
    return followed;
}

} // namespace songrove::fileops
