#pragma once

#include "core/text/text_arena.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace songrove {

// The texts of one catalogue row written one after the other into a single block of
// memory that their cells share: a scan makes one allocation per row instead of one per
// cell. Each cell is an ordinary QString holding one reference to the block, with its
// terminating zero in place; changing a cell copies it first (copy-on-write), and the
// block goes with the last cell that refers to it.
class PackedTexts
{
public:
    static constexpr int kMaxTexts = 8;

    // capacity: UTF-16 units for all the texts together, a terminator for each included.
    explicit PackedTexts(qsizetype capacity);
    // The same in the room of an arena's block, shared with other rows.
    PackedTexts(TextArena &arena, qsizetype capacity);
    ~PackedTexts();
    PackedTexts(const PackedTexts &) = delete;
    PackedTexts &operator=(const PackedTexts &) = delete;

    // Where the next text is to be written, and how many units fit there.
    char16_t *next() const { return m_next; }
    qsizetype room() const { return m_end - m_next; }

    // Ends the text of length units written at next(); the next text follows it.
    void end(qsizetype length);

    // Hands the texts, in the order they were written, to the cells: one cell per text,
    // a null QString for an empty one. Called once, after the last text.
    void assign(std::initializer_list<QString *> cells);

private:
    QTypedArrayData<char16_t> *m_header = nullptr;
    TextArena *m_arena = nullptr;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
    int m_count = 0;
    std::array<char16_t *, kMaxTexts> m_starts{};
    std::array<qsizetype, kMaxTexts> m_lengths{};
};

inline void PackedTexts::end(qsizetype length)
{
    Q_ASSERT(m_count < kMaxTexts && length >= 0 && length < room());
    m_starts[size_t(m_count)] = m_next;
    m_lengths[size_t(m_count)] = length;
    ++m_count;
    if (length > 0) {
        m_next[length] = u'\0';
        m_next += length + 1;
    }
}

inline void PackedTexts::assign(std::initializer_list<QString *> cells)
{
    Q_ASSERT(qsizetype(cells.size()) == m_count && (m_header || m_arena));
    if (m_arena) {
        int i = 0;
        for (QString *cell : cells) {
            const qsizetype length = m_lengths[size_t(i)];
            *cell = length > 0 ? m_arena->cell(m_starts[size_t(i)], length) : QString();
            ++i;
        }
        m_arena->used(m_next);
        return;
    }
    int shares = 0;
    for (int i = 0; i < m_count; ++i)
        shares += m_lengths[size_t(i)] > 0;
    if (shares == 0)
        return; // the destructor frees the block
    // The block is not yet seen by anyone, so its count is set at once rather than raised
    // cell by cell; every cell made below owns one of these references.
    m_header->ref_.storeRelaxed(shares);
    int i = 0;
    for (QString *cell : cells) {
        const qsizetype length = m_lengths[size_t(i)];
        *cell = length > 0
            ? QString(QArrayDataPointer<char16_t>(m_header, m_starts[size_t(i)], length))
            : QString();
        ++i;
    }
    m_header = nullptr;
}

} // namespace songrove
