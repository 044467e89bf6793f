/*
 * Gives a width limit for a text from table reads instead of a text layout. Each UTF-16 unit is
 * learnt when first met and gets a small index; pairs of indexes then address the tables of pair
 * costs, filled on demand in the same way. setFont() has to come first: it sizes the tables, and
 * until then upperBound() answers that there is no bound. The exact width comes from the function
 * given to the constructor and uses none of these tables.
 */
#include "ui/catalogue/font_text_measure.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace songrove {

namespace {

// Widths are kept in 1/64 pixel, the unit the text layout itself adds advances in.
qint32 sixtyFourths(qreal pixels)
{
    // Rounds up, so a stored advance is not below the measured one: 7.01 pixels is 448.64
    // sixty-fourths and becomes 449.
    return static_cast<qint32>(std::ceil(pixels * 64.0));
}

// True when the character keeps its advance whatever stands around it but its neighbours:
// plain left-to-right text of the Latin, Greek and Cyrillic scripts, and the common signs.
bool plainShaping(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}

} // namespace

FontTextMeasure::FontTextMeasure(MeasureText exact) : m_exact(std::move(exact)) {}

void FontTextMeasure::setFont(const QFont &font)
{
    if (m_metrics && font == m_font)
        return;
    // Shared by all measures, so that no two of them get the same key; counting starts at 1, which
    // leaves 0 for a measure without a font.
    static std::atomic<quint64> keys{0};
    m_key = ++keys;
    m_font = font;
    m_metrics.emplace(font);
    m_entries.assign(0x10000, kNotSeen);
    m_characters.clear();
    m_pairCosts.assign(256 * 256, -1);
    m_plainPairs.assign(256 * 4, 0);
}

quint32 FontTextMeasure::learn(char16_t c)
{
    constexpr qint32 kLargestAdvance = (1 << 24) - 1; // what the entry has room for
    quint32 &entry = m_entries[c];
    if (entry != kNotSeen)
        return entry;
    // Stored before the checks, so that a refused character is refused at once next time instead
    // of being tested again.
    entry = kNoBound;
    if (!plainShaping(QChar(c)) || m_characters.size() >= kCharacters)
        return entry;
    const qint32 width = sixtyFourths(m_metrics->horizontalAdvance(QString(QChar(c))));
    if (width < 0 || width > kLargestAdvance)
        return entry;
    // The size before the push is the index the character gets: width 449 at index 3 gives 449 *
    // 256 + 3 = 114947.
    entry = quint32(width) << 8 | quint32(m_characters.size());
    m_characters.push_back(c);
    return entry;
}

qint32 FontTextMeasure::pairExtra(unsigned left, unsigned right) const
{
    const QChar pair[] = {QChar(m_characters[left]), QChar(m_characters[right])};
    const qint32 together = sixtyFourths(m_metrics->horizontalAdvance(QString(pair, 2)));
    return std::max(0, together - advance(left) - advance(right));
}

qint32 FontTextMeasure::pairCost(unsigned left, unsigned right)
{
    qint32 &cost = m_pairCosts[left * 256 + right];
    if (cost < 0) {
        cost = advance(right) + (left == kCharacters ? 0 : pairExtra(left, right));
        // Pairs that narrow land here too, as their extra is cut to 0. Left 2 and right 70 mark
        // bit 6 of word 9.
        if (cost == advance(right))
            m_plainPairs[left * 4 + right / 64] |= quint64(1) << (right % 64);
    }
    return cost;
}

int FontTextMeasure::upperBound(CellText text)
{
    constexpr int kUnbounded = std::numeric_limits<int>::max();
    if (!m_metrics)
        return kUnbounded;
    // learn() and pairCost() write into these tables but never resize them, so the pointers hold
    // for the whole loop.
    const quint32 *entries = m_entries.data();
    const quint64 *plain = m_plainPairs.data();
    return text.visit([&](const auto *chars, qsizetype size) {
        qint64 sum = 0;
        unsigned previous = kCharacters;
        for (qsizetype k = 0; k < size; ++k) {
            const char16_t unit = unitOf(chars[k]);
            quint32 entry = entries[unit];
            unsigned i = entry & 0xFF;
            if (i >= kCharacters) {
                if (i == kNoBound || ((i = (entry = learn(unit)) & 0xFF)) == kNoBound)
                    return kUnbounded;
            }
            sum += (plain[previous * 4 + i / 64] >> (i % 64)) & 1 ? qint32(entry >> 8)
                                                                  : pairCost(previous, i);
            previous = i;
        }
        // Rounded to whole pixels as the measured width is: rounding keeps the order.
        return static_cast<int>(std::min<qint64>((sum + 32) / 64, kUnbounded));
    });
}

} // namespace songrove
