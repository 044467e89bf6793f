#pragma once

#include "core/catalogue/catalogue.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>
#include <vector>

namespace songrove {

// Text widths in one font, with a cheap upper bound of each: the sum of the text's character
// advances plus, for each pair of neighbours, what the pair takes beyond their two advances
// when it takes more (kerning that widens; kerning and ligatures that narrow are left out),
// rounded as the measured width is. A text with a character whose shaping may depend on
// more than its neighbours (marks, controls, invisible formatting, scripts that join or run
// right to left, characters beyond the first few hundred met) or whose advance is negative
// or beyond any cell gets no bound.
class FontTextMeasure final : public TextMeasure
{
public:
    // `exact` measures a text in the font given to setFont().
    explicit FontTextMeasure(MeasureText exact);

    // Forgets what was learnt of another font.
    void setFont(const QFont &font);

    int width(const QString &text) override { return m_exact(text); }
    int upperBound(CellText text) override;
    // One key per measure and font: a new font, or another measure, gives a new one.
    quint64 answersKey() const override { return m_metrics ? m_key : 0; }

private:
    static constexpr unsigned kCharacters = 254; // characters with advances of their own
    // Past the indexes of the characters, so that one comparison tells both apart from them.
    static constexpr quint8 kNotSeen = 254;
    static constexpr quint8 kNoBound = 255;

    // The character's entry (see m_entries), learning its advance when it is new; index
    // kNoBound when a text holding it gets no bound.
    quint32 learn(char16_t c);
    // The advance of the character at index i, in 1/64 pixel.
    qint32 advance(unsigned i) const { return qint32(m_entries[m_characters[i]] >> 8); }
    // What the two characters take together beyond their advances, when it is more.
    qint32 pairExtra(unsigned left, unsigned right) const;
    // What the character at index right adds after the one at left (kCharacters: after
    // none): its advance and the pair's extra.
    qint32 pairCost(unsigned left, unsigned right);

    MeasureText m_exact;
    QFont m_font;
    quint64 m_key = 0;
    std::optional<QFontMetricsF> m_metrics;
    // By UTF-16 code unit: the character's advance (1/64 pixel) above its index in the low
    // byte, or kNotSeen or kNoBound there, so that one read gives both.
    std::vector<quint32> m_entries;
    std::vector<char16_t> m_characters;
    std::vector<qint32> m_pairCosts; // pairCost by left * 256 + right; -1 not yet known
    // Bit right of row left: the pair is known to take just its two advances, so that the
    // common case reads only this and the entry, both small enough to stay in the cache.
    std::vector<quint64> m_plainPairs; // 4 words per left
};

} // namespace songrove
