#include "core/lyrics/lyrics_reader.h"

#include "core/text/cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace songrove::lyrics {

namespace {

constexpr std::uint8_t kMetaStatus = 0xFF;
constexpr std::uint8_t kMetaText = 0x01;
constexpr std::uint8_t kMetaLyric = 0x05;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;
constexpr qsizetype kChunkHeader = 8;
// A variable-length quantity of a Standard MIDI file has at most four bytes.
constexpr int kMaxVarLengthBytes = 4;

std::uint32_t bigEndian32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8
        | std::uint32_t(p[3]);
}

// The Standard MIDI file that a RIFF file of form "RMID" (an .rmi) holds in its "data"
// chunk, cut where the file ends; any other file as it is.
QByteArrayView midiOfRiff(QByteArrayView file)
{
    constexpr qsizetype kRiffHeader = 12; // "RIFF", its size, "RMID"
    if (file.size() < kRiffHeader || !file.startsWith("RIFF") || file.sliced(8, 4) != "RMID")
        return file;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(file.data());
    for (qsizetype at = kRiffHeader; file.size() - at >= kChunkHeader;) {
        const std::uint64_t length = std::uint64_t(bytes[at + 4])
            | std::uint64_t(bytes[at + 5]) << 8 | std::uint64_t(bytes[at + 6]) << 16
            | std::uint64_t(bytes[at + 7]) << 24;
        const qsizetype body = at + kChunkHeader;
        const qsizetype left = file.size() - body;
        if (file.sliced(at, 4) == "data")
            return file.sliced(body,
                               qsizetype(std::min<std::uint64_t>(length, std::uint64_t(left))));
        if (length + (length & 1) >= std::uint64_t(left))
            break;
        at = body + qsizetype(length + (length & 1)); // chunks are padded to an even size
    }
    return file;
}

// The events of one track chunk, read one after another until the chunk ends, the end of
// track event comes, or an event cannot be read (damage: nothing after it is trusted).
class TrackWalk
{
public:
    TrackWalk(const std::uint8_t *begin, const std::uint8_t *end) : m_p(begin), m_end(end) {}

    // Reads the events, giving the lyric and text events to the visitor as
    // (type, text). Returns false when the track is damaged.
    template <class Visit>
    bool run(Visit &&visit)
    {
        std::uint8_t runningStatus = 0;
        while (m_p < m_end) {
            std::uint32_t delta = 0;
            if (!varLength(delta) || m_p >= m_end)
                return false;
            std::uint8_t status = *m_p;
            if (status & 0x80) {
                ++m_p;
            } else if (runningStatus != 0) {
                status = runningStatus; // the byte is the event's first data byte
            } else {
                return false;
            }
            if (status == kMetaStatus) {
                if (m_p >= m_end)
                    return false;
                const std::uint8_t type = *m_p++;
                QByteArrayView data;
                if (!lengthAndData(data))
                    return false;
                if (type == kMetaEndOfTrack)
                    return true;
                if (type == kMetaLyric || type == kMetaText)
                    visit(type, data);
            } else if (status == kSysEx || status == kSysExEscape) {
                QByteArrayView data;
                if (!lengthAndData(data))
                    return false;
            } else if (status >= 0xF0) {
                return false; // no other system message belongs in a file
            } else {
                runningStatus = status;
                const qsizetype dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // Cn, Dn: one
                if (m_end - m_p < dataBytes)
                    return false;
                m_p += dataBytes;
            }
        }
        return true;
    }

private:
    bool varLength(std::uint32_t &value)
    {
        value = 0;
        for (int i = 0; i < kMaxVarLengthBytes; ++i) {
            if (m_p >= m_end)
                return false;
            const std::uint8_t byte = *m_p++;
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    bool lengthAndData(QByteArrayView &data)
    {
        std::uint32_t length = 0;
        if (!varLength(length) || std::uint64_t(m_end - m_p) < length)
            return false;
        data = QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(length));
        m_p += length;
        return true;
    }

    const std::uint8_t *m_p;
    const std::uint8_t *m_end;
};

// Whether a track's bytes may hold a text or lyric event: the status byte FF followed by the
// type 01 or 05 somewhere. A track without may be passed over unread (a melody track is
// most of a file), as nothing of the lyrics can come from it.
bool mayHoldTexts(const std::uint8_t *begin, const std::uint8_t *end)
{
    for (const std::uint8_t *p = begin; p < end;) {
        const void *found = std::memchr(p, kMetaStatus, size_t(end - p));
        if (!found)
            return false;
        p = static_cast<const std::uint8_t *>(found) + 1;
        if (p < end && (*p == kMetaText || *p == kMetaLyric))
            return true;
    }
    return false;
}

// The candidates of the track being read and of the best track so far.
struct Candidates {
    std::vector<QByteArrayView> lyricEvents;
    std::vector<QByteArrayView> textEvents;
    std::vector<QByteArrayView> best;

    void visit(std::uint8_t type, QByteArrayView text)
    {
        if (type == kMetaLyric)
            lyricEvents.push_back(text);
        else if (!text.startsWith('@'))
            textEvents.push_back(text);
    }
    void endTrack()
    {
        std::vector<QByteArrayView> &mine = lyricEvents.empty() ? textEvents : lyricEvents;
        if (mine.size() > best.size())
            best.swap(mine);
        lyricEvents.clear();
        textEvents.clear();
    }
};

// A line without its trailing spaces.
void dropTrailingSpaces(QString &line)
{
    qsizetype size = line.size();
    while (size > 0 && line.at(size - 1) == u' ')
        --size;
    line.truncate(size);
}

// Puts the lines together: no empty line at the start or the end, never two in a row.
class LineJoiner
{
public:
    void add(QString &line)
    {
        dropTrailingSpaces(line);
        if (line.isEmpty()) {
            m_pendingEmpty = !m_out.isEmpty();
        } else {
            if (!m_out.isEmpty())
                m_out += m_pendingEmpty ? QStringLiteral("\n\n") : QStringLiteral("\n");
            m_out += line;
            m_pendingEmpty = false;
        }
        line.clear();
    }
    QString take() { return std::move(m_out); }

private:
    QString m_out;
    bool m_pendingEmpty = false;
};

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const auto *end = p + bytes.size();
    auto continuation = [&](std::uint8_t low, std::uint8_t high, int more) {
        // The first continuation byte lies in [low, high], the others in [80, BF].
        if (end - p < more || p[0] < low || p[0] > high)
            return false;
        for (int i = 1; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += more;
        return true;
    };
    while (p < end) {
        const std::uint8_t lead = *p++;
        bool ok = true;
        if (lead < 0x80)
            continue;
        if (lead >= 0xC2 && lead <= 0xDF)
            ok = continuation(0x80, 0xBF, 1);
        else if (lead == 0xE0)
            ok = continuation(0xA0, 0xBF, 2); // no overlong forms
        else if (lead == 0xED)
            ok = continuation(0x80, 0x9F, 2); // no surrogates
        else if (lead >= 0xE1 && lead <= 0xEF)
            ok = continuation(0x80, 0xBF, 2);
        else if (lead == 0xF0)
            ok = continuation(0x90, 0xBF, 3);
        else if (lead >= 0xF1 && lead <= 0xF3)
            ok = continuation(0x80, 0xBF, 3);
        else if (lead == 0xF4)
            ok = continuation(0x80, 0x8F, 3); // nothing above U+10FFFF
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

QString decodeSyllable(QByteArrayView syllable)
{
    if (isValidUtf8(syllable))
        return QString::fromUtf8(syllable);
    return cp1251::decode(syllable.data(), syllable.size());
}

Syllables readSyllables(QByteArrayView file)
{
    file = midiOfRiff(file);
    Syllables result;
    const auto *begin = reinterpret_cast<const std::uint8_t *>(file.data());
    const auto *end = begin + file.size();
    if (!file.startsWith("MThd")) {
        result.status = ReadStatus::NotMidi;
        return result;
    }
    // The header's track count: fewer track chunks than that is a cut file too.
    const qsizetype kTrackCountAt = kChunkHeader + 2;
    const int tracksExpected = file.size() >= kTrackCountAt + 2
        ? int(begin[kTrackCountAt]) << 8 | begin[kTrackCountAt + 1]
        : 0;
    int tracksRead = 0;
    Candidates candidates;
    bool damaged = false;
    const std::uint8_t *p = begin;
    while (p < end) {
        if (end - p < kChunkHeader) {
            damaged = true; // a chunk header cut short
            break;
        }
        const QByteArrayView id(reinterpret_cast<const char *>(p), 4);
        const std::uint64_t length = bigEndian32(p + 4);
        const std::uint8_t *body = p + kChunkHeader;
        const bool cut = std::uint64_t(end - body) < length;
        const std::uint8_t *bodyEnd = cut ? end : body + length;
        if (id == "MTrk" && mayHoldTexts(body, bodyEnd)) {
            const bool whole =
                TrackWalk(body, bodyEnd).run([&candidates](std::uint8_t type, QByteArrayView text) {
                    candidates.visit(type, text);
                });
            candidates.endTrack();
            damaged = damaged || !whole;
        }
        if (id == "MTrk")
            ++tracksRead;
        if (cut) {
            damaged = true;
            break;
        }
        p = bodyEnd;
    }
    result.texts = std::move(candidates.best);
    damaged = damaged || tracksRead < tracksExpected;
    result.status = damaged ? ReadStatus::Damaged : ReadStatus::Whole;
    return result;
}

QString layOutLyrics(const std::vector<QByteArrayView> &syllables)
{
    LineJoiner lines;
    QString line;
    for (const QByteArrayView bytes : syllables) {
        const QString text = decodeSyllable(bytes);
        qsizetype i = 0;
        if (text.startsWith(u'\\')) {
            lines.add(line);
            QString empty;
            lines.add(empty);
            i = 1;
        } else if (text.startsWith(u'/')) {
            lines.add(line);
            i = 1;
        }
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r') {
                lines.add(line);
                if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
            } else if (c == u'\n') {
                lines.add(line);
            } else {
                line += c;
            }
        }
    }
    lines.add(line);
    return lines.take();
}

Lyrics readLyrics(QByteArrayView file)
{
    const Syllables syllables = readSyllables(file);
    return {layOutLyrics(syllables.texts), syllables.status};
}

bool hasLyrics(QByteArrayView file)
{
    // A syllable gives a line that is not empty exactly when, after its leading mark, it
    // holds a byte other than a space, CR or LF: every other byte decodes to a character
    // that no rule removes.
    for (QByteArrayView text : readSyllables(file).texts) {
        if (text.startsWith('\\') || text.startsWith('/'))
            text = text.sliced(1);
        for (const char c : text) {
            if (c != ' ' && c != '\r' && c != '\n')
                return true;
        }
    }
    return false;
}

} // namespace songrove::lyrics
