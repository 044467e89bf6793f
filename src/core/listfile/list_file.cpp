#include "core/listfile/list_file.h"

#include "core/text/cp1251.h"
#include "core/text/cp1251_blocks.h"
#include "core/text/decimal.h"
#include "core/text/text_arena.h"
#include "core/text/text_pool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace songrove::listfile {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kRowsAhead = 2;

// A list writes a cell as one line: each line break in it, CR LF, CR or LF, becomes one
// blank. The length of the break at in[i] (0 where there is none).
inline qsizetype lineBreakAt(const QChar *in, qsizetype size, qsizetype i)
{
    const char16_t u = in[i].unicode();
    if (u == u'\n')
        return 1;
    if (u != u'\r')
        return 0;
    return i + 1 < size && in[i + 1] == u'\n' ? 2 : 1;
}

QString asOneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype length = lineBreakAt(in, text.size(), i)) {
            line += QLatin1Char(' ');
            i += length - 1;
        } else {
            line += in[i];
        }
    }
    return line;
}

// Decodes UTF-8 of one to three bytes a character, well formed (no overlong form, no
// surrogate): the end of what it wrote, or nullptr at the first byte that is anything
// else, leaving such a text to Qt's decoder and its handling of damaged bytes.
char16_t *decodePlainUtf8(char16_t *out, const char *in, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in);
    const unsigned char *const end = p + size;
    auto follows = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && follows(p[1])) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF && end - p >= 3 && follows(p[1]) && follows(p[2])) {
            const char16_t u = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u < 0x800 || QChar::isSurrogate(u))
                return nullptr;
            *out++ = u;
            p += 3;
        } else {
            return nullptr;
        }
    }
    return out;
}

// Reads the bytes of a list line by line. A Windows-1251 list is decoded a byte to a
// character; a UTF-8 one line by line as if the whole text had been decoded at once and
// then split (an LF ends every byte sequence, so a line decodes on its own). The texts are
// written into shared blocks, not one allocation each.
class LineReader
{
public:
    LineReader(const char *text, qsizetype size, Encoding encoding)
        : m_text(text), m_size(size), m_encoding(encoding), m_arena(size + 1)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }

    // The next line without its end; CRs are dropped. Past the end: an empty line.
    QString next() { return decode(take()); }

    // The same, the text shared with every equal line given to the same pool before.
    QString next(TextPool &pool)
    {
        const QByteArrayView line = take();
        if (line.isEmpty())
            return decode(line);
        return pool.text(line, [&] { return decode(line); });
    }

    void skip() { take(); }

    // Lines left from here to the end (a last line without LF counts).
    qint64 remainingLines() const
    {
        if (atEnd())
            return 0;
        const char *end = m_text + m_size;
        return std::count(m_text + m_pos, end, '\n') + (end[-1] == '\n' ? 0 : 1);
    }

private:
    // A line's bytes (a view into the text, without its LF) as a cell's text.
    QString decode(QByteArrayView line)
    {
        const char *bytes = line.data();
        qsizetype size = line.size();
        const bool crLf = size > 0 && bytes[size - 1] == '\r'; // the usual line end
        if (crLf)
            --size;
        if (size <= 0)
            return QString(0, Qt::Uninitialized);
        const bool moreCrs = std::memchr(bytes, '\r', size_t(size)) != nullptr;
        const bool startsWithMark = size >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0;
        char16_t *const start = m_arena.room(size + 1);
        char16_t *end = nullptr;
        if (m_encoding == Encoding::Windows1251 && !moreCrs) {
            end = cp1251::decodeInto(start, bytes, size);
        } else if (m_encoding == Encoding::Windows1251) {
            end = start;
            const char *const last = bytes + size;
            for (const char *from = bytes; from != last;) {
                const char *const cr = std::find(from, last, '\r');
                end = cp1251::decodeInto(end, from, cr - from);
                from = cr == last ? last : cr + 1;
            }
        } else if (!moreCrs && !startsWithMark) {
            end = decodePlainUtf8(start, bytes, size);
        }
        if (!end)
            return decodeDamagedUtf8(bytes, size, moreCrs);
        if (end == start)
            return QString(0, Qt::Uninitialized);
        *end = u'\0';
        m_arena.used(end + 1);
        return m_arena.cell(start, end - start);
    }

    // UTF-8 that is damaged, has a four-byte sequence, a CR inside or begins with U+FEFF.
    QString decodeDamagedUtf8(const char *bytes, qsizetype size, bool moreCrs) const
    {
        // A sequence cut short at the end of the line ends at the CR or LF after it, as in
        // the whole text: that byte is decoded too and dropped. Qt drops a byte-order mark
        // at the start of what it decodes, which in the whole text only the first line can
        // begin with: a later line that begins with one is decoded from the LF before it.
        const bool byteFollows = bytes + size < m_text + m_size;
        const bool cutShort = static_cast<unsigned char>(bytes[size - 1]) >= 0x80 && byteFollows;
        const bool markFirst = bytes != m_text && size >= 3
            && std::memcmp(bytes, kByteOrderMark, 3) == 0;
        QString text;
        if (cutShort || markFirst) {
            const char *from = markFirst ? bytes - 1 : bytes;
            text = QString::fromUtf8(from, (bytes - from) + size + (cutShort ? 1 : 0));
            if (cutShort)
                text.chop(1);
            if (markFirst)
                text.remove(0, 1);
        } else {
            text = QString::fromUtf8(bytes, size);
        }
        if (moreCrs)
            text.remove(QLatin1Char('\r'));
        return text;
    }

    QByteArrayView take()
    {
        if (atEnd())
            return {m_text + m_size, 0};
        const char *begin = m_text + m_pos;
        const void *lf = std::memchr(begin, '\n', size_t(m_size - m_pos));
        const char *end = lf ? static_cast<const char *>(lf) : m_text + m_size;
        m_pos = (end - m_text) + 1;
        return {begin, end - begin};
    }

    const char *m_text;
    qsizetype m_size;
    Encoding m_encoding;
    qsizetype m_pos = 0;
    TextArena m_arena;
};

ReadResult parseLines(LineReader &lines, ReadResult result, const RowSink &sink)
{
    if (lines.next() != QLatin1String(kIdentification)) {
        result.stage = ReadResult::Stage::BadIdentification;
        return result;
    }

    const QString rowLine = lines.next();
    const auto rows = decimalInteger(rowLine);
    if (!rows) {
        result.stage = ReadResult::Stage::BadRowCount;
        result.offendingLine = rowLine;
        return result;
    }
    result.declaredRows = *rows;

    const QString columnLine = lines.next();
    const auto columns = decimalInteger(columnLine);
    result.dataRows = static_cast<int>(std::clamp<qint64>(
        qint64(*rows) - 1, 0, maxDataRows(lines.remainingLines(), columns.value_or(0))));
    if (!columns) {
        result.stage = ReadResult::Stage::BadColumnCount;
        result.offendingLine = columnLine;
        return result;
    }
    result.declaredColumns = *columns;

    const int readColumns = std::clamp(*columns, 0, kColumnCount);
    if (sink.begin)
        sink.begin(result.dataRows, result.declaredColumns);
    else
        result.rows.resize(static_cast<size_t>(result.dataRows));
    // Cells of one column repeat often (folders, singers, dates): each distinct text is
    // made once and shared.
    std::array<TextPool, kColumnCount> pools;
    TableRow row;
    for (int r = 1; r <= result.dataRows; ++r) {
        if (lines.atEnd() && !sink.row)
            break; // the rest reads as empty lines
        TableRow &target = sink.row ? row : result.rows[static_cast<size_t>(r - 1)];
        for (int c = 0; c < readColumns; ++c)
            target[static_cast<size_t>(c)] = lines.next(pools[static_cast<size_t>(c)]);
        for (int c = readColumns; c < *columns && !lines.atEnd(); ++c)
            lines.skip();
        lines.skip(); // the empty line that closes the row
        if (sink.row) {
            sink.row(r, row);
            for (QString &cell : row)
                cell.clear(); // whatever the sink left there
        }
    }
    result.stage = ReadResult::Stage::Complete;
    return result;
}

// The one-byte blocks of each encoding: a list file's lines hold no CR or LF.
constexpr cp1251::BlockRule kCp1251Blocks{true, {u'\r', u'\n'}};
constexpr cp1251::BlockRule kAsciiBlocks{false, {u'\r', u'\n'}};
using cp1251::kBlock;

// Eight characters as UTF-8 where each takes one or two bytes (below U+0800, no CR or LF):
// the end of what it wrote, or nullptr, writing nothing, when one needs more. It may write
// one byte past that end, and never more than 16 bytes.
char *encodeUtf8Block(const QChar *in, char *out)
{
#ifdef __SSE2__
    using cp1251::unitsAtMost;
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i zero = _mm_setzero_si128();
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\r')),
                                        _mm_cmpeq_epi16(units, _mm_set1_epi16('\n')));
    if (_mm_movemask_epi8(_mm_andnot_si128(breaks, unitsAtMost(units, 0x7FF))) != 0xFFFF)
        return nullptr;
    const __m128i ascii = unitsAtMost(units, 0x7F);
    const int single = _mm_movemask_epi8(ascii);
    if (single == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, zero));
        return out + kBlock;
    }
    // Each unit as the two bytes of its sequence, the lead byte first (low), or as itself.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)),
                                       _mm_set1_epi16(0x80));
    const __m128i pairs = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    const __m128i words = _mm_or_si128(_mm_and_si128(ascii, units), _mm_andnot_si128(ascii, pairs));
    alignas(16) char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i *>(bytes), words);
    for (int k = 0; k < kBlock; ++k) {
        std::memcpy(out, bytes + 2 * k, 2);
        out += 2 - ((single >> (2 * k)) & 1);
    }
    return out;
#else
    (void)in;
    (void)out;
    return nullptr;
#endif
}

// Appends a cell as one line of Windows-1251 bytes, its line breaks made blanks. Nothing
// (nullptr) when a character has no Windows-1251 code.
char *appendCp1251Line(char *out, const QString &cell)
{
    const QChar *in = cell.constData();
    const char16_t *units = reinterpret_cast<const char16_t *>(in);
    const qsizetype size = cell.size();
    if (cp1251::encodeWholeInBlocks(units, size, out, kCp1251Blocks)) {
        out += size;
        *out++ = '\r';
        *out++ = '\n';
        return out;
    }
    for (qsizetype i = 0; i < size;) {
        if (i + kBlock <= size && cp1251::encodeBlock(units + i, out, kCp1251Blocks)) {
            i += kBlock;
            out += kBlock;
            continue;
        }
        // A block's worth one at a time before the next block is tried.
        for (const qsizetype stop = std::min(size, i + kBlock); i < stop; ++i) {
            const char16_t u = in[i].unicode();
            if (cp1251::isLetter(u)) {
                *out++ = static_cast<char>(cp1251::letterCode(u));
            } else if (u >= 0x80) {
                const auto code = cp1251::codeOf(in[i]);
                if (!code)
                    return nullptr;
                *out++ = static_cast<char>(*code);
            } else if (const qsizetype length = lineBreakAt(in, size, i)) {
                i += length - 1;
                *out++ = ' ';
            } else {
                *out++ = static_cast<char>(u);
            }
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// Appends a cell as one line of UTF-8, its line breaks made blanks. A
// cell with a surrogate code unit goes through Qt's encoder, for its handling of lone
// ones; every other character is encoded here.
char *appendUtf8Line(char *out, const QString &cell)
{
    char *const start = out;
    const QChar *in = cell.constData();
    const char16_t *units = reinterpret_cast<const char16_t *>(in);
    const qsizetype size = cell.size();
    if (cp1251::encodeWholeInBlocks(units, size, out, kAsciiBlocks)) {
        out += size;
        *out++ = '\r';
        *out++ = '\n';
        return out;
    }
    for (qsizetype i = 0; i < size;) {
        if (i + kBlock <= size) {
            if (char *const next = encodeUtf8Block(in + i, out)) {
                i += kBlock;
                out = next;
                continue;
            }
        }
        // A block's worth one at a time before the next block is tried.
        for (const qsizetype stop = std::min(size, i + kBlock); i < stop; ++i) {
            const char16_t u = in[i].unicode();
            if (u < 0x80) {
                if (const qsizetype length = lineBreakAt(in, size, i)) {
                    i += length - 1;
                    *out++ = ' ';
                } else {
                    *out++ = static_cast<char>(u);
                }
            } else if (u < 0x800) {
                *out++ = static_cast<char>(0xC0 | (u >> 6));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                const QByteArray encoded = asOneLine(cell).toUtf8();
                out = std::copy(encoded.begin(), encoded.end(), start);
                *out++ = '\r';
                *out++ = '\n';
                return out;
            } else {
                *out++ = static_cast<char>(0xE0 | (u >> 12));
                *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

qint64 maxDataRows(qint64 lines, int columns)
{
    // Every row takes its cells and the line that closes it; a last row may be cut short.
    const qint64 perRow = qint64(std::max(columns, 0)) + 1;
    return (lines + perRow - 1) / perRow + kMaxMissingRows;
}

Encoding encodingFor(const Catalogue &catalogue)
{
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        for (const QString &cell : catalogue.row(r)) {
            if (!cp1251::canEncode(cell))
                return Encoding::Utf8;
        }
    }
    return Encoding::Windows1251;
}

namespace {

// What one encoding of the whole list came to.
enum class Written {
    Whole,       // every byte is in the sink
    Unencodable, // a cell holds a character the encoding lacks
    Failed,      // the sink refused a piece
};

// The pieces the list is encoded in before each goes to the sink: large enough that a
// write call costs little beside the encoding, small enough to stay in the cache.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

// Writes the list to the sink with every cell written by appendLine, which needs at most
// bytesPerChar bytes a character and gives nullptr when it cannot encode a cell.
template <typename AppendLine>
Written encodeList(const Catalogue &catalogue, QByteArrayView head, QByteArrayView tail,
                   int bytesPerChar, AppendLine appendLine, QByteArray &piece, SaveSink &sink)
{
    char *out = piece.data();
    const auto room = [&] { return piece.size() - (out - piece.constData()); };
    const auto send = [&] {
        const bool sent = sink.put(QByteArrayView(piece.constData(), out - piece.constData()));
        out = piece.data();
        return sent;
    };
    // Sends what the piece holds when `most` more bytes might not fit, and widens the piece
    // for a row longer than it.
    const auto makeRoom = [&](qsizetype most) {
        if (most <= room())
            return true;
        if (!send())
            return false;
        if (most > piece.size()) {
            piece.resize(most);
            out = piece.data();
        }
        return true;
    };

    if (!makeRoom(head.size()))
        return Written::Failed;
    out = std::copy(head.begin(), head.end(), out);
    const int n = catalogue.rowCount();
    for (int r = 1; r <= n; ++r) {
        // After a sort the rows' texts lie anywhere in memory: those of a row a little
        // ahead are fetched while this one is encoded.
        if (r + kRowsAhead <= n) {
            for (const QString &cell : catalogue.row(r + kRowsAhead))
                __builtin_prefetch(cell.constData());
        }
        const TableRow &row = catalogue.row(r);
        qsizetype most = 2;
        for (const QString &cell : row)
            most += bytesPerChar * cell.size() + 2;
        if (!makeRoom(most))
            return Written::Failed;
        for (const QString &cell : row) {
            out = appendLine(out, cell);
            if (!out)
                return Written::Unencodable;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    if (!makeRoom(tail.size()))
        return Written::Failed;
    out = std::copy(tail.begin(), tail.end(), out);
    return send() ? Written::Whole : Written::Failed;
}

} // namespace

bool writeList(const Catalogue &catalogue, SaveSink &sink)
{
    const QByteArray head = QByteArray(kIdentification) + "\r\n"
        + QByteArray::number(catalogue.rowCount() + 1) + "\r\n" + QByteArray::number(kColumnCount)
        + "\r\n";
    const QByteArray tail = QByteArray(kClosingLine) + "\r\n";
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    // Windows-1251 unless a character lacks a code: one byte per character. Else UTF-8 with
    // its mark, from the start again: at most three bytes per character (a surrogate pair
    // takes four for two).
    // (Each encoder is handed over as a lambda of its own type, so that it is inlined.)
    const auto cp1251Line = [](char *out, const QString &cell) {
        return appendCp1251Line(out, cell);
    };
    switch (encodeList(catalogue, head, tail, 1, cp1251Line, piece, sink)) {
    case Written::Whole:
        return true;
    case Written::Failed:
        return false;
    case Written::Unencodable:
        break;
    }
    if (!sink.restart())
        return false;
    const auto utf8Line = [](char *out, const QString &cell) { return appendUtf8Line(out, cell); };
    return encodeList(catalogue, kByteOrderMark + head, tail, 3, utf8Line, piece, sink)
        == Written::Whole;
}

QByteArray serialize(const Catalogue &catalogue)
{
    BytesSink sink;
    writeList(catalogue, sink);
    return std::move(sink).bytes();
}

ReadResult parse(const QByteArray &bytes, const RowSink &sink)
{
    ReadResult result;
    qsizetype from = 0;
    if (bytes.startsWith(kByteOrderMark)) {
        result.encoding = Encoding::Utf8;
        from = 3;
    }
    LineReader lines(bytes.constData() + from, bytes.size() - from, result.encoding);
    return parseLines(lines, std::move(result), sink);
}

} // namespace songrove::listfile
