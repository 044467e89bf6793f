#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The words a karaoke file sings, read from the whole Standard MIDI file (or the one that an
// .rmi holds in its RIFF "data" chunk).
//
// The candidate events of a track are its lyric events (meta FF 05); a track without any
// gives its text events (meta FF 01) whose text does not begin with '@'. The lyrics track
// is the track with the most candidates, the first of equals. Its candidates' texts (the
// syllables) are joined in file order: a leading '\' starts a new paragraph, a leading '/'
// a new line, and CR, LF or CR LF end a line. A syllable that is valid UTF-8 is read as
// UTF-8, any other as Windows-1251. Lines lose their trailing spaces, empty lines at the
// start and at the end go, and two empty lines in a row become one.
namespace songrove::lyrics {

enum class ReadStatus {
    Whole,   // every chunk was read to its end
    Damaged, // the file is cut or damaged: the lyrics are what came before the damage
    NotMidi, // the file does not begin with a MIDI header chunk: nothing was read
};
// A track that holds no text or lyric event at all is passed over unread, and so is any
// damage inside it: nothing of the lyrics can come from there.

struct Lyrics {
    QString text; // lines joined by '\n', without a line end after the last one
    ReadStatus status = ReadStatus::Whole;
};

// The syllables of the lyrics track, in file order: views into the file's bytes.
struct Syllables {
    std::vector<QByteArrayView> texts;
    ReadStatus status = ReadStatus::Whole;
};

Syllables readSyllables(QByteArrayView file);

// One syllable as text: UTF-8 when it is valid UTF-8, else Windows-1251.
QString decodeSyllable(QByteArrayView syllable);
bool isValidUtf8(QByteArrayView bytes);

// The syllables laid out in lines by the rules above.
QString layOutLyrics(const std::vector<QByteArrayView> &syllables);

Lyrics readLyrics(QByteArrayView file);

// Whether readLyrics(file).text would be non-empty, without making the text: one walk of
// the file's events and no allocation for the texts.
bool hasLyrics(QByteArrayView file);

} // namespace songrove::lyrics
