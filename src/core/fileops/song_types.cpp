/*
 * One constant table ties each kind of song to its name endings and to a test of its content. A
 * file name is looked up by its ending and yields a row; the caller can then run that row's
 * function pointer on the file's first bytes. The two steps are independent: the lookup reads no
 * content, and the tests know nothing of the name. The text of endings for messages is built from
 * the same table, so it follows any new row.
 */
#include "core/fileops/song_types.h"

#include "core/formats/ultrastar_header.h"

#include <array>

namespace songrove::fileops {
namespace {

// The rows of the table hold only spans into these arrays, so the arrays must live as long as the
// table does.
constexpr std::array kMidiEndings = {QLatin1String(".kar"), QLatin1String(".mid"),
                                     QLatin1String(".midi"), QLatin1String(".rmi")};
constexpr std::array kMp3Endings = {QLatin1String(".mp3")};
constexpr std::array kZipEndings = {QLatin1String(".zip")};
constexpr std::array kUltraStarEndings = {QLatin1String(".txt")};
constexpr std::array kMp4Endings = {QLatin1String(".mp4")};
constexpr std::array kMatroskaEndings = {QLatin1String(".mkv"), QLatin1String(".webm")};
constexpr std::array kAviEndings = {QLatin1String(".avi")};

const std::array kSongTypes = {
    SongType{QLatin1String("MIDI"), kMidiEndings, &looksLikeMidi},
    SongType{QLatin1String("MP3"), kMp3Endings, &looksLikeMpegAudio},
    SongType{QLatin1String("ZIP"), kZipEndings, &looksLikeZip},
    SongType{QLatin1String("UltraStar"), kUltraStarEndings, &looksLikeUltraStar},
    SongType{QLatin1String("MP4"), kMp4Endings, &looksLikeMp4},
    SongType{QLatin1String("Matroska"), kMatroskaEndings, &looksLikeMatroska},
    SongType{QLatin1String("AVI"), kAviEndings, &looksLikeAvi},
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
            // The ending includes its dot, so "song.mid" matches but "pyramid" does not. No ending
            // is the tail of another, so the order of the rows does not affect the result.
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

bool looksLikeMpegAudio(QByteArrayView head)
{
    if (head.startsWith("ID3"))
        return true;
    // A frame's sync bits and a layer, after the zero bytes some encoders put first.
    qsizetype at = 0;
    while (at < head.size() && head[at] == '\0')
        ++at;
    // Two bytes are needed for the test below. A head of nothing but zero bytes also ends here,
    // with at equal to its size.
    if (at + 1 >= head.size())
        return false;
    const auto first = static_cast<unsigned char>(head[at]);
    const auto second = static_cast<unsigned char>(head[at + 1]);
    // The sync is eleven set bits: all of the first byte and the top three of the second. The mask
    // 0x06 picks the layer bits, of which 00 is reserved. For FF FB, FB & E0 is E0 and FB & 06 is
    // 02, so it passes.
    return first == 0xFF && (second & 0xE0) == 0xE0 && (second & 0x06) != 0;
}

bool looksLikeZip(QByteArrayView head)
{
    // The second signature is the end record, which comes first in an archive without entries.
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

bool looksLikeUltraStar(QByteArrayView head)
{
    // A last line cut by the end of the head counts: more bytes never make it less a header.
    return formats::readUltraStarHeader(head, true).has_value();
}

bool looksLikeMp4(QByteArrayView head)
{
    if (head.size() < 8)
        return false;
    // A box starts with its four-byte size, so its type is at bytes 4 to 7.
    const QByteArrayView box = head.sliced(4, 4);
    return box == "ftyp" || box == "moov" || box == "mdat" || box == "free" || box == "wide"
        || box == "skip";
}

bool looksLikeMatroska(QByteArrayView head)
{
    return head.startsWith("\x1A\x45\xDF\xA3");
}

bool looksLikeAvi(QByteArrayView head)
{
    // The size is tested first because sliced needs its range to lie inside the view.
    return head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "AVI ";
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
