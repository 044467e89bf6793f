/*
 * Searches for one word in the joined cells of a catalogue row. The word is folded once, on
 * construction, and each row text goes through the same comparable step before the search; a
 * direct caller of occursIn must do that step itself.
 */
#include "core/fileops/word_search.h"

#include "core/fileops/case_folding.h"

namespace songrove {

QString rowText(const Catalogue &catalogue, int row)
{
    static const QString kLineEnd = QStringLiteral("\r\n");
    qsizetype size = 0;
    for (int c = 0; c < kColumnCount; ++c)
        size += catalogue.cell(c, row).size() + kLineEnd.size();
    QString text;
    text.reserve(size);
    for (int c = 0; c < kColumnCount; ++c) {
        text += catalogue.cell(c, row);
        text += kLineEnd;
    }
    return text;
}

// comparable reads m_caseSensitive while m_word is being initialised, so m_caseSensitive must stay
// declared before m_word.
WordSearch::WordSearch(const QString &word, bool caseSensitive)
    : m_caseSensitive(caseSensitive), m_word(comparable(word))
{
}

QString WordSearch::comparable(const QString &text) const
{
    return m_caseSensitive ? text : UpCaseRus(text, FoldVariant::B);
}

bool WordSearch::occursIn(QStringView comparableText) const
{
    // The test for an empty word is needed because contains finds an empty string in any text.
    return !m_word.isEmpty() && comparableText.contains(m_word);
}

bool WordSearch::inRow(const Catalogue &catalogue, int row) const
{
    return occursIn(comparable(rowText(catalogue, row)));
}

} // namespace songrove
