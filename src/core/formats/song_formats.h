#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The kinds of karaoke song a scan can catalogue, and which of them it looks for.
namespace songrove::formats {

enum class SongFormat : int {
    Kar = 0,    // a file whose name holds "kar" or "KAR" (the program's own rule)
    Midi,       // .mid, .midi, .rmi with lyrics
    Mp3g,       // an .mp3 with a .cdg of the same base name beside it
    ZippedMp3g, // a .zip holding such a pair
    UltraStar,  // a .txt whose header has #TITLE: and #ARTIST:
    Video,      // .mp4, .mkv, .avi, .webm
};

inline constexpr int kFormatCount = 6;

// The word that names a format on the command line and in the formats file.
QString formatWord(SongFormat format);
std::optional<SongFormat> formatOfWord(QStringView word);

// The name pattern offered first, and the others offered with it.
QString defaultNamePattern();
const QStringList &offeredNamePatterns();

// What a scan looks for. The default is the program's own scan of karaoke files alone.
struct FormatOptions {
    std::array<bool, kFormatCount> enabled = {true, false, false, false, false, false};
    QString namePattern = defaultNamePattern();

    bool has(SongFormat format) const { return enabled[size_t(format)]; }
    void set(SongFormat format, bool on) { enabled[size_t(format)] = on; }
    // True when any format beside the karaoke-file rule is on.
    bool anyOther() const;
    // True when a format is on whose songs may take their texts from their names by the
    // pattern (all but the karaoke and MIDI files, whose texts are the extraction's).
    bool usesNamePattern() const;

    bool operator==(const FormatOptions &) const = default;
};

// "all", or a comma-separated list of format words ("kar,mp3g"): exactly those formats.
// nullopt for an empty list or an unknown word, whose text is put in *badWord.
std::optional<std::array<bool, kFormatCount>> parseFormatList(QStringView list,
                                                              QString *badWord = nullptr);

// True when the name ends in "." + ext, ext given in lower case, the name in any case.
bool hasExtension(QByteArrayView name, QByteArrayView ext);
bool hasExtension(QStringView name, QStringView ext);

// The format that a file of this name is a candidate for (before its content is looked
// at), or nullopt. A .cdg is no candidate of its own: it goes with its .mp3.
std::optional<SongFormat> candidateFormat(QByteArrayView name);

} // namespace songrove::formats
