/*
 * Checks the automaton against a plain QString::contains loop over random patterns and texts. Each
 * automaton is built once from views of distinct strings, then asked which patterns occur in a
 * given text and which occur in each other. Patterns are reported by their index in the vector,
 * which also owns the strings behind the views and outlives the automaton.
 */
#include "core/search/substring_automaton.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <set>

using namespace songrove;

TEST(SubstringAutomaton, ReportsEachDistinctContainedPatternOnce)
{
    // The fixed seed repeats the same rounds on every run, so the round number in a failure
    // message is enough to reproduce it.
    QRandomGenerator random(11);
    // From round 300 on: long patterns of two letters, many sharing their first characters.
    QString alphabet = QStringLiteral("abЖ*");
    // The alphabet is captured by reference, so the switch at round 300 takes effect here. Lengths
    // run from 1 to longest, never 0.
    auto randomText = [&](int longest) {
        QString text;
        const int length = 1 + static_cast<int>(random.bounded(longest));
        for (int i = 0; i < length; ++i)
            text +=
                alphabet[static_cast<qsizetype>(random.bounded(static_cast<int>(alphabet.size())))];
        return text;
    };
    for (int round = 0; round < 450; ++round) {
        if (round == 300)
            alphabet = QStringLiteral("ab");
        std::set<QString> unique;
        const int count = 1 + static_cast<int>(random.bounded(30));
        while (static_cast<int>(unique.size()) < count)
            unique.insert(randomText(round < 300 ? 6 : 10));
        const std::vector<QString> patterns(unique.begin(), unique.end());
        SubstringAutomaton automaton(std::vector<QStringView>(patterns.begin(), patterns.end()));
        for (int t = 0; t < 10; ++t) {
            const QString text = randomText(12);
            // A multiset keeps repeats: for the pattern "ab" in "abab" a second report would give
            // two entries against one expected.
            std::multiset<int> found;
            automaton.forEachPatternIn(text, [&](int p) { found.insert(p); });
            std::multiset<int> expected;
            for (size_t p = 0; p < patterns.size(); ++p)
                if (text.contains(patterns[p]))
                    expected.insert(static_cast<int>(p));
            ASSERT_EQ(found, expected) << "round " << round << ", text " << text.toStdString();
        }
        // Every pattern as the text, walked along its own path.
        std::vector<std::multiset<int>> found(patterns.size());
        size_t scanned = 0;
        // Every pattern contains itself, so each t must at least be paired with p equal to t. The
        // second callback overwrites scanned, whose last value must be the number of patterns.
        automaton.forEachContainment([&](int t, int p) { found[static_cast<size_t>(t)].insert(p); },
                                     [&](size_t count) { scanned = count; });
        EXPECT_EQ(scanned, patterns.size());
        for (size_t t = 0; t < patterns.size(); ++t) {
            std::multiset<int> expected;
            for (size_t p = 0; p < patterns.size(); ++p)
                if (patterns[t].contains(patterns[p]))
                    expected.insert(static_cast<int>(p));
            ASSERT_EQ(found[t], expected)
                << "round " << round << ", pattern " << patterns[t].toStdString();
        }
    }
}

TEST(SubstringAutomaton, CharactersOutsideThePatternsAndNoPatterns)
{
    // The note lies outside the basic plane and takes two UTF-16 code units, so this pattern is
    // two steps long.
    const std::vector<QString> patterns = {QStringLiteral("🎵"), QStringLiteral("ab")};
    SubstringAutomaton automaton(std::vector<QStringView>(patterns.begin(), patterns.end()));
    std::vector<int> found;
    automaton.forEachPatternIn(QStringLiteral("x🎵yab🎵"), [&](int p) { found.push_back(p); });
    // The note occurs twice in the text but is listed once, at its first occurrence, ahead of
    // "ab".
    EXPECT_EQ(found, std::vector<int>({0, 1}));

    SubstringAutomaton empty({});
    automaton.forEachPatternIn(QString(), [&](int) { ADD_FAILURE(); });
    empty.forEachPatternIn(QStringLiteral("ab"), [&](int) { ADD_FAILURE(); });
}
