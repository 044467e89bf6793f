#pragma once

#include "core/catalogue/catalogue.h"
#include "core/formats/name_pattern.h"
#include "core/formats/song_formats.h"
#include "core/formats/song_texts.h"
#include "core/scan/stamp_texts.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

#include <sys/stat.h>

// What a scan does with the files of a folder when other karaoke formats than the karaoke
// files are on: a folder is listed whole first, since an .mp3 is a song only with a .cdg
// of the same base name beside it, wherever that stands in the listing.
namespace songrove {

// Every entry of one folder, in the order the system lists them.
class FolderListing
{
public:
    // False with errno set when the listing failed; the entries read before stay.
    bool read(int dirFd);

    int count() const { return int(m_entries.size()); }
    // The name, followed by a terminating zero in memory.
    const char *name(int i) const { return m_names.constData() + m_entries[size_t(i)].at; }
    QByteArrayView nameView(int i) const { return {name(i), m_entries[size_t(i)].length}; }
    unsigned char type(int i) const { return m_entries[size_t(i)].type; } // d_type

private:
    struct Entry {
        qsizetype at;
        qsizetype length;
        unsigned char type;
    };
    QByteArray m_names;
    std::vector<Entry> m_entries;
};

// What an entry of the folder is for the scan, by its name and its neighbours' names.
enum class EntryRole : std::uint8_t {
    Plain,      // the karaoke-file rule decides
    Candidate,  // may be a song of an other format: its content decides
    CdgPartner, // a .cdg that goes with its .mp3's row: no row of its own
};

struct EntryPlan {
    EntryRole role = EntryRole::Plain;
    formats::SongFormat format = formats::SongFormat::Kar; // of a candidate
};

// The plan of every entry of the listing under the options: .mp3 files with a .cdg of the
// same base name (either extension in any letter case) and their .cdg files when MP3+G is
// on; .zip, .txt, MIDI and video files when their formats are on. Folders listed as such
// stay plain.
std::vector<EntryPlan> planFolder(const FolderListing &listing,
                                  const formats::FormatOptions &options);

// What reading a candidate found.
struct CandidateRead {
    bool song = false;
    std::optional<formats::SongTexts> texts; // none for a MIDI song
    qint64 size = 0;
    qint64 modifiedSecs = 0;
};

// Opens and reads one candidate of the folder: a MIDI file is a song when it has lyrics
// (and its texts, left empty here, are the karaoke extraction's), the others as
// formats::readSongTexts says. A file that cannot be opened or read, or is no
// regular file, is a song by its name where its name makes it one (an MP3+G pair, a zip, a
// video), else no song.
CandidateRead readCandidate(int dirFd, const char *name, formats::SongFormat format,
                            const formats::NamePattern &pattern);

// The same for a regular file open as fd with its status st, whose first bytes head are read
// already. The descriptor stays open.
CandidateRead readOpenCandidate(int fd, const struct stat &st, QByteArrayView head,
                                const char *name, formats::SongFormat format,
                                const formats::NamePattern &pattern);

// The row of a song of an other format but for its location: the name from its bytes, the
// texts, size, date and time.
void fillFormatRow(StoredRow &row, QByteArrayView name, const formats::SongTexts &texts,
                   qint64 size, qint64 modifiedSecs, StampTexts &stamps);

} // namespace songrove
