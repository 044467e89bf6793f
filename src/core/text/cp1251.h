#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Windows-1251, the single-byte Cyrillic code page of karaoke texts, list files and the
// settings file. Every byte decodes to one character (0x98, unassigned, to U+0098), so
// decoding never loses a byte and encode(decode(b)) == b for every byte string.
namespace songrove::cp1251 {

// The code page itself. Codes below 0x80 are ASCII; the 64 codes from 0xC0 on are the
// letters А to я (U+0410 to U+044F) in order; the 64 codes between are kHigh.
inline constexpr unsigned char kFirstLetterCode = 0xC0;
inline constexpr char16_t kFirstLetter = u'А';
inline constexpr char16_t kLastLetter = u'я';
inline constexpr int kLetterCount = 64;
static_assert(kLastLetter - kFirstLetter + 1 == kLetterCount);
// What a letter's code adds up to its character.
inline constexpr char16_t kLetterShift = kFirstLetter - kFirstLetterCode;

// Characters of the codes 0x80 to 0xBF (0x98, unassigned, as U+0098).
inline constexpr unsigned char kHighCode = 0x80;
inline constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Ё and ё, the two letters outside the run of 64.
inline constexpr unsigned char kCapitalYoCode = 0xA8;
inline constexpr unsigned char kSmallYoCode = 0xB8;
inline constexpr char16_t kCapitalYo = kHigh[kCapitalYoCode - kHighCode];
inline constexpr char16_t kSmallYo = kHigh[kSmallYoCode - kHighCode];
static_assert(kCapitalYo == u'Ё' && kSmallYo == u'ё');

// True for the letters А to я.
constexpr bool isLetter(char16_t u)
{
    return char16_t(u - kFirstLetter) < kLetterCount;
}

// The code of one of the letters А to я.
constexpr unsigned char letterCode(char16_t letter)
{
    return static_cast<unsigned char>(letter - kLetterShift);
}

QString decode(const char *data, qsizetype size);
// The same written to out (room for size units); returns the end of what it wrote.
char16_t *decodeInto(char16_t *out, const char *data, qsizetype size);
inline QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// The code of one character, or nothing when Windows-1251 lacks it.
std::optional<unsigned char> codeOf(QChar c);

// True when every character of the text has a Windows-1251 code.
bool canEncode(QStringView text);

// Characters without a code become '?'.
QByteArray encode(QStringView text);

// The character of one code.
QChar charOf(unsigned char code);

// Sort key of a character given by its code point: its Windows-1251 code, or, for a
// character the code page lacks, 256 + its code point, so it sorts after every character
// that it has.
inline char32_t sortKey(char32_t codePoint)
{
    if (codePoint < 0x80)
        return codePoint;
    if (codePoint <= 0xFFFF) {
        if (const auto code = codeOf(QChar(char16_t(codePoint))))
            return *code;
    }
    return 256 + codePoint;
}

} // namespace songrove::cp1251
