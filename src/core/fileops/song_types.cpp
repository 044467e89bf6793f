#include "core/fileops/song_types.h"

#include <array>

namespace songrove::fileops {
namespace {

constexpr std::array kMidiEndings = {QLatin1String(".kar"), QLatin1String(".mid"),
                                     QLatin1String(".midi"), QLatin1String(".rmi")};

const std::array kSongTypes = {
    SongType{QLatin1String("MIDI"), kMidiEndings, &looksLikeMidi},
};

} // namespace

std::span<const SongType> songTypes()
{
    return kSongTypes;
}

const SongType *songTypeByName(const QString &fileName)
{
    for (const SongType &type : kSongTypes) {
        for (const QLatin1String ending : type.endings) {
            if (fileName.endsWith(ending, Qt::CaseInsensitive))
                return &type;
        }
    }
    return nullptr;
}

bool looksLikeMidi(QByteArrayView head)
{
    if (head.startsWith("MThd"))
        return true;
    // RIFF, its size, "RMID", then its chunks: the "data" chunk holds the MIDI file.
    return head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "RMID"
        && head.sliced(12).indexOf("MThd") >= 0;
}

QString songEndingsText()
{
    QStringList endings;
    for (const SongType &type : kSongTypes) {
        for (const QLatin1String ending : type.endings)
            endings << ending;
    }
    return endings.join(QStringLiteral(", "));
}

} // namespace songrove::fileops
