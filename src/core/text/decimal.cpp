/*
 * Parses a whole text as a signed 32-bit decimal number, refusing blanks, other characters and
 * values out of range.
 */
#include "core/text/decimal.h"

#include <limits>

namespace songrove {

std::optional<qint32> decimalInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Refuses an empty text and a lone sign.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Checking the limit after each digit keeps the 64-bit value from overflowing, however
        // long the text.
        value = value * 10 + (c - u'0');
        // One past the largest value, so that the smallest negative one still fits.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // 2147483648 passes the loop but is accepted only with a minus sign.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace songrove
