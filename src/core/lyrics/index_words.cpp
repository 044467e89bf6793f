#include "core/lyrics/index_words.h"

#include "core/lyrics/lyrics_reader.h"
#include "core/text/cp1251.h"

#include <algorithm>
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

// Writes c in UTF-8 at p; returns the end of it.
char *putUtf8(char *p, char32_t c)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | (c >> 18));
        *p++ = char(0x80 | ((c >> 12) & 0x3F));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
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
    // A byte of a syllable gives at most a space and three bytes of a folded letter (one
    // whose lower case takes more room); a longer sequence never gives more than its length.
    QByteArray out(room * 4, Qt::Uninitialized);
    char *const begin = out.data();
    char *at = begin;
    bool inWord = false;
    auto letter = [begin, &at, &inWord](char32_t folded) {
        if (!inWord && at != begin)
            *at++ = ' ';
        inWord = true;
        at = putUtf8(at, folded);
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
    out.truncate(at - begin);
    return out;
}

namespace {

// Writes value as a varint at p; returns the end of it.
char *putVarint(char *p, quint32 value)
{
    while (value >= 0x80) {
        *p++ = char(0x80 | (value & 0x7F));
        value >>= 7;
    }
    *p++ = char(value);
    return p;
}

constexpr int kMaxVarintBytes = 5;

// FNV-1a.
size_t hashOf(QByteArrayView word)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : word)
        h = (h ^ std::uint8_t(c)) * 0x100000001b3u;
    return size_t(h ^ (h >> 32));
}

// The numbers an order holds; nullopt when it is cut short or a number is not below `words`.
std::optional<std::vector<quint32>> numbersOf(QByteArrayView order, size_t words)
{
    std::vector<quint32> out;
    out.reserve(size_t(order.size()));
    const auto *p = reinterpret_cast<const std::uint8_t *>(order.data());
    const auto *end = p + order.size();
    while (p < end) {
        quint32 value = 0;
        int shift = 0;
        for (;;) {
            if (p == end || shift > 28)
                return std::nullopt;
            const std::uint8_t byte = *p++;
            value |= quint32(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
            shift += 7;
        }
        if (value >= words)
            return std::nullopt;
        out.push_back(value);
    }
    return out;
}

// The words of a text joined by single spaces.
std::vector<QByteArrayView> wordsOf(QByteArrayView text)
{
    std::vector<QByteArrayView> out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(' ', start);
        if (end < 0)
            end = text.size();
        if (end > start)
            out.push_back(text.sliced(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

IndexWords::IndexWords(QByteArrayView folded)
{
    const std::vector<QByteArrayView> words = wordsOf(folded);
    // A song sings a few hundred words, most of them again and again: each distinct one is
    // found by its hash in a table at most half full (open addressing).
    size_t tableSize = 16;
    while (tableSize < words.size() * 2)
        tableSize *= 2;
    std::vector<qint32> numberAt(tableSize, -1);
    std::vector<QByteArrayView> distinct;
    QByteArray order(qsizetype(words.size()) * kMaxVarintBytes, Qt::Uninitialized);
    char *orderEnd = order.data();
    m_bytes = QByteArray(folded.size() + order.size(), Qt::Uninitialized);
    char *const begin = m_bytes.data();
    char *at = begin;
    for (const QByteArrayView word : words) {
        size_t slot = hashOf(word) & (tableSize - 1);
        while (numberAt[slot] >= 0 && distinct[size_t(numberAt[slot])] != word)
            slot = (slot + 1) & (tableSize - 1);
        if (numberAt[slot] < 0) {
            numberAt[slot] = qint32(distinct.size());
            distinct.push_back(word);
            if (at != begin)
                *at++ = ' ';
            at = std::copy(word.begin(), word.end(), at);
        }
        orderEnd = putVarint(orderEnd, quint32(numberAt[slot]));
    }
    m_distinctSize = at - begin;
    at = std::copy(order.data(), orderEnd, at);
    m_bytes.truncate(at - begin);
}

std::optional<QByteArray> wordsInOrder(QByteArrayView distinct, QByteArrayView order)
{
    const std::vector<QByteArrayView> words = wordsOf(distinct);
    const auto numbers = numbersOf(order, words.size());
    if (!numbers)
        return std::nullopt;
    QByteArray out;
    out.reserve(distinct.size() * 2);
    for (const quint32 number : *numbers) {
        if (!out.isEmpty())
            out += ' ';
        out += words[number];
    }
    return out;
}

PhraseInOrder::PhraseInOrder(const QStringList &phrase)
{
    for (const QString &word : phrase)
        m_words.push_back(word.toUtf8());
}

bool PhraseInOrder::heldBy(QByteArrayView distinct, QByteArrayView order) const
{
    if (m_words.empty())
        return false;
    // The phrase as the song's numbers: a word the song lacks holds it nowhere.
    const std::vector<QByteArrayView> words = wordsOf(distinct);
    std::vector<quint32> phrase;
    phrase.reserve(m_words.size());
    for (const QByteArray &word : m_words) {
        const auto at = std::find(words.begin(), words.end(), QByteArrayView(word));
        if (at == words.end())
            return false;
        phrase.push_back(quint32(at - words.begin()));
    }
    const auto numbers = numbersOf(order, words.size());
    return numbers
        && std::search(numbers->begin(), numbers->end(), phrase.begin(), phrase.end())
        != numbers->end();
}

} // namespace songrove::lyrics
