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
    // The patterns must be distinct and non-empty; the automaton keeps no reference to
    // their texts.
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
            reportChain(m_path[static_cast<size_t>(state)].output, mark, found);
        }
    }

    // The same for a text that is itself one of the patterns. Every prefix of a pattern
    // is a node of the trie, so the states of the scan are the nodes on the pattern's own
    // path and need no transitions: the path is walked up from its end.
    template<typename Found>
    void forEachPatternInPattern(int pattern, Found &&found)
    {
        const std::uint32_t mark = nextMark();
        for (int v = m_end[static_cast<size_t>(pattern)]; v > 0;) {
            const PathLinks links = m_path[static_cast<size_t>(v)];
            if (links.output >= 0)
                reportChain(links.output, mark, found);
            v = links.parent;
        }
    }

private:
    // Reports the patterns on the chain of output links from the first node given. Every
    // node of the chain that was already marked for this text had its whole chain reported
    // then, so the walk stops there.
    template<typename Found>
    void reportChain(int first, std::uint32_t mark, Found &found)
    {
        for (int v = first; v >= 0 && m_mark[static_cast<size_t>(v)] != mark;
             v = m_nextOutput[static_cast<size_t>(v)]) {
            m_mark[static_cast<size_t>(v)] = mark;
            found(m_pattern[static_cast<size_t>(v)]);
        }
    }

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

    // What the walk up a pattern's path reads at each node, side by side.
    struct PathLinks {
        int parent;
        int output; // nearest node on the fail chain (itself included) ending a pattern, or -1
    };

    std::vector<char16_t> m_label;    // the character on the edge into each node
    std::vector<PathLinks> m_path;
    std::vector<int> m_firstChild;    // one more entry than nodes
    std::vector<int> m_fail;          // longest proper suffix that is a trie node
    std::vector<int> m_nextOutput;    // the output of the node's fail target
    std::vector<int> m_pattern;       // pattern ending at the node, or -1
    std::vector<int> m_end;           // node at which each pattern ends
    std::vector<std::uint32_t> m_mark;
    std::vector<int> m_rootChild;     // the root's children by character, for the frequent fall back to it
    std::uint32_t m_currentMark = 0;
};

} // namespace songrove
