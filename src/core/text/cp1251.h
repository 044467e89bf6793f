#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1251, the single-byte Cyrillic code page of karaoke texts, list files and the
// settings file. Every byte decodes to one character (0x98, unassigned, to U+0098), so
// decoding never loses a byte and encode(decode(b)) == b for every byte string.
namespace songrove::cp1251 {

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
