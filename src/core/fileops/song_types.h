#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <span>

// The kinds of song file that the program hands to the desktop to be played: each by the
// extensions of its names and by the bytes its files begin with. One table, so that a new
// kind of song is one row more.
namespace songrove::fileops {

struct SongType {
    QLatin1String name;                     // what the kind is called in messages
    std::span<const QLatin1String> endings; // name endings with the dot, lower case
    // True when a file's first bytes (up to kSongHeadBytes of them) are those of the kind.
    bool (*looksRight)(QByteArrayView head);
};

// Enough of a file's start for every content test.
inline constexpr qsizetype kSongHeadBytes = 4096;

// Every kind of song.
std::span<const SongType> songTypes();

// The kind a file name says, by its ending in any letter case; null for none.
const SongType *songTypeByName(const QString &fileName);

// The MIDI family (.kar, .mid, .midi, .rmi): a Standard MIDI header "MThd" at the start,
// or a RIFF file of form "RMID" whose first bytes hold one.
bool looksLikeMidi(QByteArrayView head);

// The other karaoke formats: MPEG audio (an ID3v2 tag or a frame first), a zip archive,
// an UltraStar song's header, an MP4 file's first box, a Matroska or WebM file's EBML
// header, a RIFF file of form "AVI ".
bool looksLikeMpegAudio(QByteArrayView head);
bool looksLikeZip(QByteArrayView head);
bool looksLikeUltraStar(QByteArrayView head);
bool looksLikeMp4(QByteArrayView head);
bool looksLikeMatroska(QByteArrayView head);
bool looksLikeAvi(QByteArrayView head);

// Every ending of every kind, for messages: ".kar, .mid, .midi, .rmi, .mp3, ...".
QString songEndingsText();

} // namespace songrove::fileops
