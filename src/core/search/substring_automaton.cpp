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
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(),
                                            y.utf16() + y.size());
    });

    // The sorted patterns side by side, so that each depth reads them in address order.
    m_sortedPattern.resize(order.size());
    m_pathStart.assign(order.size() + 1, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        m_sortedPattern[i] = order[i].pattern;
        m_pathStart[i + 1] = m_pathStart[i]
            + static_cast<size_t>(patterns[static_cast<size_t>(order[i].pattern)].size());
    }
    order = {};
    std::vector<char16_t> text(m_pathStart.back());
    for (size_t i = 0; i < m_sortedPattern.size(); ++i) {
        const QStringView p = patterns[static_cast<size_t>(m_sortedPattern[i])];
        std::copy(p.utf16(), p.utf16() + p.size(),
                  text.begin() + static_cast<std::ptrdiff_t>(m_pathStart[i]));
    }
    // The node of every prefix of every pattern, laid out like the text.
    std::vector<int> pathNode(text.size());

    std::vector<int> parent;
    std::vector<int> pattern;
    m_label.reserve(text.size() / 2 + 1);
    m_label.push_back(0);
    parent.push_back(-1);
    pattern.push_back(-1);
    m_firstChild.push_back(-1);

    // Sorted positions of the patterns longer than the depth reached, with their nodes.
    std::vector<int> active(m_sortedPattern.size());
    std::iota(active.begin(), active.end(), 0);
    std::vector<int> reached(m_sortedPattern.size(), 0);
    for (size_t depth = 0; !active.empty(); ++depth) {
        size_t kept = 0;
        int lastParent = -1;
        char16_t lastLabel = 0;
        int lastNode = -1;
        for (const int i : active) {
            const auto at = static_cast<size_t>(i);
            const int from = reached[at];
            const char16_t c = text[m_pathStart[at] + depth];
            if (from != lastParent || c != lastLabel) {
                lastNode = static_cast<int>(m_label.size());
                if (m_firstChild[static_cast<size_t>(from)] < 0)
                    m_firstChild[static_cast<size_t>(from)] = lastNode;
                m_label.push_back(c);
                parent.push_back(from);
                pattern.push_back(-1);
                m_firstChild.push_back(-1);
                lastParent = from;
                lastLabel = c;
            }
            reached[at] = lastNode;
            pathNode[m_pathStart[at] + depth] = lastNode;
            if (m_pathStart[at + 1] - m_pathStart[at] == depth + 1)
                pattern[static_cast<size_t>(lastNode)] = m_sortedPattern[at];
            else
                active[kept++] = i;
        }
        active.resize(kept);
    }
    text = {};
    reached = {};
    active = {};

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
    m_outputLinks.resize(nodes);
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
        OutputLinks &links = m_outputLinks[u];
        links.pattern = pattern[u];
        links.next = m_output[static_cast<size_t>(target)];
        m_output[u] = pattern[u] >= 0 ? static_cast<int>(u) : links.next;
    }

    m_pathOutput.resize(pathNode.size());
    for (size_t k = 0; k < pathNode.size(); ++k)
        m_pathOutput[k] = m_output[static_cast<size_t>(pathNode[k])];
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
        for (OutputLinks &links : m_outputLinks)
            links.mark = 0;
        m_currentMark = 1;
    }
    return m_currentMark;
}

} // namespace songrove
