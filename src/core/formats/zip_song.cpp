#include "core/formats/zip_song.h"

#include "core/formats/id3v2_texts.h"

#include <zip.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace songrove::formats {

namespace {

// The most bytes the archive's reader takes from the file: its directory and the inner
// file's data that is read.
constexpr qint64 kArchiveBudget = 64 * 1024 * 1024;
// The end of an MPEG file that holds its APE and ID3v1 tags.
constexpr qint64 kTailBytes = 8192;
// The start of an MPEG file without an ID3v2 tag read: its first frames, which tell that no
// tag follows them.
constexpr qint64 kUntaggedHead = 4096;

// A libzip source over a byte source, within a budget.
struct SourceState {
    ByteSource *source = nullptr;
    qint64 position = 0;
    qint64 budget = kArchiveBudget;
    zip_error_t error;
};

zip_int64_t sourceCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *s = static_cast<SourceState *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 wanted = std::min<qint64>(qint64(std::min<zip_uint64_t>(length, 1 << 30)),
                                               s->budget);
        if (wanted <= 0 && length > 0) {
            zip_error_set(&s->error, ZIP_ER_READ, EFBIG);
            return -1;
        }
        const qint64 got = s->source->readAt(s->position, static_cast<char *>(data), wanted);
        if (got < 0) {
            zip_error_set(&s->error, ZIP_ER_READ, EIO);
            return -1;
        }
        s->position += got;
        s->budget -= got;
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(s->source->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t at = zip_source_seek_compute_offset(
            zip_uint64_t(s->position), zip_uint64_t(s->source->size()), data, length, &s->error);
        if (at < 0)
            return -1;
        s->position = at;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return s->position;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE
            | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0; // an empty file is no archive, but a damaged one
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
struct EntryCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// An entry's folder and base name (the key of a pair) and its extension in lower case.
struct EntryName {
    QByteArray key;
    QByteArray extension;
};

EntryName splitEntry(const char *name)
{
    const QByteArrayView path(name);
    const qsizetype slash = path.lastIndexOf('/');
    const qsizetype dot = path.lastIndexOf('.');
    if (dot <= slash + 1) // no extension, or a name that is only one
        return {};
    return {path.first(dot).toByteArray(), path.sliced(dot + 1).toByteArray().toLower()};
}

// Reads up to length bytes of an entry into out; fewer at its end or on damage.
qint64 readEntry(zip_file_t *file, char *out, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const zip_int64_t got = zip_fread(file, out + done, zip_uint64_t(length - done));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

TagTexts innerTags(zip_t *zip, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return {};
    const qint64 size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 40));
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return {};

    QByteArray head(std::min<qint64>(size, 10), '\0');
    head.resize(readEntry(file.get(), head.data(), head.size()));
    // An ID3v2 tag at the start, or else enough to see the first frames there.
    const qint64 tagged = id3v2TagSize(head);
    const qint64 wantedHead = std::min({size, kZipMaxHead, tagged > 0 ? tagged : kUntaggedHead});
    if (wantedHead > head.size()) {
        const qsizetype had = head.size();
        head.resize(wantedHead);
        head.resize(had + readEntry(file.get(), head.data() + had, wantedHead - had));
    }
    if (head.size() >= size) {
        MemorySource whole(head);
        return readTags(whole, TaggedKind::Mpeg);
    }
    {
        SparseSource start(size, head, {});
        const TagTexts fromStart = readTags(start, TaggedKind::Mpeg);
        if (!fromStart.title.isEmpty() && !fromStart.artist.isEmpty())
            return fromStart;
    }

    // The end, for the tags kept there.
    QByteArray tail(std::min(kTailBytes, size - head.size()), '\0');
    const qint64 tailStart = size - tail.size();
    bool haveTail = false;
    // Sought only where the entry is plainly stored: libzip's seek fails badly in a stored
    // entry whose packed size is not its size.
    const bool stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE
        && (st.valid & ZIP_STAT_COMP_SIZE) && st.comp_size == st.size
        && !((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE);
    if (stored && zip_fseek(file.get(), tailStart, SEEK_SET) == 0) {
        haveTail = readEntry(file.get(), tail.data(), tail.size()) == tail.size();
    } else if (size <= kZipMaxStreamed) {
        // Through the rest of the entry, keeping what lies at its end.
        qint64 at = head.size();
        char buffer[65536];
        while (at < size) {
            const qint64 got = readEntry(file.get(), buffer,
                                         std::min<qint64>(sizeof buffer, size - at));
            if (got <= 0)
                break;
            const qint64 end = at + got;
            if (end > tailStart) {
                const qint64 from = std::max(at, tailStart);
                std::memcpy(tail.data() + (from - tailStart), buffer + (from - at),
                            size_t(end - from));
            }
            at = end;
        }
        haveTail = at == size;
    }
    SparseSource both(size, head, haveTail ? QByteArrayView(tail) : QByteArrayView());
    return readTags(both, TaggedKind::Mpeg);
}

} // namespace

ZipSong readZipSong(ByteSource &source)
{
    ZipSong song;
    SourceState state;
    state.source = &source;
    zip_error_init(&state.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *zipSource = zip_source_function_create(sourceCallback, &state, &error);
    std::unique_ptr<zip_t, ZipCloser> zip;
    if (zipSource) {
        zip.reset(zip_open_from_source(zipSource, ZIP_RDONLY, &error));
        if (!zip)
            zip_source_free(zipSource);
    }
    zip_error_fini(&error);
    if (!zip) {
        zip_error_fini(&state.error);
        return song; // Damaged
    }

    song.content = ZipContent::NoPair;
    const zip_int64_t count = std::min<zip_int64_t>(zip_get_num_entries(zip.get(), 0),
                                                    kZipMaxEntries);
    QHash<QByteArray, zip_uint64_t> mp3s;
    QHash<QByteArray, zip_uint64_t> cdgs;
    std::optional<zip_uint64_t> mp3;
    std::optional<zip_uint64_t> cdg;
    for (zip_int64_t i = 0; i < count && !mp3; ++i) {
        const char *name = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        const EntryName entry = splitEntry(name);
        if (entry.extension == "mp3") {
            if (const auto partner = cdgs.constFind(entry.key); partner != cdgs.cend()) {
                mp3 = zip_uint64_t(i);
                cdg = *partner;
            } else if (!mp3s.contains(entry.key)) {
                mp3s.insert(entry.key, zip_uint64_t(i));
            }
        } else if (entry.extension == "cdg") {
            if (const auto partner = mp3s.constFind(entry.key); partner != mp3s.cend()) {
                mp3 = *partner;
                cdg = zip_uint64_t(i);
            } else if (!cdgs.contains(entry.key)) {
                cdgs.insert(entry.key, zip_uint64_t(i));
            }
        }
    }
    if (mp3) {
        song.content = ZipContent::Pair;
        song.mp3Entry = QString::fromUtf8(zip_get_name(zip.get(), *mp3, ZIP_FL_ENC_GUESS));
        song.cdgEntry = QString::fromUtf8(zip_get_name(zip.get(), *cdg, ZIP_FL_ENC_GUESS));
        song.tags = innerTags(zip.get(), *mp3);
    }
    zip.reset();
    zip_error_fini(&state.error);
    return song;
}

} // namespace songrove::formats
