// Writing a list file from the catalogue's table.
#include "core/listfile/list_file.h"

#include "core/text/cp1251_blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace songrove::listfile {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A list writes a cell as one line: each line break in it, CR LF, CR or LF, becomes one
// blank. The length of the break at chars[i] (0 where there is none).
template <typename Char>
qsizetype lineBreakAt(const Char *chars, qsizetype size, qsizetype i)
{
    const char16_t u = unitOf(chars[i]);
    if (u == u'\n')
        return 1;
    if (u != u'\r')
        return 0;
    return i + 1 < size && unitOf(chars[i + 1]) == u'\n' ? 2 : 1;
}

QString asOneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype length = lineBreakAt(in, text.size(), i)) {
            line += QLatin1Char(' ');
            i += length - 1;
        } else {
            line += QChar(in[i]);
        }
    }
    return line;
}

// The one-byte blocks of UTF-8: ASCII without CR or LF, which a list writes otherwise.
constexpr cp1251::BlockRule kAsciiBlocks{false, {u'\r', u'\n'}};
using cp1251::kBlock;

// Eight characters as UTF-8 where each takes one or two bytes (below U+0800, no CR or LF):
// the end of what it wrote, or nullptr, writing nothing, when one needs more. It may write
// one byte past that end, and never more than 16 bytes.
char *encodeUtf8Block(const char16_t *in, char *out)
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

char *endLine(char *out)
{
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// True when the bytes hold a CR or an LF.
bool holdsLineBreak(const char *in, qsizetype size)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))))
            return true;
    }
#endif
    for (; i < size; ++i) {
        if (in[i] == '\r' || in[i] == '\n')
            return true;
    }
    return false;
}

// A cell held as Windows-1251 codes, as one line of a Windows-1251 list: the codes as they
// are, its line breaks made blanks.
char *appendCodesLine(char *out, CellText cell)
{
    const char *in = cell.bytes();
    const qsizetype size = cell.size();
    if (!holdsLineBreak(in, size)) {
        std::memcpy(out, in, size_t(size));
        return endLine(out + size);
    }
    const auto *codes = reinterpret_cast<const unsigned char *>(in);
    for (qsizetype i = 0; i < size; ++i) {
        if (const qsizetype length = lineBreakAt(codes, size, i)) {
            *out++ = ' ';
            i += length - 1;
        } else {
            *out++ = in[i];
        }
    }
    return endLine(out);
}

// One character (below U+10000, no surrogate) as UTF-8.
char *appendUtf8(char *out, char16_t u)
{
    if (u < 0x80) {
        *out++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *out++ = static_cast<char>(0xC0 | (u >> 6));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (u >> 12));
        *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// A cell held as Windows-1251 codes, as one line of UTF-8, its line breaks made blanks.
char *appendCodesUtf8Line(char *out, CellText cell)
{
    const auto *codes = reinterpret_cast<const unsigned char *>(cell.bytes());
    const qsizetype size = cell.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (const qsizetype length = lineBreakAt(codes, size, i)) {
            *out++ = ' ';
            i += length - 1;
        } else {
            out = appendUtf8(out, unitOf(codes[i]));
        }
    }
    return endLine(out);
}

// A cell held as UTF-16, as one line of UTF-8, its line breaks made blanks. A cell with a
// surrogate code unit goes through Qt's encoder, for its handling of lone ones; every other
// character is encoded here.
char *appendUnitsUtf8Line(char *out, CellText cell)
{
    char *const start = out;
    const char16_t *in = cell.units();
    const qsizetype size = cell.size();
    if (cp1251::encodeWholeInBlocks(in, size, out, kAsciiBlocks))
        return endLine(out + size);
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
            const char16_t u = in[i];
            if (const qsizetype length = lineBreakAt(in, size, i)) {
                i += length - 1;
                *out++ = ' ';
            } else if (QChar::isSurrogate(u)) {
                const QByteArray encoded = asOneLine(cell.toString()).toUtf8();
                out = std::copy(encoded.begin(), encoded.end(), start);
                return endLine(out);
            } else {
                out = appendUtf8(out, u);
            }
        }
    }
    return endLine(out);
}

char *appendUtf8Line(char *out, CellText cell)
{
    return cell.isWide() ? appendUnitsUtf8Line(out, cell) : appendCodesUtf8Line(out, cell);
}

// The pieces the list is encoded in before each goes to the sink: large enough that a
// write call costs little beside the encoding, small enough to stay in the cache.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
// How far ahead of the row being written its texts are fetched into the cache.
constexpr int kRowsAhead = 16;

// Writes the list to the sink with every cell written by appendLine, which needs at most
// bytesPerChar bytes a character.
template <typename AppendLine>
bool encodeList(const Catalogue &catalogue, QByteArrayView head, QByteArrayView tail,
                int bytesPerChar, AppendLine appendLine, SaveSink &sink)
{
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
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
        return false;
    out = std::copy(head.begin(), head.end(), out);
    const int n = catalogue.rowCount();
    std::array<CellText, kColumnCount> cells;
    for (int r = 1; r <= n; ++r) {
        // After a sort the rows name their texts in no order of the arenas: the texts of a
        // row some rows ahead are asked for now, so that they are at hand when it comes.
        if (r + kRowsAhead <= n) {
            for (int c = 1; c < kColumnCount; ++c)
                __builtin_prefetch(catalogue.cellText(c, r + kRowsAhead).bytes());
        }
        qsizetype most = 2;
        for (int c = 0; c < kColumnCount; ++c) {
            cells[size_t(c)] = catalogue.cellText(c, r);
            most += bytesPerChar * cells[size_t(c)].size() + 2;
        }
        if (!makeRoom(most))
            return false;
        for (const CellText cell : cells)
            out = appendLine(out, cell);
        out = endLine(out);
    }
    if (!makeRoom(tail.size()))
        return false;
    out = std::copy(tail.begin(), tail.end(), out);
    return send();
}

} // namespace

Encoding encodingFor(const Catalogue &catalogue)
{
    return catalogue.holdsTextsBeyondWindows1251() ? Encoding::Utf8 : Encoding::Windows1251;
}

bool writeList(const Catalogue &catalogue, SaveSink &sink)
{
    const QByteArray head = QByteArray(kIdentification) + "\r\n"
        + QByteArray::number(catalogue.rowCount() + 1) + "\r\n" + QByteArray::number(kColumnCount)
        + "\r\n";
    const QByteArray tail = QByteArray(kClosingLine) + "\r\n";
    // Windows-1251, one byte a character, unless a character lacks a code: then UTF-8 with
    // its mark, at most three bytes a character (a surrogate pair takes four for two).
    // (Each encoder is handed over as a lambda of its own type, so that it is inlined.)
    if (encodingFor(catalogue) == Encoding::Windows1251) {
        const auto codesLine = [](char *out, CellText cell) { return appendCodesLine(out, cell); };
        return encodeList(catalogue, head, tail, 1, codesLine, sink);
    }
    const auto utf8Line = [](char *out, CellText cell) { return appendUtf8Line(out, cell); };
    return encodeList(catalogue, kByteOrderMark + head, tail, 3, utf8Line, sink);
}

QByteArray serialize(const Catalogue &catalogue)
{
    BytesSink sink;
    writeList(catalogue, sink);
    return std::move(sink).bytes();
}

} // namespace songrove::listfile
