#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <vector>

namespace songrove {

// Gives one shared text for each distinct run of source bytes, so that a column whose
// cells repeat (folders, dates, singers) holds each text once instead of once per row.
// The bytes seen must outlive the pool (it keeps views of them). A column whose cells
// seldom repeat switches the pool off by itself: once the pool holds kJudgedFrom texts, a
// window of lookups of which more than half found nothing turns it off, every further
// text is decoded on its own and the pool is freed. The pool stops growing at kMostTexts,
// so that it stays small enough to be fast.
class TextPool
{
public:
    // The text of `bytes`: the one handed out for the same bytes before, or decode().
    template <typename Decode>
    QString text(QByteArrayView bytes, Decode &&decode)
    {
        if (!m_on)
            return decode();
        const size_t hash = hashOf(bytes);
        if (m_slots.empty())
            m_slots.resize(kFirstCapacity);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        for (; m_slots[i].key; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.hash == hash && slot.size == bytes.size()
                && std::memcmp(slot.key, bytes.data(), size_t(bytes.size())) == 0) {
                QString shared = slot.text;
                countLookup(false); // may free the slots
                return shared;
            }
        }
        QString decoded = decode();
        countLookup(true);
        if (bytes.isEmpty() || !m_on || m_used >= kMostTexts)
            return decoded;
        m_slots[i] = {bytes.data(), bytes.size(), hash, decoded};
        if (++m_used * 2 > m_slots.size())
            grow();
        return decoded;
    }

    bool isOn() const { return m_on; }

private:
    struct Slot {
        const char *key = nullptr;
        qsizetype size = 0;
        size_t hash = 0;
        QString text;
    };

    static constexpr size_t kFirstCapacity = 1024;
    static constexpr size_t kMostTexts = 4096;
    static constexpr size_t kJudgedFrom = 2048;
    static constexpr int kWindow = 4096;
    static constexpr int kMostNewInWindow = kWindow / 2;

    static size_t hashOf(QByteArrayView bytes);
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
