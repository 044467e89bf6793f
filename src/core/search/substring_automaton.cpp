#include "core/search/substring_automaton.h"

#include <algorithm>
#include <numeric>

namespace songrove {

namespace {

// The first four characters of a text as one number, zero-filled: ordering by it agrees
// with the character order of the texts, and only equal keys need a closer look.
std::uint64_t sortKey(QStringView text)
{
    std::uint64_t key = 0;
    for (qsizetype i = 0; i < 4; ++i)
        key = (key << 16) | (i < text.size() ? text.utf16()[i] : 0u);
    return key;
}

} // namespace

SubstringAutomaton::SubstringAutomaton(const std::vector<QStringView> &patterns)
    : m_rootChild(0x10000, -1)
{
    // Sorted patterns give the nodes of every depth in breadth-first order: the distinct
    // prefixes of length d appear in sorted order, grouped by their parent prefix.
    struct Entry {
        std::uint64_t key;
        int pattern;
    };
    std::vector<Entry> order(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i)
        order[i] = {sortKey(patterns[i]), static_cast<int>(i)};
    std::sort(order.begin(), order.end(), [&](const Entry &a, const Entry &b) {
        if (a.key != b.key)
            return a.key < b.key;
        const QStringView x = patterns[static_cast<size_t>(a.pattern)];
        const QStringView y = patterns[static_cast<size_t>(b.pattern)];
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(), y.utf16() + y.size());
    });

    // The sorted patterns side by side, so that each depth reads them in address order.
    std::vector<char16_t> text;
    std::vector<size_t> start(order.size() + 1, 0);
    for (size_t i = 0; i < order.size(); ++i)
        start[i + 1] = start[i] + static_cast<size_t>(patterns[static_cast<size_t>(order[i].pattern)].size());
    text.resize(start.back());
    for (size_t i = 0; i < order.size(); ++i) {
        const QStringView p = patterns[static_cast<size_t>(order[i].pattern)];
        std::copy(p.utf16(), p.utf16() + p.size(), text.begin() + static_cast<std::ptrdiff_t>(start[i]));
    }

    m_label.reserve(text.size() / 2 + 1);
    m_label.push_back(0);
    m_path.push_back({-1, -1});
    m_pattern.push_back(-1);
    m_firstChild.push_back(-1);
    m_end.assign(patterns.size(), 0);

    // Sorted positions of the patterns longer than the depth reached, with their nodes.
    std::vector<int> active(order.size());
    std::iota(active.begin(), active.end(), 0);
    std::vector<int> reached(order.size(), 0);
    for (size_t depth = 0; !active.empty(); ++depth) {
        size_t kept = 0;
        int lastParent = -1;
        char16_t lastLabel = 0;
        int lastNode = -1;
        for (const int i : active) {
            const auto at = static_cast<size_t>(i);
            const int from = reached[at];
            const char16_t c = text[start[at] + depth];
            if (from != lastParent || c != lastLabel) {
                lastNode = static_cast<int>(m_label.size());
                if (m_firstChild[static_cast<size_t>(from)] < 0)
                    m_firstChild[static_cast<size_t>(from)] = lastNode;
                m_label.push_back(c);
                m_path.push_back({from, -1});
                m_pattern.push_back(-1);
                m_firstChild.push_back(-1);
                lastParent = from;
                lastLabel = c;
            }
            reached[at] = lastNode;
            if (start[at + 1] - start[at] == depth + 1) {
                m_pattern[static_cast<size_t>(lastNode)] = order[at].pattern;
                m_end[static_cast<size_t>(order[at].pattern)] = lastNode;
            } else {
                active[kept++] = i;
            }
        }
        active.resize(kept);
    }

    const size_t nodes = m_label.size();
    m_firstChild.push_back(static_cast<int>(nodes));
    for (size_t v = nodes; v-- > 0;)
        if (m_firstChild[v] < 0)
            m_firstChild[v] = m_firstChild[v + 1];
    for (int v = m_firstChild[0]; v < m_firstChild[1]; ++v)
        m_rootChild[m_label[static_cast<size_t>(v)]] = v;

    // Breadth-first order means every fail target, being shallower, is already known.
    m_fail.assign(nodes, 0);
    m_nextOutput.assign(nodes, -1);
    for (size_t u = 1; u < nodes; ++u) {
        const int p = m_path[u].parent;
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
        m_nextOutput[u] = m_path[static_cast<size_t>(target)].output;
        m_path[u].output = m_pattern[u] >= 0 ? static_cast<int>(u) : m_nextOutput[u];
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
