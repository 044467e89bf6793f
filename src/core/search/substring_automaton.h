#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace songrove {

// An Aho-Corasick automaton over a set of distinct, non-empty patterns. It answers, for a
// text, which patterns occur in it, each distinct pattern reported once per text however
// often it occurs.
//
// The trie is laid out in breadth-first order with the children of every node kept
// together and sorted by character, so a node needs no edge list of its own: its children
// are the nodes from firstChild[v] up to firstChild[v + 1].
class SubstringAutomaton
{
public:
    // The patterns must be distinct and non-empty; their texts must outlive construction
    // only (the automaton keeps no reference to them).
    explicit SubstringAutomaton(const std::vector<QStringView> &patterns);

    int nodeCount() const { return static_cast<int>(m_label.size()); }

    // Calls found(patternIndex) once for every distinct pattern that occurs in text.
    template<typename Found>
    void forEachPatternIn(QStringView text, Found &&found)
    {
        const std::uint32_t mark = nextMark();
        int state = 0;
        for (const QChar ch : text) {
            state = step(state, ch.unicode());
            // Every node of an output chain that was already marked for this text had its
            // whole chain reported then, so the walk stops there.
            for (int v = m_output[static_cast<size_t>(state)]; v >= 0 && m_mark[static_cast<size_t>(v)] != mark;
                 v = m_output[static_cast<size_t>(m_fail[static_cast<size_t>(v)])]) {
                m_mark[static_cast<size_t>(v)] = mark;
                found(m_pattern[static_cast<size_t>(v)]);
            }
        }
    }

private:
    int child(int v, char16_t c) const;
    int step(int state, char16_t c) const
    {
        for (;;) {
            const int next = child(state, c);
            if (next >= 0)
                return next;
            if (state == 0)
                return 0;
            state = m_fail[static_cast<size_t>(state)];
        }
    }
    std::uint32_t nextMark();

    std::vector<char16_t> m_label;    // the character on the edge into each node
    std::vector<int> m_firstChild;    // one more entry than nodes
    std::vector<int> m_fail;          // longest proper suffix that is a trie node
    std::vector<int> m_output;        // nearest node on the fail chain (itself included) ending a pattern
    std::vector<int> m_pattern;       // pattern ending at the node, or -1
    std::vector<std::uint32_t> m_mark;
    std::vector<int> m_rootChild;     // the root's children by character, for the frequent fall back to it
    std::uint32_t m_currentMark = 0;
};

} // namespace songrove
