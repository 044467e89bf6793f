#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>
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
    // Reports the fraction of the building done, from 0 to 1.
    using BuildProgress = std::function<void(double)>;

    // The patterns must be distinct and non-empty; the automaton keeps no reference to
    // their texts.
    explicit SubstringAutomaton(const std::vector<QStringView> &patterns,
                                const BuildProgress &progress = {});

    // Calls found(patternIndex) once for every distinct pattern that occurs in text.
    template <typename Found>
    void forEachPatternIn(QStringView text, Found &&found)
    {
        const std::uint32_t mark = nextMark();
        int state = 0;
        for (const QChar ch : text) {
            state = step(state, ch.unicode());
            reportChain(m_output[static_cast<size_t>(state)], mark, found);
        }
    }

    // For every pattern t, calls found(t, p) once for every distinct pattern p that occurs
    // in t (t itself included). Every prefix of a pattern is a node of the trie, so the
    // states of such a scan are the nodes of the pattern's own path, recorded when the trie
    // was built: no transitions are run. The patterns are visited in sorted order;
    // scanned(count) follows each, with the number of patterns scanned so far.
    template <typename Found, typename Scanned>
    void forEachContainment(Found &&found, Scanned &&scanned)
    {
        for (size_t i = 0; i + 1 < m_pathStart.size(); ++i) {
            const int text = m_sortedPattern[i];
            const std::uint32_t mark = nextMark();
            auto report = [&](int p) { found(text, p); };
            for (size_t k = m_pathStart[i]; k < m_pathStart[i + 1]; ++k)
                reportChain(m_pathOutput[k], mark, report);
            scanned(i + 1);
        }
    }

private:
    // Reports the patterns on the chain of output links from the pattern given. Every
    // pattern of the chain that was already marked for this text had its whole chain
    // reported then, so the walk stops there.
    template <typename Found>
    void reportChain(int first, std::uint32_t mark, Found &found)
    {
        for (int p = first; p >= 0;) {
            OutputLinks &links = m_outputLinks[static_cast<size_t>(p)];
            if (links.mark == mark)
                break;
            links.mark = mark;
            found(p);
            p = links.next;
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

    // What a chain of output links reads at each pattern, side by side.
    struct OutputLinks {
        int next = -1;          // the longest shorter pattern that ends this one, or -1
        std::uint32_t mark = 0; // the last text the pattern was reported for
    };

    std::vector<char16_t> m_label; // the character on the edge into each node
    std::vector<int> m_firstChild; // one more entry than nodes
    std::vector<int> m_fail;       // longest proper suffix that is a trie node
    // The longest pattern that is a suffix of each node's text (the node's own pattern
    // first), or -1.
    std::vector<int> m_output;
    std::vector<OutputLinks> m_outputLinks; // per pattern
    std::vector<int>
        m_rootChild; // the root's children by character, for the frequent fall back to it
    // The patterns in sorted order, and for each the outputs of the nodes on its path, one
    // per character: those of the i-th pattern from m_pathStart[i] to m_pathStart[i + 1].
    std::vector<int> m_sortedPattern;
    std::vector<size_t> m_pathStart;
    std::vector<int> m_pathOutput;
    std::uint32_t m_currentMark = 0;
};

} // namespace songrove
