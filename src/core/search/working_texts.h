#pragma once

#include "core/catalogue/catalogue.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace songrove {

// The catalogue columns whose cells the different-files filter compares, in the order it
// visits them.
inline constexpr std::array<Column, 6> kComparedColumns = {
    Column::Name, Column::SongName, Column::Singer, Column::MadeBy, Column::Comments, Column::Size,
};

// Choices of one run of the different-files filter; the defaults are the dialog's.
struct DifferentOptions {
    // Whether each column of kComparedColumns takes part ("Name" ... "Size"). A column
    // that does not take part has its cells replaced by random numbers.
    std::array<bool, 6> compared = {true, true, true, true, false, true};
    // "Case sensitive": when off, columns 1 and 3 to 7 are case-folded.
    bool caseSensitive = false;
    // "To not take into account inverted commas": when on, double quotes are removed from
    // columns 1 to 7.
    bool ignoreQuotes = true;
    // The significance value, 0 to 100.
    int significance = 50;

    void setCompared(Column column, bool on);
};

// Columns 1 to 7 of one data row as the scoring reads them: index 0 holds column 1.
using WorkingRow = std::array<QString, 7>;

inline QString &workingCell(WorkingRow &row, Column column)
{
    return row[static_cast<size_t>(col(column) - 1)];
}
inline const QString &workingCell(const WorkingRow &row, Column column)
{
    return row[static_cast<size_t>(col(column) - 1)];
}

// The largest random number written into a left-out cell (the smallest is 0).
inline constexpr int kLargestRandomCell = 99'999;

// One random draw from 0 to kLargestRandomCell.
using RandomDraw = std::function<int()>;
// A draw from a generator the caller owns (and may have seeded); the generator must outlive
// the draw.
RandomDraw drawFrom(QRandomGenerator &generator);

using CaseFold = std::function<QString(QStringView)>;
// UpCaseRus, variant A.
QString foldForComparison(QStringView text);

// The working texts of rows 1..n of the table, which is left untouched: left-out columns
// get one random draw per cell (column by column, each from row 1 down), then, unless case
// sensitive, columns 1 and 3 to 7 are folded, then, when quotes are ignored, every double
// quote is removed from columns 1 to 7.
std::vector<WorkingRow> makeWorkingTexts(const Catalogue &table, const DifferentOptions &options,
                                         const RandomDraw &draw,
                                         const CaseFold &fold = foldForComparison);

// The same working texts one row at a time, for a caller that needs no more than one row
// at once. The random draws are all made up front, in the order makeWorkingTexts makes
// them; the table must outlive the maker and stay unchanged.
class WorkingTextMaker
{
public:
    WorkingTextMaker(const Catalogue &table, const DifferentOptions &options,
                     const RandomDraw &draw, const CaseFold &fold = foldForComparison);

    size_t rowCount() const { return m_rows; }
    // The working texts of data row index + 1.
    WorkingRow row(size_t index) const;

private:
    const Catalogue &m_table;
    DifferentOptions m_options;
    CaseFold m_fold;
    size_t m_rows = 0;
    // For each compared column left out, its draws from row 1 down; empty otherwise.
    std::array<std::vector<int>, kComparedColumns.size()> m_draws;
};

} // namespace songrove
