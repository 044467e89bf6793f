/*
 * Turns text into folded words and builds from them what a search needs. One walk, forEachWord,
 * cuts and folds the text for both foldWords and foldedText, so the list of words and the joined
 * text agree on where words begin and end. holdsPhrase compares such lists in order, while
 * allWordsExpression makes a wider query that asks only for the presence of the tokens.
 */
#include "core/lyrics/word_folding.h"

#include <algorithm>

namespace songrove::lyrics {

namespace {

constexpr char32_t kSmallIo = 0x0451; // ё
constexpr char32_t kSmallIe = 0x0435; // е

// Calls word(folded) for each run of letters and digits, folded character by character.
template <class Word>
void forEachWord(QStringView text, Word &&word)
{
    QString current;
    auto append = [&current](char32_t c) {
        c = QChar::toLower(c);
        if (c == kSmallIo)
            c = kSmallIe;
        if (QChar::requiresSurrogates(c)) {
            current += QChar(QChar::highSurrogate(c));
            current += QChar(QChar::lowSurrogate(c));
        } else {
            current += QChar(char16_t(c));
        }
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is judged as one character; a lone half is no letter or digit and so
        // ends the word.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (QChar::isLetterOrNumber(c)) {
            append(c);
        } else if (!current.isEmpty()) {
            word(current);
            current.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to hand it over.
    if (!current.isEmpty())
        word(current);
}

} // namespace

QStringList foldWords(QStringView text)
{
    QStringList words;
    forEachWord(text, [&words](const QString &word) { words << word; });
    return words;
}

QString foldedText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    forEachWord(text, [&out](const QString &word) {
        if (!out.isEmpty())
            out += u' ';
        out += word;
    });
    return out;
}

bool holdsPhrase(const QStringList &words, const QStringList &phrase)
{
    // std::search finds an empty phrase at the start of any non-empty list, which would count as
    // held.
    if (phrase.isEmpty())
        return false;
    return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

namespace {

// The tokenizer's characters: ASCII letters and digits, and everything beyond ASCII.
bool tokenChar(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber();
}

} // namespace

bool isOneToken(const QString &word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return tokenChar(c) && !(c.unicode() < 0x80 && c.isUpper());
    });
}

QString allWordsExpression(const QStringList &phrase)
{
    QStringList tokens;
    for (const QString &word : phrase) {
        bool any = false;
        for (qsizetype i = 0; i < word.size();) {
            // A word such as "don't" is cut here into the tokens "don" and "t".
            if (!tokenChar(word[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < word.size() && tokenChar(word[end]))
                ++end;
            const QString token = word.mid(i, end - i).toLower();
            if (!tokens.contains(token))
                tokens << token;
            any = true;
            i = end;
        }
        // One word without a token empties the whole expression, even when other words gave some.
        if (!any)
            return {};
    }
    QString out;
    for (const QString &token : std::as_const(tokens)) {
        if (!out.isEmpty())
            out += u' ';
        // No token can hold a quotation mark, since tokenChar() refuses it, so nothing needs
        // escaping.
        out += u'"' + token + u'"';
    }
    return out;
}

} // namespace songrove::lyrics
