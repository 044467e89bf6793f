/*
 * Obtains the block for a row's texts, from Qt's array allocator or from an arena, and frees the
 * former unless assign has handed it to cells.
 */
#include "core/scan/packed_texts.h"

#include <QtGlobal>

namespace songrove {

PackedTexts::PackedTexts(qsizetype capacity)
{
    auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
    Q_CHECK_PTR(data);
    m_header = header;
    m_next = data;
    m_end = data + capacity;
}

PackedTexts::PackedTexts(TextArena &arena, qsizetype capacity) : m_arena(&arena)
{
    m_next = arena.room(capacity);
    m_end = m_next + capacity;
}

PackedTexts::~PackedTexts()
{
    if (m_header)
        QTypedArrayData<char16_t>::deallocate(m_header);
}

} // namespace songrove
