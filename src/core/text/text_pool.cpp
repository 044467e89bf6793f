#include "core/text/text_pool.h"

#include <cstdint>

namespace songrove {

size_t TextPool::hashOf(CellText text)
{
    // Eight bytes at a time, each word mixed by a multiplication; short texts are the rule.
    const char *p = text.bytes();
    qsizetype left = text.size() * (text.isWide() ? 2 : 1);
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(left) ^ (text.isWide() ? 1 : 0);
    while (left >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        p += 8;
        left -= 8;
    }
    uint64_t last = 0;
    std::memcpy(&last, p, size_t(left));
    h ^= last;
    h ^= h >> 33; // a finishing mix: every bit of the input reaches the low bits
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return size_t(h);
}

void TextPool::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (Slot &slot : old) {
        if (slot.ref.isEmpty())
            continue;
        size_t i = slot.hash & mask;
        while (!m_slots[i].ref.isEmpty())
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}

} // namespace songrove
