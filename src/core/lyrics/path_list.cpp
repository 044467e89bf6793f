/*
 * Packs paths end to end in one buffer and answers membership and repeat questions by index into
 * it. PathLookup keeps a reference to its list and reads the paths through it, so the list must
 * outlive the lookup and stay unchanged meanwhile.
 */
#include "core/lyrics/path_list.h"

#include <QHashFunctions>

#include <algorithm>

namespace songrove::lyrics {

PathList::PathList(const QStringList &paths)
{
    qsizetype units = 0;
    for (const QString &path : paths)
        units += path.size();
    reserve(paths.size(), units);
    for (const QString &path : paths)
        append(path);
}

void PathList::reserve(qsizetype paths, qsizetype units)
{
    m_ends.reserve(size_t(paths));
    m_units.reserve(units);
}

void PathList::append(QStringView path)
{
    std::copy(path.utf16(), path.utf16() + path.size(), appendUnits(path.size()));
}

// The address holds only until the next append or squeeze, which may move the buffer.
char16_t *PathList::appendUnits(qsizetype units)
{
    const qsizetype start = m_units.size();
    m_units.resize(start + units);
    m_ends.push_back(start + units);
    return reinterpret_cast<char16_t *>(m_units.data()) + start;
}

void PathList::squeeze()
{
    m_units.squeeze();
    m_ends.shrink_to_fit();
}

PathLookup::PathLookup(const PathList &paths) : m_paths(paths), m_repeat(size_t(paths.size()))
{
    // A power of two, so that slotOf() can wrap with a mask: 8 paths give 16 slots, 9 give 32.
    size_t tableSize = 16;
    while (tableSize < size_t(paths.size()) * 2)
        tableSize *= 2;
    m_slots.assign(tableSize, -1);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        qint32 &slot = m_slots[slotOf(paths.view(i))];
        if (slot >= 0) {
            m_repeat[size_t(i)] = true;
        } else {
            slot = qint32(i);
            ++m_distinct;
        }
    }
}

size_t PathLookup::slotOf(QStringView path) const
{
    const size_t mask = m_slots.size() - 1;
    // The probing ends at the latest at an empty slot, and at least half of the slots are empty.
    for (size_t at = qHash(path) & mask;; at = (at + 1) & mask) {
        const qint32 held = m_slots[at];
        if (held < 0 || m_paths.view(held) == path)
            return at;
    }
}

bool PathLookup::contains(QStringView path) const
{
    return m_slots[slotOf(path)] >= 0;
}

} // namespace songrove::lyrics
