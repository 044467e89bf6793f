#pragma once

#include "core/text/cp1251.h"

#include <QtGlobal>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Texts written one byte a character, eight characters at a time: ASCII and, where the rule
// allows, the Windows-1251 letters А to я (C0 to FF), Ё (A8) and ё (B8). The list writer
// and the sort keys share these; each refuses a few characters of its own (CR and LF, which
// a list writes otherwise; я, which a sort key writes in two bytes).
namespace songrove::cp1251 {

inline constexpr qsizetype kBlock = 8;

struct BlockRule {
    bool letters;        // the Cyrillic letters count, not only ASCII
    char16_t refused[2]; // two characters (the same one twice for one) that never do
};

#ifdef __SSE2__
// Unsigned u <= limit, lane by lane (16-bit lanes), as a saturated subtraction that leaves
// zero.
inline __m128i unitsAtMost(__m128i units, short limit)
{
    return _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(limit)), _mm_setzero_si128());
}

// The bytes of the UTF-16 units in the low lanes of the result; false when one of the
// lanes that laneMask holds (two bits a lane) needs other than one byte.
inline bool encodeUnits(__m128i units, BlockRule rule, int laneMask, __m128i *bytes)
{
    const __m128i refused = _mm_or_si128(
        _mm_cmpeq_epi16(units, _mm_set1_epi16(short(rule.refused[0]))),
        _mm_cmpeq_epi16(units, _mm_set1_epi16(short(rule.refused[1]))));
    __m128i fits = unitsAtMost(units, 0x7F);
    __m128i encoded = units;
    if (rule.letters) {
        const __m128i letter = _mm_sub_epi16(units, _mm_set1_epi16(short(kFirstLetter)));
        const __m128i isLetter = unitsAtMost(letter, kLetterCount - 1);
        const __m128i isYo = _mm_cmpeq_epi16(units, _mm_set1_epi16(short(kSmallYo)));
        const __m128i isCapitalYo = _mm_cmpeq_epi16(units, _mm_set1_epi16(short(kCapitalYo)));
        const __m128i anyYo = _mm_or_si128(isYo, isCapitalYo);
        fits = _mm_or_si128(_mm_or_si128(fits, isLetter), anyYo);
        encoded = _mm_or_si128(
            _mm_and_si128(isLetter, _mm_add_epi16(letter, _mm_set1_epi16(kFirstLetterCode))),
            _mm_andnot_si128(isLetter, units));
        encoded = _mm_or_si128(
            _mm_andnot_si128(anyYo, encoded),
            _mm_or_si128(_mm_and_si128(isYo, _mm_set1_epi16(kSmallYoCode)),
                         _mm_and_si128(isCapitalYo, _mm_set1_epi16(kCapitalYoCode))));
    }
    fits = _mm_andnot_si128(refused, fits);
    if ((_mm_movemask_epi8(fits) & laneMask) != laneMask)
        return false;
    *bytes = _mm_packus_epi16(encoded, _mm_setzero_si128());
    return true;
}
#endif

// `count` characters, eight or four; false, writing nothing, when one needs other than one
// byte.
template <int count>
inline bool encodeUnitsOf(const char16_t *in, char *out, BlockRule rule)
{
    static_assert(count == 8 || count == 4);
#ifdef __SSE2__
    const __m128i units = count == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(in))
                                     : _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
    __m128i bytes;
    if (!encodeUnits(units, rule, count == 8 ? 0xFFFF : 0x00FF, &bytes))
        return false;
    if constexpr (count == 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
    } else {
        const int four = _mm_cvtsi128_si32(bytes);
        std::memcpy(out, &four, 4);
    }
    return true;
#else
    (void)in;
    (void)out;
    (void)rule;
    return false;
#endif
}

// Eight characters, a block.
inline bool encodeBlock(const char16_t *in, char *out, BlockRule rule)
{
    return encodeUnitsOf<kBlock>(in, out, rule);
}

// A whole text of at least four characters a block at a time, the last block overlapping
// the one before it where the size is no multiple of the block; false when a character
// needs other than one byte (out may then hold some of the blocks). Every character takes
// one byte here, so out and in keep the same offsets.
inline bool encodeWholeInBlocks(const char16_t *in, qsizetype size, char *out, BlockRule rule)
{
    if (size < kBlock) {
        constexpr qsizetype kHalf = kBlock / 2;
        return size >= kHalf && encodeUnitsOf<kHalf>(in, out, rule)
            && encodeUnitsOf<kHalf>(in + size - kHalf, out + size - kHalf, rule);
    }
    qsizetype i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        if (!encodeBlock(in + i, out + i, rule))
            return false;
    }
    return i == size || encodeBlock(in + size - kBlock, out + size - kBlock, rule);
}

} // namespace songrove::cp1251
