#include "core/text/text_arena.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace songrove {

namespace {

// The size of a large page on the common systems; texts are written from the first such
// boundary in a block to the last, where whole large pages can back them.
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
// The count a new arena block starts with: more than the cells it can ever hand out, so that
// no cell let go meanwhile brings it to zero; settled to the true count later.
constexpr int kArenaBias = 1 << 30;

} // namespace

void adviseLargePages(void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t begin = (std::uintptr_t(data) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(kPage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // only advice
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

char16_t *TextArena::room(qsizetype units)
{
    if (m_block && m_end - m_next >= units)
        return m_next;
    settle();
    const qsizetype capacity = std::max(units, m_blockUnits);
    auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
    Q_CHECK_PTR(data);
    header->ref_.storeRelaxed(kArenaBias);
    adviseLargePages(data, size_t(capacity) * sizeof(char16_t));
    m_block = header;
    m_next = data;
    m_end = data + capacity;
    // The parts before the first and after the last large-page boundary stay untouched
    // (they cost no memory) when the rest still has room for the texts asked for.
    const auto address = std::uintptr_t(data);
    const std::uintptr_t first = (address + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (address + size_t(capacity) * sizeof(char16_t)) & ~(kLargePage - 1);
    if (last > first && qsizetype((last - first) / sizeof(char16_t)) >= units) {
        m_next = data + (first - address) / sizeof(char16_t);
        m_end = data + (last - address) / sizeof(char16_t);
    }
    return m_next;
}

QString TextArena::repeated(Repeated which, QStringView text)
{
    if (text.isEmpty())
        return QString();
    Repeat &repeat = m_repeats[size_t(which)];
    const qsizetype length = text.size();
    if (repeat.block != m_block || repeat.length != length
        || std::memcmp(repeat.start, text.utf16(), size_t(length) * sizeof(char16_t)) != 0) {
        char16_t *start = room(length + 1);
        std::memcpy(start, text.utf16(), size_t(length) * sizeof(char16_t));
        start[length] = u'\0';
        used(start + length + 1);
        repeat = {m_block, start, length};
    }
    return cell(repeat.start, length);
}

void TextArena::settle()
{
    if (!m_block)
        return;
    // The count drops to the cells made from the block that still hold it; with none left
    // the block goes here.
    if (m_block->ref_.fetchAndSubOrdered(kArenaBias - m_cells) == kArenaBias - m_cells)
        QTypedArrayData<char16_t>::deallocate(m_block);
    m_block = nullptr;
    m_next = m_end = nullptr;
    m_cells = 0;
}

} // namespace songrove
