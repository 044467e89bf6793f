#pragma once

#include "core/catalogue/catalogue.h"
#include "core/search/working_texts.h"

#include <QtGlobal>

#include <functional>
#include <vector>

namespace songrove {

// Similarity score of each data row, index 0 for row 1: how many cells of the row are
// contained in, or contain, a compared cell of another row, counted for both rows of every
// matching pair of cells.
using Scores = std::vector<qint64>;

// Reports the fraction of the scoring done, from 0 to 1, a few hundred times per run.
using ProgressFn = std::function<void(double)>;

// The scores of the working texts. Row g's compared texts (columns 1, 3 to 7; column 1
// without its last four characters) are each compared with every compared cell of every
// other row. A text shorter than three characters is padded: a cell as the searched text
// with "**" (an empty one is "**" at its first comparison and "****" from the second on),
// a cell as the text searched in with "yf". The shorter text of a pair must occur in the
// longer one.
//
// Computed through one automaton over the distinct texts, in time roughly linear in the
// size of the table plus the number of distinct (text, contained text) pairs.
Scores differentScores(const std::vector<WorkingRow> &rows, const ProgressFn &progress = {});

// Whether a row with this score is copied, given the largest score of the run and the
// significance (0 to 100): 100 * score <= largest * (100 - significance).
bool passesCopyBound(qint64 score, qint64 largest, int significance);

struct DifferentResult {
    Scores scores;
    qint64 largest = 0;
    std::vector<bool> copied; // index 0 for row 1
};

// Scores and copy decisions for every data row, from the scores alone.
DifferentResult decideCopies(Scores scores, int significance);

// The whole filter short of copying: working texts of the table (left untouched), scores,
// and which rows pass the copy bound.
DifferentResult runDifferent(const Catalogue &table, const DifferentOptions &options,
                             const RandomDraw &draw, const ProgressFn &progress = {});

} // namespace songrove
