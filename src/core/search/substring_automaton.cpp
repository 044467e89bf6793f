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

SubstringAutomaton::SubstringAutomaton(const std::vector<QStringView> &patterns,
                                       const BuildProgress &progress)
    : m_rootChild(0x10000, -1)
{
    // Rough shares of the time: sorting, the trie, the fail links.
    auto report = [&](double fraction) {
        if (progress)
            progress(fraction);
    };
    // Sorted patterns give the nodes of every depth in breadth-first order: the distinct
    // prefixes of length d appear in sorted order, grouped by their parent prefix.
    struct Entry {
        std::uint64_t key;
        int pattern;
    };
    std::vector<Entry> order(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i)
        order[i] = {sortKey(patterns[i]), static_cast<int>(i)};
    std::sort(order.begin(), order.end(),
              [](const Entry &a, const Entry &b) { return a.key < b.key; });
    report(0.05);
    // Then each run of equal keys by the whole texts (by UTF-16 code units, as the keys).
    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && order[end].key == order[begin].key)
            ++end;
        if (end - begin > 1)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                      order.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](const Entry &a, const Entry &b) {
                          return patterns[static_cast<size_t>(a.pattern)].compare(
                                     patterns[static_cast<size_t>(b.pattern)])
                              < 0;
                      });
        if ((begin >> 16) != (end >> 16))
            report(0.05 + 0.15 * static_cast<double>(end) / static_cast<double>(order.size()));
        begin = end;
    }
    report(0.2);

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

    // The node at which each pattern ends.
    std::vector<int> patternNode(patterns.size());
    m_label.reserve(text.size() / 2 + 1);
    m_label.push_back(0);
    m_firstChild.push_back(-1);

    // Sorted positions of the patterns longer than the depth reached, with their nodes.
    std::vector<int> active(m_sortedPattern.size());
    std::iota(active.begin(), active.end(), 0);
    std::vector<int> reached(m_sortedPattern.size(), 0);
    size_t placed = 0; // characters placed in the trie, for the progress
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
                m_firstChild.push_back(-1);
                lastParent = from;
                lastLabel = c;
            }
            reached[at] = lastNode;
            pathNode[m_pathStart[at] + depth] = lastNode;
            if (m_pathStart[at + 1] - m_pathStart[at] == depth + 1)
                patternNode[static_cast<size_t>(m_sortedPattern[at])] = lastNode;
            else
                active[kept++] = i;
        }
        placed += active.size();
        active.resize(kept);
        report(0.2 + 0.3 * static_cast<double>(placed) / static_cast<double>(text.size()));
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

    m_output.assign(nodes, -1);
    for (size_t p = 0; p < patternNode.size(); ++p)
        m_output[static_cast<size_t>(patternNode[p])] = static_cast<int>(p);
    patternNode = {};
    m_outputLinks.resize(patterns.size());

    // Breadth-first order means every fail target, being shallower, is already known. The
    // children of the nodes in order are the nodes in order, so each node's parent is the
    // node whose children are being visited.
    m_fail.assign(nodes, 0);
    for (size_t p = 0; p < nodes; ++p) {
        const auto begin = static_cast<size_t>(m_firstChild[p]);
        const auto end = static_cast<size_t>(m_firstChild[p + 1]);
        for (size_t u = begin; u < end; ++u) {
            int target = 0;
            if (p != 0) {
                int f = m_fail[p];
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
            if ((u & 0xffff) == 0)
                report(0.5 + 0.5 * static_cast<double>(u) / static_cast<double>(nodes));
            const int below = m_output[static_cast<size_t>(target)];
            if (m_output[u] >= 0)
                m_outputLinks[static_cast<size_t>(m_output[u])].next = below;
            else
                m_output[u] = below;
        }
    }

    m_pathOutput = std::move(pathNode);
    for (int &k : m_pathOutput)
        k = m_output[static_cast<size_t>(k)];
    report(1.0);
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
