#include "core/fileops/case_folding.h"

#include <QHash>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace songrove {
namespace {

// The Latin letters that switch the class to Latin.
constexpr char16_t kLatin[] = u"qwertyuioplkjhgfdsazxcvbnmQWERTYUIOPLKJHGFDSAZXCVBNM";

// Source and target of the single-character mapping: T holds the upper-case form of the
// character of S at the same position.
constexpr char16_t kSource[] = u"айцукенгшщзхъэждлорпвыфячсмитьбюЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ"
                               u" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
constexpr char16_t kTarget[] = u"АЙЦУКЕНГШЩЗХЪЭЖДЛОРПВЫФЯЧСМИТЬБЮЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ"
                               u" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";

// The classing table of variant B: the Cyrillic letters with ё (lower case only) and the
// punctuation, but no digits.
constexpr char16_t kClassB[] = u"ячсмитьбюэждлорпавыфйцукенгшщзхъёЯЧСМИТЬБЮЭЖДЛОРПАВЫФЙЦУКЕНГШЩЗХЪ"
                               u" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}";

static_assert(std::size(kLatin) - 1 == 52);
static_assert(std::size(kSource) - 1 == 107);
static_assert(std::size(kTarget) - 1 == 107);
static_assert(std::size(kClassB) - 1 == 98);

// Every table character is in the Basic Multilingual Plane, below U+0500.
constexpr char32_t kTableLimit = 0x500;

enum : unsigned char { kInLatin = 1, kInSource = 2, kInClassB = 4 };

struct Tables {
    unsigned char membership[kTableLimit] = {};
    char16_t mapped[kTableLimit] = {};

    constexpr Tables()
    {
        for (std::size_t i = 0; kLatin[i]; ++i)
            membership[kLatin[i]] |= kInLatin;
        for (std::size_t i = 0; kSource[i]; ++i) {
            membership[kSource[i]] |= kInSource;
            mapped[kSource[i]] = kTarget[i]; // the last position wins
        }
        for (std::size_t i = 0; kClassB[i]; ++i)
            membership[kClassB[i]] |= kInClassB;
    }
};

constexpr Tables kTables;

enum class CharClass { None, Latin, Cyrillic };

unsigned char membershipOf(char32_t c)
{
    return c < kTableLimit ? kTables.membership[c] : 0;
}

#ifdef __SSE2__
// Which units lie from `low` to `low + count - 1`.
inline __m128i unitsIn(__m128i units, short low, short count)
{
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i moved = _mm_xor_si128(_mm_sub_epi16(units, _mm_set1_epi16(low)), bias);
    return _mm_cmplt_epi16(moved, _mm_xor_si128(_mm_set1_epi16(count), bias));
}

// Eight characters folded at once when each is printable ASCII or a basic Cyrillic letter
// (U+0410 to U+044F), and, for variant B, no digit. Each of them classes the text (Latin
// letters as Latin, the rest as Cyrillic), so what it gives does not depend on the class it
// meets: its upper-case form, which the mapping gives too. False, writing nothing, when
// the block holds another character.
bool foldBlock(const QChar *from, char16_t *to, FoldVariant variant, CharClass &cls)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    __m128i plain = _mm_or_si128(unitsIn(units, 0x20, 0x5F), unitsIn(units, 0x410, 0x40));
    if (variant == FoldVariant::B)
        plain = _mm_andnot_si128(unitsIn(units, '0', 10), plain);
    if (_mm_movemask_epi8(plain) != 0xFFFF)
        return false;
    const __m128i lowerLatin = unitsIn(units, 'a', 26);
    const __m128i lower = _mm_or_si128(lowerLatin, unitsIn(units, 0x430, 0x20));
    const __m128i folded = _mm_sub_epi16(units, _mm_and_si128(lower, _mm_set1_epi16(0x20)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), folded);
    const char16_t last = from[7].unicode();
    const bool latin = (last >= u'a' && last <= u'z') || (last >= u'A' && last <= u'Z');
    cls = latin ? CharClass::Latin : CharClass::Cyrillic;
    return true;
}
#endif

} // namespace

void appendUpCaseRus(QStringView text, FoldVariant variant, QString &out)
{
    // The folded text is never longer than the text: each code point gives at most itself.
    const qsizetype had = out.size();
    out.resize(had + text.size());
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + had;
    out.truncate(had + (upCaseRusInto(text, variant, begin) - begin));
}

char16_t *upCaseRusInto(QStringView text, FoldVariant variant, char16_t *to)
{
    const unsigned char classing = variant == FoldVariant::A ? kInSource : kInClassB;
    CharClass cls = CharClass::None;
    const QChar *from = text.data();
    const qsizetype n = text.size();
    qsizetype blockEnd = 0; // characters before it go one at a time
    for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
        if (i >= blockEnd && i + 8 <= n) {
            if (foldBlock(from + i, to, variant, cls)) {
                to += 8;
                i += 7;
                continue;
            }
            blockEnd = i + 8;
        }
#endif
        // One character is one code point: a surrogate pair is folded as a whole.
        char32_t c = from[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && from[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(from[i], from[i + 1]);
            units = 2;
        }
        const unsigned char in = membershipOf(c);
        if (in & kInLatin)
            cls = CharClass::Latin;
        if (in & classing)
            cls = CharClass::Cyrillic;
        switch (cls) {
        case CharClass::None:
            break;
        case CharClass::Latin:
            if (c >= u'a' && c <= u'z') {
                *to++ = char16_t(c - u'a' + u'A');
            } else {
                *to++ = from[i].unicode();
                if (units == 2)
                    *to++ = from[i + 1].unicode();
            }
            break;
        case CharClass::Cyrillic:
            *to++ = c < kTableLimit ? kTables.mapped[c] : char16_t(0);
            break;
        }
        i += units - 1;
    }
    return to;
}

QString UpCaseRus(QStringView text, FoldVariant variant)
{
    QString out;
    appendUpCaseRus(text, variant, out);
    return out;
}

} // namespace songrove
