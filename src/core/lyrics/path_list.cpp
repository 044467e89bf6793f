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
    m_byHash.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        m_byHash.emplace_back(qHash(paths.view(i)), i);
    std::sort(m_byHash.begin(), m_byHash.end());
    // Within a run of one hash, a path equal to one at a lower index is a repeat.
    for (size_t run = 0; run < m_byHash.size();) {
        size_t end = run + 1;
        while (end < m_byHash.size() && m_byHash[end].first == m_byHash[run].first)
            ++end;
        for (size_t a = run; a < end; ++a) {
            const qsizetype i = m_byHash[a].second;
            for (size_t b = run; b < a && !m_repeat[size_t(i)]; ++b)
                m_repeat[size_t(i)] = !m_repeat[size_t(m_byHash[b].second)]
                    && paths.view(m_byHash[b].second) == paths.view(i);
        }
        run = end;
    }
    m_distinct = paths.size() - std::count(m_repeat.begin(), m_repeat.end(), true);
}

bool PathLookup::contains(QStringView path) const
{
    const size_t hash = qHash(path);
    auto it = std::lower_bound(m_byHash.begin(), m_byHash.end(), std::pair(hash, qsizetype(0)));
    for (; it != m_byHash.end() && it->first == hash; ++it) {
        if (m_paths.view(it->second) == path)
            return true;
    }
    return false;
}

} // namespace songrove::lyrics
