#include "core/search/substring_automaton.h"

#include <algorithm>
#include <numeric>

namespace songrove {

SubstringAutomaton::SubstringAutomaton(const std::vector<QStringView> &patterns)
    : m_rootChild(0x10000, -1)
{
    // Sorted patterns give the nodes of every depth in breadth-first order: the distinct
    // prefixes of length d appear in sorted order, grouped by their parent prefix.
    std::vector<int> order(patterns.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const QStringView x = patterns[static_cast<size_t>(a)];
        const QStringView y = patterns[static_cast<size_t>(b)];
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(), y.utf16() + y.size());
    });

    std::vector<int> parent;
    m_label.push_back(0);
    parent.push_back(-1);
    m_pattern.push_back(-1);
    m_firstChild.push_back(-1);

    // Patterns still longer than the depth reached, with the node each has reached.
    std::vector<int> active = order;
    std::vector<int> reached(patterns.size(), 0);
    for (qsizetype depth = 0; !active.empty(); ++depth) {
        std::vector<int> longer;
        longer.reserve(active.size());
        int lastParent = -1;
        char16_t lastLabel = 0;
        int lastNode = -1;
        for (const int p : active) {
            const QStringView text = patterns[static_cast<size_t>(p)];
            const int from = reached[static_cast<size_t>(p)];
            const char16_t c = text.utf16()[depth];
            if (from != lastParent || c != lastLabel) {
                lastNode = static_cast<int>(m_label.size());
                if (m_firstChild[static_cast<size_t>(from)] < 0)
                    m_firstChild[static_cast<size_t>(from)] = lastNode;
                m_label.push_back(c);
                parent.push_back(from);
                m_pattern.push_back(-1);
                m_firstChild.push_back(-1);
                lastParent = from;
                lastLabel = c;
            }
            reached[static_cast<size_t>(p)] = lastNode;
            if (text.size() == depth + 1)
                m_pattern[static_cast<size_t>(lastNode)] = p;
            else
                longer.push_back(p);
        }
        active.swap(longer);
    }
    reached = {};
    order = {};

    const size_t nodes = m_label.size();
    m_firstChild.push_back(static_cast<int>(nodes));
    for (size_t v = nodes; v-- > 0;)
        if (m_firstChild[v] < 0)
            m_firstChild[v] = m_firstChild[v + 1];
    for (int v = m_firstChild[0]; v < m_firstChild[1]; ++v)
        m_rootChild[m_label[static_cast<size_t>(v)]] = v;

    // Breadth-first order means every fail target, being shallower, is already known.
    m_fail.assign(nodes, 0);
    m_output.assign(nodes, -1);
    for (size_t u = 1; u < nodes; ++u) {
        const int p = parent[u];
        int target = 0;
        if (p != 0) {
            int f = m_fail[static_cast<size_t>(p)];
            for (;;) {
                const int next = child(f, m_label[u]);
                if (next >= 0) {
                    target = next;
                    break;
                }
                if (f == 0)
                    break;
                f = m_fail[static_cast<size_t>(f)];
            }
        }
        m_fail[u] = target;
        m_output[u] = m_pattern[u] >= 0 ? static_cast<int>(u) : m_output[static_cast<size_t>(target)];
    }
    m_mark.assign(nodes, 0);
}

int SubstringAutomaton::child(int v, char16_t c) const
{
    if (v == 0)
        return m_rootChild[c];
    const auto begin = m_label.begin() + m_firstChild[static_cast<size_t>(v)];
    const auto end = m_label.begin() + m_firstChild[static_cast<size_t>(v) + 1];
    const auto it = std::lower_bound(begin, end, c);
    return it != end && *it == c ? static_cast<int>(it - m_label.begin()) : -1;
}

std::uint32_t SubstringAutomaton::nextMark()
{
    if (++m_currentMark == 0) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_currentMark = 1;
    }
    return m_currentMark;
}

} // namespace songrove
