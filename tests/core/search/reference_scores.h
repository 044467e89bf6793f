#pragma once

// The scores by the plain definition: every compared text of every row against every
// compared cell of every other row, one pair at a time. The reference the fast scoring is
// checked against.

#include "core/search/different_scores.h"

#include <QString>

#include <vector>

namespace songrove::reference {

inline Scores directScores(const std::vector<WorkingRow> &rows)
{
    const int n = static_cast<int>(rows.size());
    auto text = [&](int r, int c) {
        const QString &cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c - 1)];
        return c == 1 ? (cell.size() > 4 ? cell.left(cell.size() - 4) : QString()) : cell;
    };
    // B is the same every time a cell is read, so each is read once.
    std::vector<QString> searchedIn(static_cast<size_t>(n) * 8);
    for (int r = 0; r < n; ++r)
        for (int c = 1; c <= 7; ++c) {
            QString b = text(r, c);
            if (b.size() < 3)
                b += QStringLiteral("yf");
            searchedIn[static_cast<size_t>(r) * 8 + static_cast<size_t>(c)] = b;
        }

    Scores scores(static_cast<size_t>(n), 0);
    for (int g = 0; g < n; ++g) {
        for (const int h : {1, 3, 4, 5, 6, 7}) {
            QString a = text(g, h);
            for (int r = 0; r < n; ++r) {
                for (int c = 1; c <= 7; ++c) {
                    if (c == 2 || r == g)
                        continue;
                    const QString &b =
                        searchedIn[static_cast<size_t>(r) * 8 + static_cast<size_t>(c)];
                    if (a.size() < 3)
                        a += QStringLiteral("**");
                    const bool match = a.size() <= b.size() ? b.contains(a) : a.contains(b);
                    if (match) {
                        ++scores[static_cast<size_t>(g)];
                        ++scores[static_cast<size_t>(r)];
                    }
                }
            }
        }
    }
    return scores;
}

} // namespace songrove::reference
