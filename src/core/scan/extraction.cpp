#include "core/scan/extraction.h"

#include "core/catalogue/row_writer.h"
#include "core/text/cp1251.h"
#include "core/text/file_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include <QVarLengthArray>

namespace songrove {

namespace {

using ByteSet = std::array<bool, 256>;

// Digits, Latin and Cyrillic letters (C0..FF, A8, B8) and a few punctuation bytes: the
// characters a text segment is made of. It holds FF, so a meta event's status byte counts.
constexpr ByteSet makeSegmentSet()
{
    ByteSet set{};
    for (int c = '0'; c <= '9'; ++c)
        set[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        set[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        set[c] = true;
    for (int c = cp1251::kFirstLetterCode; c <= 0xFF; ++c)
        set[c] = true;
    set[cp1251::kCapitalYoCode] = true;
    set[cp1251::kSmallYoCode] = true;
    for (int c : {0x20, 0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C,
                  0x2D, 0x2E, 0x2F, 0x3A, 0x3B, 0x3D, 0x3F, 0x40, 0x5C, 0x5F, 0x60, 0x7C})
        set[c] = true;
    return set;
}

// Printable ASCII.
constexpr ByteSet makeLatinSet()
{
    ByteSet set{};
    for (int c = 0x20; c <= 0x7E; ++c)
        set[c] = true;
    return set;
}

constexpr ByteSet kSegmentSet = makeSegmentSet();
constexpr ByteSet kLatinSet = makeLatinSet();

constexpr unsigned char kStatus = 0xFF;

inline unsigned char at(QByteArrayView v, qsizetype i)
{
    return static_cast<unsigned char>(v[i]);
}

bool equal(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size()
        && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// A text without its last character (an empty text stays empty).
QByteArrayView chopLast(QByteArrayView v)
{
    return v.isEmpty() ? v : v.chopped(1);
}

// Copy with 1-based start: a start before 1 counts as 1, a count of zero or less gives an
// empty text, a count past the end stops at the end.
QByteArrayView copyOf(QByteArrayView v, qsizetype start, qsizetype count)
{
    if (count <= 0)
        return {};
    start = std::max<qsizetype>(start, 1);
    if (start > v.size())
        return {};
    return v.sliced(start - 1, std::min(count, v.size() - start + 1));
}

// 1-based position of the first FF, 0 when there is none.
qsizetype statusPosition(QByteArrayView v)
{
    const void *hit = v.isEmpty() ? nullptr : std::memchr(v.data(), kStatus, size_t(v.size()));
    return hit ? static_cast<const char *>(hit) - v.data() + 1 : 0;
}

// Without leading and trailing blanks and control characters.
QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype begin = 0;
    qsizetype end = v.size();
    while (begin < end && at(v, begin) <= 0x20)
        ++begin;
    while (end > begin && at(v, end - 1) <= 0x20)
        --end;
    return v.sliced(begin, end - begin);
}

bool isSoftKaraokeName(QByteArrayView v)
{
    static constexpr std::array<const char *, 5> kNames = {"Soft Karaoke", "Soft karaoke",
                                                           "Soft Kara", "Soft kara", "untitled"};
    for (const char *name : kNames) {
        if (equal(v, QByteArrayView(name)))
            return true;
    }
    return false;
}

// Index of the first occurrence of text (not empty) in block, or -1.
qsizetype find(QByteArrayView block, QByteArrayView text)
{
    const char *data = block.data();
    const qsizetype last = block.size() - text.size(); // last index the text can start at
    qsizetype from = 0;
    while (from <= last) {
        const void *hit = std::memchr(data + from, text[0], size_t(last - from + 1));
        if (!hit)
            return -1;
        const qsizetype i = static_cast<const char *>(hit) - data;
        if (std::memcmp(data + i + 1, text.data() + 1, size_t(text.size() - 1)) == 0)
            return i;
        from = i + 1;
    }
    return -1;
}

// Index of the first FF 03 pair, or -1.
qsizetype findNameEvent(QByteArrayView block)
{
    const char *data = block.data();
    qsizetype from = 0;
    while (from + 1 < block.size()) {
        const void *hit = std::memchr(data + from, kStatus, size_t(block.size() - from - 1));
        if (!hit)
            return -1;
        const qsizetype i = static_cast<const char *>(hit) - data;
        if (data[i + 1] == 0x03)
            return i;
        from = i + 1;
    }
    return -1;
}

struct Markers {
    int titles = 0; // count, at most kMaxMarkers
    int infos = 0;
    std::array<qsizetype, 3> title{}; // 1-based positions T1..T3 (0: none)
    std::array<qsizetype, 3> info{};  // I1..I3
};

// Every "@T" and "@I" pair starting at positions 1 to n - 2; a title counts only when its
// "T" lies after the position of the first "@LENGL". One pass finds both: the titles met
// before that "@LENGL" are all before it, so they are dropped when it is met.
Markers findMarkers(QByteArrayView block)
{
    static constexpr QByteArrayView kLanguage("@LENGL");
    Markers m;
    bool language = false;
    const char *data = block.data();
    const qsizetype n = block.size();
    const qsizetype last = n - 2; // last 1-based start position
    qsizetype from = 0;           // 0-based index to search from
    while (from < last) {
        const void *hit = std::memchr(data + from, '@', size_t(last - from));
        if (!hit)
            break;
        const qsizetype i = static_cast<const char *>(hit) - data;
        const qsizetype p = i + 1;
        const char next = data[i + 1];
        if (next == 'T') {
            if (m.titles < kMaxMarkers) {
                if (m.titles < 3)
                    m.title[size_t(m.titles)] = p;
                ++m.titles;
            }
        } else if (next == 'I') {
            if (m.infos < kMaxMarkers) {
                if (m.infos < 3)
                    m.info[size_t(m.infos)] = p;
                ++m.infos;
            }
        } else if (next == 'L' && !language && n - i >= kLanguage.size()
                   && std::memcmp(data + i, kLanguage.data(), size_t(kLanguage.size())) == 0) {
            language = true;
            m.titles = 0;
            m.title = {};
        }
        from = i + 1;
    }
    return m;
}

void dropIfShorter(QByteArrayView &text, qsizetype length, bool trim)
{
    if ((trim ? trimmed(text) : text).size() < length)
        text = {};
}

// Cuts a text at its first character outside both sets, with the tail rule for a mainly
// Latin text. The result is always the text itself or a first part of it.
QByteArrayView cleanUp(QByteArrayView text)
{
    const qsizetype length = text.size();
    int score = 0;
    for (qsizetype m = 0; m < length; ++m) {
        const unsigned char c = at(text, m);
        if (kLatinSet[c]) {
            ++score;
            continue;
        }
        if (kSegmentSet[c]) {
            --score;
            continue;
        }
        // The first character in neither set: cut there, and one more before it when that
        // one is FF or "i".
        const bool dropPrevious = m >= 1 && (at(text, m - 1) == kStatus || text[m - 1] == 'i');
        text = text.first(dropPrevious ? m - 1 : m);
        if (score >= 6) {
            // A mainly Latin text loses a non-Latin tail within its last five characters.
            for (qsizetype j = std::max<qsizetype>(0, text.size() - 5); j < text.size(); ++j) {
                if (!kLatinSet[at(text, j)])
                    return text.first(j);
            }
        }
        return text;
    }
    return text;
}

// The decimal digits of a number (at most 20 digits and a sign) written at the end of out;
// the view of them.
QByteArrayView digitsOf(qint64 value, std::array<char, 21> &out)
{
    qsizetype begin = qsizetype(out.size());
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        out[size_t(--begin)] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        out[size_t(--begin)] = '-';
    return QByteArrayView(out.data() + begin, qsizetype(out.size()) - begin);
}

} // namespace

QByteArray cleanUpText(QByteArray text)
{
    const qsizetype kept = cleanUp(text).size();
    text.truncate(kept);
    return text;
}

KaraokeTextExtractor::KaraokeTextExtractor(const ExtractionOptions &options)
    : m_karMaker(cp1251::encode(options.karMakerSignature)),
      m_makedBy(cp1251::encode(options.makedBySignature))
{
}

DescriptiveTexts KaraokeTextExtractor::extract(QByteArrayView block) const
{
    const DescriptiveViews views = extractViews(block);
    return {views.song.toByteArray(), views.group.toByteArray(), views.madeBy.toByteArray(),
            views.comments.toByteArray()};
}

DescriptiveViews KaraokeTextExtractor::extractViews(QByteArrayView block) const
{
    block = block.first(std::min(block.size(), kBlockSize));
    const qsizetype n = block.size();

    // The eight segments after the first FF 03; s[1] to s[8].
    std::array<QByteArrayView, 9> s{};
    qsizetype b = findNameEvent(block);
    if (b >= 0) {
        for (int k = 1; k <= 8; ++k) {
            qsizetype e = b + 1;
            while (e < n && kSegmentSet[at(block, e)])
                ++e;
            if (e > b + 1)
                s[size_t(k)] = block.sliced(b + 1, e - b - 1);
            b = e + 1;
        }
    }

    // Signatures: one found as the second or third text moves to the comments, and a
    // fourth text that begins with one is cut back to it.
    const QByteArrayView karMaker(m_karMaker);
    const QByteArrayView makedBy(m_makedBy);
    if (!karMaker.isEmpty()) {
        if (equal(s[4], karMaker)) {
            s[8] = s[4];
            s[4] = {};
        }
        if (equal(s[6], karMaker)) {
            s[8] = s[6];
            s[6] = {};
        }
        if (equal(chopLast(s[4]), karMaker)) {
            s[8] = chopLast(s[4]);
            s[4] = {};
        }
        if (equal(chopLast(s[6]), karMaker)) {
            s[8] = chopLast(s[6]);
            s[6] = {};
        }
    }
    QByteArrayView t = chopLast(s[8]);
    if (!karMaker.isEmpty()) {
        if (equal(t, karMaker))
            s[8] = t;
        if (t.startsWith(karMaker)) {
            t = t.first(karMaker.size());
            s[8] = t;
        }
    }
    if (!makedBy.isEmpty() && t.startsWith(makedBy))
        s[8] = t.first(makedBy.size());

    DescriptiveViews texts;
    const bool softKaraoke = isSoftKaraokeName(s[2]);
    if (!(softKaraoke && find(block, "Words") >= 0)) {
        texts.song = s[2];
        texts.group = s[4];
        texts.madeBy = s[6];
        texts.comments = s[8];
        if (!softKaraoke && (texts.group.size() == 1 || texts.group.size() == 2))
            texts.group = {};
    }
    if (isSoftKaraokeName(texts.song))
        texts.song = {};
    if (!texts.song.isEmpty() && !texts.group.isEmpty())
        return texts;

    // Marker fallback: the "@T" title and "@I" information texts.
    const Markers markers = findMarkers(block);
    const auto &tp = markers.title;
    if (markers.titles == 1) {
        const QByteArrayView w = block.sliced(tp[0] + 1);
        texts.song = copyOf(w, 1, statusPosition(w) - 1);
        texts.group = {};
        texts.madeBy = {};
    } else if (markers.titles >= 2) {
        texts.song = copyOf(block, tp[0] + 2, tp[1] - tp[0] - 6);
        texts.group = copyOf(block, tp[1] + 2, tp[2] - tp[1] - 6);
        QByteArrayView w = block.sliced(std::min(tp[2], n));
        texts.madeBy = copyOf(w, 2, statusPosition(w) - 1);
        if (markers.titles >= 4) {
            w = w.sliced(std::min(statusPosition(w) + 3, w.size()));
            texts.comments = copyOf(w, 2, statusPosition(w) - 1);
        }
    }

    texts.song = cleanUp(texts.song);
    texts.group = cleanUp(texts.group);
    texts.madeBy = cleanUp(texts.madeBy);
    texts.comments = cleanUp(texts.comments);
    dropIfShorter(texts.song, 3, true);
    dropIfShorter(texts.group, 3, true);
    dropIfShorter(texts.madeBy, 4, true);
    dropIfShorter(texts.comments, 5, true);

    const auto &ip = markers.info;
    if (texts.song.isEmpty())
        texts.song = cleanUp(trimmed(copyOf(block, ip[0] + 2, ip[1] - ip[0] - 6)));
    if (texts.group.isEmpty())
        texts.group = cleanUp(trimmed(copyOf(block, ip[1] + 2, ip[2] - ip[1] - 6)));

    dropIfShorter(texts.song, 3, false);
    dropIfShorter(texts.group, 3, false);
    dropIfShorter(texts.madeBy, 4, true);
    dropIfShorter(texts.comments, 5, true);
    return texts;
}

void fillScannedRow(RowWriter &row, QByteArrayView name, const DescriptiveViews &texts, qint64 size,
                    qint64 modifiedSecs, StampTexts &stamps)
{
    // The descriptive texts are Windows-1251 codes, which is how the catalogue holds them.
    row.setCodes(Column::SongName, texts.song);
    row.setCodes(Column::Singer, texts.group);
    row.setCodes(Column::MadeBy, texts.madeBy);
    row.setCodes(Column::Comments, texts.comments);
    std::array<char, 21> digits;
    row.setCodes(Column::Size, digitsOf(size, digits));
    const StampTexts::Texts stamp = stamps.texts(modifiedSecs);
    row.setRepeated(Column::Date, stamp.date);
    row.setText(Column::Time, stamp.time);
    QVarLengthArray<char16_t, 256> units(name.size());
    const qsizetype length = filenames::writePlainName(units.data(), name);
    if (length >= 0)
        row.setText(Column::Name, QStringView(units.data(), length));
    else
        row.setText(Column::Name, filenames::fromBytes(name));
}

StoredRow makeRow(const DescriptiveViews &texts, const FileFacts &file, StampTexts &stamps)
{
    StoredRow row;
    const auto at = [&row](Column c) -> QString & { return row[size_t(col(c) - 1)]; };
    at(Column::Name) = file.name;
    at(Column::Location) = file.location;
    at(Column::SongName) = cp1251::decode(texts.song.data(), texts.song.size());
    at(Column::Singer) = cp1251::decode(texts.group.data(), texts.group.size());
    at(Column::MadeBy) = cp1251::decode(texts.madeBy.data(), texts.madeBy.size());
    at(Column::Comments) = cp1251::decode(texts.comments.data(), texts.comments.size());
    at(Column::Size) = QString::number(file.size);
    const StampTexts::Texts stamp = stamps.texts(file.modifiedSecs);
    at(Column::Date) = stamp.date;
    at(Column::Time) = stamp.time.toString();
    return row;
}

StoredRow extractRow(QByteArrayView block, const FileFacts &file,
                     const KaraokeTextExtractor &extractor, StampTexts &stamps)
{
    return makeRow(extractor.extractViews(block), file, stamps);
}

} // namespace songrove
