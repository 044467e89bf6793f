/*
 * Converts between Windows-1251 bytes and UTF-16 text, one byte to one 16-bit unit in both
 * directions. Decoding takes its characters from charOf, whose 256 results decodeInto keeps in a
 * table; encoding asks codeOf, which searches the Reverse tables. Both directions derive from the
 * same kHigh and letter constants, so a change there reaches both. The tables are built on first
 * use and only read afterwards.
 */
#include "core/text/cp1251.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace songrove::cp1251 {
namespace {

// An entry of 0 means that the character has no code. That is unambiguous because the only
// character with code 0 is U+0000, which codeOf answers before it looks here.
struct Reverse {
    // Codes of the characters U+0080 to U+04FF and of the punctuation block U+2000 to U+21FF.
    std::array<unsigned char, 0x480> low{};
    std::array<unsigned char, 0x200> punct{};
    Reverse()
    {
        // For example, kHigh[57] is U+2116, so punct[0x116] becomes 0x80 + 57 = 0xB9.
        for (int i = 0; i < 64; ++i) {
            const char16_t u = kHigh[i];
            if (u >= 0x80 && u < 0x500)
                low[u - 0x80] = static_cast<unsigned char>(kHighCode + i);
            else if (u >= 0x2000 && u < 0x2200)
                punct[u - 0x2000] = static_cast<unsigned char>(kHighCode + i);
        }
        for (int i = 0; i < kLetterCount; ++i)
            low[kFirstLetter + i - 0x80] = static_cast<unsigned char>(kFirstLetterCode + i);
    }
};

const Reverse &reverse()
{
    static const Reverse table;
    return table;
}

} // namespace

QChar charOf(unsigned char code)
{
    if (code < 0x80)
        return QChar(char16_t(code));
    if (code < kFirstLetterCode)
        return QChar(kHigh[code - kHighCode]);
    // 0xC0 + 0x350 gives U+0410, the first letter.
    return QChar(char16_t(code + kLetterShift));
}

char16_t *decodeInto(char16_t *out, const char *data, qsizetype size)
{
    // The character of every code, made once: decoding is one lookup a byte.
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> table{};
        for (int code = 0; code < 256; ++code)
            table[static_cast<size_t>(code)] = charOf(static_cast<unsigned char>(code)).unicode();
        return table;
    }();
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time while each is ASCII or one of the letters А to я (C0 to FF):
    // those decode by adding kLetterShift to the letters.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // As signed bytes, 80 to BF are -128 to -65, the only ones at or below -65.
        static_assert(kFirstLetterCode == 0xC0 && kFirstLetterCode + kLetterCount == 0x100);
        const __m128i plain = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-65));
        // One byte from 80 to BF sends its whole block of sixteen through the table; the next
        // block tries the fast path again.
        if (_mm_movemask_epi8(plain) != 0xFFFF) {
            for (qsizetype k = i; k < i + 16; ++k)
                out[k] = chars[static_cast<unsigned char>(data[k])];
            continue;
        }
        // Letters are negative as signed bytes. Unpacking the mask with itself widens FF to FFFF,
        // so the shift reaches letter lanes and adds 0 to ASCII lanes.
        const __m128i letter = _mm_cmplt_epi8(bytes, zero);
        const __m128i shift = _mm_set1_epi16(short(kLetterShift));
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(bytes, zero),
                                          _mm_and_si128(_mm_unpacklo_epi8(letter, letter), shift));
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(bytes, zero),
                                           _mm_and_si128(_mm_unpackhi_epi8(letter, letter), shift));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), high);
    }
#endif
    // The last bytes, fewer than sixteen, or the whole text without SSE2.
    for (; i < size; ++i)
        out[i] = chars[static_cast<unsigned char>(data[i])];
    return out + size;
}

QString decode(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    decodeInto(reinterpret_cast<char16_t *>(text.data()), data, size);
    return text;
}

// Surrogates lie outside both tables and have no code, so encode turns a character above U+FFFF
// into two question marks.
std::optional<unsigned char> codeOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    unsigned char code = 0;
    if (u < 0x500)
        code = reverse().low[u - 0x80];
    else if (u >= 0x2000 && u < 0x2200)
        code = reverse().punct[u - 0x2000];
    if (code == 0)
        return std::nullopt;
    return code;
}

bool canEncode(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80 && !codeOf(c))
            return false;
    }
    return true;
}

QByteArray encode(QStringView text)
{
    // The bytes may start uninitialized because the loop writes each one, with '?' where codeOf
    // finds nothing.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto code = codeOf(text[i]);
        out[i] = static_cast<char>(code ? *code : '?');
    }
    return bytes;
}

} // namespace songrove::cp1251
