#pragma once

#include "core/text/text_arena.h"

#include <cstring>
#include <vector>

namespace songrove {

// Gives one text of an arena for each distinct text written through it, so that a column
// whose cells repeat (folders, dates, singers) holds each text once instead of once per
// row. A column whose cells seldom repeat switches the pool off by itself: once the pool
// holds kJudgedFrom texts, a window of lookups of which more than half found nothing turns
// it off, every further text is written on its own and the pool is freed. The pool stops
// growing at kMostTexts, so that it stays small enough to be fast.
class TextPool
{
public:
    // The text of the arena equal to `text` that the pool gave before, or the one that
    // write() writes into the arena.
    template <typename Write>
    TextRef text(CellText text, const TextArena &arena, Write &&write)
    {
        if (!m_on || text.isEmpty())
            return text.isEmpty() ? TextRef{} : write();
        const size_t hash = hashOf(text);
        if (m_slots.empty())
            m_slots.resize(kFirstCapacity);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        for (; !m_slots[i].ref.isEmpty(); i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.hash == hash && arena.text(slot.ref) == text) {
                const TextRef shared = slot.ref;
                countLookup(false); // may free the slots
                return shared;
            }
        }
        const TextRef written = write();
        countLookup(true);
        if (!m_on || m_used >= kMostTexts)
            return written;
        m_slots[i] = {written, hash};
        if (++m_used * 2 > m_slots.size())
            grow();
        return written;
    }

    bool isOn() const { return m_on; }

private:
    struct Slot {
        TextRef ref; // empty: a free slot
        size_t hash = 0;
    };

    static constexpr size_t kFirstCapacity = 1024;
    static constexpr size_t kMostTexts = 4096;
    static constexpr size_t kJudgedFrom = 2048;
    static constexpr int kWindow = 4096;
    static constexpr int kMostNewInWindow = kWindow / 2;

    static size_t hashOf(CellText text);
    void grow();
    void countLookup(bool isNew)
    {
        m_newInWindow += isNew;
        if (++m_lookupsInWindow < kWindow)
            return;
        if (m_used >= kJudgedFrom && m_newInWindow > kMostNewInWindow) {
            m_on = false;
            std::vector<Slot>().swap(m_slots);
        }
        m_lookupsInWindow = 0;
        m_newInWindow = 0;
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    int m_lookupsInWindow = 0;
    int m_newInWindow = 0;
    bool m_on = true;
};

} // namespace songrove
