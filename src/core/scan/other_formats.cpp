/*
 * Turns one folder's directory entries into songs of the other formats. The listing keeps the
 * names in one shared buffer, planFolder gives each entry a role from names alone, and the plan's
 * elements stand at the same indexes as the listing's entries. A candidate's content or name then
 * settles whether it is a song, and fillFormatRow writes the result into a catalogue row.
 * readCandidate opens and closes its own descriptor, while readOpenCandidate works on one that its
 * caller keeps.
 */
#include "core/scan/other_formats.h"

#include "core/formats/byte_source.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_reader.h"
#include "core/text/file_names.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove {

using formats::SongFormat;

// Reads from the descriptor's current position to the end of the folder and appends to the entries
// already held, so a second call on the same object adds to the first one's.
bool FolderListing::read(int dirFd)
{
    alignas(struct dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = getdents64(dirFd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
            // Records differ in length, so the step to the next one comes from the record itself;
            // it is taken before the continue below can skip it.
            at += entry->d_reclen;
            const char *name = entry->d_name;
            // Drops only "." and ".."; hidden names such as ".a.mp3" and even "..." stay.
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const qsizetype length = qsizetype(std::strlen(name));
            // The offset is taken before the name is appended. Offsets stay right when the buffer
            // moves as it grows, where pointers would not: "a.mp3" and then "b.cdg" get the
            // offsets 0 and 6.
            m_entries.push_back({m_names.size(), length, entry->d_type});
            m_names.append(name, length).append('\0');
        }
    }
}

std::vector<EntryPlan> planFolder(const FolderListing &listing,
                                  const formats::FormatOptions &options)
{
    std::vector<EntryPlan> plans(size_t(listing.count()));
    const bool pairs = options.has(SongFormat::Mp3g);
    // The base names of the .mp3 and .cdg files.
    QSet<QByteArrayView> mp3s;
    // Both sets hold views into the listing's names, so the listing must not change while they are
    // in use. Base names match byte for byte: "Song.MP3" pairs with "Song.cdg" but not with
    // "song.cdg".
    QSet<QByteArrayView> cdgs;
    for (int i = 0; i < listing.count(); ++i) {
        // Only entries reported as folders are left out here; a symbolic link or an entry of
        // unknown type is still planned by its name, and readCandidate checks its real type.
        if (listing.type(i) == DT_DIR)
            continue;
        const QByteArrayView name = listing.nameView(i);
        if (formats::hasExtension(name, "cdg")) {
            cdgs.insert(name.chopped(4));
            continue;
        }
        const std::optional<SongFormat> format = formats::candidateFormat(name);
        if (format == SongFormat::Mp3g)
            mp3s.insert(name.chopped(4));
        else if (format && options.has(*format))
            plans[size_t(i)] = {EntryRole::Candidate, *format};
    }
    if (!pairs)
        return plans;
    // Every .mp3 of a base name that has a .cdg makes a song, and every .cdg of a base name
    // that has an .mp3 goes with it.
    for (int i = 0; i < listing.count(); ++i) {
        if (listing.type(i) == DT_DIR)
            continue;
        const QByteArrayView name = listing.nameView(i);
        const bool mp3 = formats::hasExtension(name, "mp3");
        if (!mp3 && !formats::hasExtension(name, "cdg"))
            continue;
        const QByteArrayView base = name.chopped(4);
        if (mp3 && cdgs.contains(base))
            plans[size_t(i)] = {EntryRole::Candidate, SongFormat::Mp3g};
        else if (!mp3 && mp3s.contains(base))
            plans[size_t(i)] = {EntryRole::CdgPartner, SongFormat::Mp3g};
    }
    return plans;
}

namespace {

// Whether a MIDI file has lyrics by the lyrics' own rules, read whole (as far as a karaoke
// file can reach).
bool midiHasLyrics(int fd, qint64 size, QByteArrayView head)
{
    // The head already covers the whole file, so nothing more is read.
    if (size <= head.size())
        return lyrics::hasLyrics(head.first(size));
    QByteArray whole(std::min(size, lyrics::kMaxFileBytes), Qt::Uninitialized);
    formats::FileSource source(fd, size, head);
    const qint64 got = source.readAt(0, whole.data(), whole.size());
    // Fewer bytes than asked for may arrive; only those are judged, since the rest of the buffer
    // is uninitialized.
    return got > 0 && lyrics::hasLyrics(QByteArrayView(whole).first(got));
}

bool songByName(SongFormat format)
{
    return format == SongFormat::Mp3g || format == SongFormat::ZippedMp3g
        || format == SongFormat::Video;
}

} // namespace

CandidateRead readCandidate(int dirFd, const char *name, SongFormat format,
                            const formats::NamePattern &pattern)
{
    const QString fileName = filenames::fromBytes(name);
    struct stat st;
    int fd = -1;
    bool known = false; // st holds the file's status
    if (formats::readsContent(format, fileName)) {
        // Without O_NONBLOCK, opening a FIFO that has no writer would hang the scan; O_NOCTTY
        // keeps a terminal device from becoming the controlling one.
        fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        known = fd >= 0 && fstat(fd, &st) == 0;
    }
    // Also gives the size and time of a file that was not opened, or could not be. Links are
    // followed, so the type checked below is the target's.
    if (!known)
        known = fstatat(dirFd, name, &st, 0) == 0;
    CandidateRead read;
    if (known && !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return read; // a FIFO, a device: nothing of a song, and not read
    }
    if (known) {
        read.size = qint64(st.st_size);
        read.modifiedSecs = qint64(st.st_mtim.tv_sec);
    }
    // Without an open file and its status, only the name is left to decide; a MIDI file then is no
    // song.
    if (fd >= 0 && known) {
        read = readOpenCandidate(fd, st, {}, name, format, pattern);
    } else if (songByName(format)) {
        read.song = true;
        read.texts = formats::completeFromName({}, formats::baseNameOf(fileName), pattern);
    }
    if (fd >= 0)
        close(fd);
    return read;
}

CandidateRead readOpenCandidate(int fd, const struct stat &st, QByteArrayView head,
                                const char *name, SongFormat format,
                                const formats::NamePattern &pattern)
{
    const QString fileName = filenames::fromBytes(name);
    CandidateRead read;
    read.size = qint64(st.st_size);
    read.modifiedSecs = qint64(st.st_mtim.tv_sec);
    if (format == SongFormat::Midi) {
        read.song = midiHasLyrics(fd, read.size, head); // its texts are the extraction's
        return read;
    }
    if (formats::readsContent(format, fileName)) {
        formats::FileSource source(fd, read.size, head);
        read.texts = formats::readSongTexts(format, source, fileName, pattern);
    } else {
        read.texts = formats::completeFromName({}, formats::baseNameOf(fileName), pattern);
    }
    read.song = read.texts.has_value();
    return read;
}

void fillFormatRow(StoredRow &row, QByteArrayView name, const formats::SongTexts &texts,
                   qint64 size, qint64 modifiedSecs, StampTexts &stamps)
{
    // Columns are numbered from 1, the row's elements from 0.
    auto at = [&row](Column c) -> QString & { return row[size_t(col(c) - 1)]; };
    at(Column::Name) = filenames::fromBytes(name);
    at(Column::SongName) = texts.song;
    at(Column::Singer) = texts.singer;
    at(Column::MadeBy) = texts.madeBy;
    at(Column::Comments) = texts.comments;
    at(Column::Size) = QString::number(size);
    // The date is a reference and the time a view into stamps, good only until its next call, so
    // both are copied into the row at once.
    const StampTexts::Texts stamp = stamps.texts(modifiedSecs);
    at(Column::Date) = stamp.date;
    at(Column::Time) = stamp.time.toString();
}

} // namespace songrove
