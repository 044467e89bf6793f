#include "core/lyrics/index_words.h"

#include "core/lyrics/lyrics_reader.h"
#include "core/text/cp1251.h"

#include <QSet>

#include <array>
#include <cstdint>

namespace songrove::lyrics {

namespace {

constexpr char32_t kSmallIo = 0x0451; // ё
constexpr char32_t kSmallIe = 0x0435; // е

// A letter or digit folded (lower case, ё as е); 0 for any other character.
char32_t foldChar(char32_t c)
{
    if (!QChar::isLetterOrNumber(c))
        return 0;
    c = QChar::toLower(c);
    return c == kSmallIo ? kSmallIe : c;
}

// The folded character of every Windows-1251 code.
const std::array<char32_t, 256> &cp1251Folds()
{
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> out{};
        for (int code = 0; code < 256; ++code)
            out[size_t(code)] = foldChar(
                cp1251::charOf(static_cast<unsigned char>(code)).unicode());
        return out;
    }();
    return table;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The code point of a sequence of valid UTF-8 that starts at p, and its length.
char32_t decodeUtf8(const std::uint8_t *p, int &length)
{
    const std::uint8_t lead = p[0];
    if (lead < 0xE0) {
        length = 2;
        return char32_t(lead & 0x1F) << 6 | (p[1] & 0x3F);
    }
    if (lead < 0xF0) {
        length = 3;
        return char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    length = 4;
    return char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
        | (p[3] & 0x3F);
}

} // namespace

QByteArray foldedWords(const std::vector<QByteArrayView> &syllables)
{
    const std::array<char32_t, 256> &cp1251 = cp1251Folds();
    qsizetype room = 0;
    for (const QByteArrayView s : syllables)
        room += s.size();
    QByteArray out;
    out.reserve(room * 2);
    bool inWord = false;
    auto letter = [&out, &inWord](char32_t folded) {
        if (!inWord && !out.isEmpty())
            out += ' ';
        inWord = true;
        appendUtf8(out, folded);
    };
    for (const QByteArrayView syllable : syllables) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(syllable.data());
        const auto *end = p + syllable.size();
        const bool utf8 = isValidUtf8(syllable);
        while (p < end) {
            const std::uint8_t byte = *p;
            char32_t folded = 0;
            if (byte < 0x80) {
                if (byte >= 'A' && byte <= 'Z')
                    folded = char32_t(byte - 'A' + 'a');
                else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
                    folded = byte;
                ++p;
            } else if (utf8) {
                int length = 1;
                folded = foldChar(decodeUtf8(p, length));
                p += length;
            } else {
                folded = cp1251[byte];
                ++p;
            }
            if (folded)
                letter(folded);
            else
                inWord = false;
        }
    }
    return out;
}

QByteArray distinctWords(QByteArrayView folded)
{
    QByteArray out;
    QSet<QByteArrayView> seen;
    qsizetype start = 0;
    while (start < folded.size()) {
        qsizetype end = folded.indexOf(' ', start);
        if (end < 0)
            end = folded.size();
        const QByteArrayView word = folded.sliced(start, end - start);
        if (!seen.contains(word)) {
            seen.insert(word);
            if (!out.isEmpty())
                out += ' ';
            out += word;
        }
        start = end + 1;
    }
    return out;
}

QByteArray packedWords(QByteArrayView folded)
{
    // The fastest level: packing runs on the survey's threads for every file read.
    return qCompress(reinterpret_cast<const uchar *>(folded.data()), qsizetype(folded.size()), 1);
}

QByteArray unpackedWords(QByteArrayView packed)
{
    return qUncompress(reinterpret_cast<const uchar *>(packed.data()), qsizetype(packed.size()));
}

QByteArray phraseText(const QStringList &phrase)
{
    return phrase.join(u' ').toUtf8();
}

bool holdsPhraseText(QByteArrayView folded, QByteArrayView phrase)
{
    if (phrase.isEmpty())
        return false;
    for (qsizetype at = folded.indexOf(phrase); at >= 0; at = folded.indexOf(phrase, at + 1)) {
        const qsizetype after = at + phrase.size();
        if ((at == 0 || folded.at(at - 1) == ' ')
            && (after == folded.size() || folded.at(after) == ' '))
            return true;
    }
    return false;
}

} // namespace songrove::lyrics
