/*
 * Prepares the texts by which rows are compared, leaving the table as it is. WorkingTextMaker
 * makes its random draws when constructed and builds a row from the table at each request, so rows
 * can be asked for in any order. makeWorkingTexts collects all rows through it.
 */
#include "core/search/working_texts.h"

#include "core/fileops/case_folding.h"

#include <algorithm>

namespace songrove {

namespace {

int comparedIndex(Column column)
{
    const auto it = std::find(kComparedColumns.begin(), kComparedColumns.end(), column);
    return it == kComparedColumns.end() ? -1 : static_cast<int>(it - kComparedColumns.begin());
}

} // namespace

// A column outside kComparedColumns is ignored, since comparedIndex gives -1 for it.
void DifferentOptions::setCompared(Column column, bool on)
{
    const int i = comparedIndex(column);
    if (i >= 0)
        compared[static_cast<size_t>(i)] = on;
}

RandomDraw drawFrom(QRandomGenerator &generator)
{
    // The upper limit of bounded is left out of its range, so the + 1 lets 99999 come up.
    return [&generator] { return static_cast<int>(generator.bounded(kLargestRandomCell + 1)); };
}

QString foldForComparison(QStringView text)
{
    return UpCaseRus(text, FoldVariant::A);
}

WorkingTextMaker::WorkingTextMaker(const Catalogue &table, const DifferentOptions &options,
                                   const RandomDraw &draw, const CaseFold &fold)
    : m_table(table),
      m_options(options),
      m_fold(fold),
      m_rows(static_cast<size_t>(std::max(0, table.rowCount())))
{
    // Drawing whole columns here fixes the order in which a seeded generator is used, whatever
    // rows are requested later.
    for (size_t i = 0; i < kComparedColumns.size(); ++i) {
        if (options.compared[i])
            continue;
        m_draws[i].resize(m_rows);
        for (int &value : m_draws[i])
            value = draw();
    }
}

WorkingRow WorkingTextMaker::row(size_t index) const
{
    // The index counts from 0 and table rows from 1. It must be below rowCount(), as m_draws is
    // read without a check.
    const int r = static_cast<int>(index) + 1;
    WorkingRow row;
    for (int c = col(Column::Name); c <= col(Column::Size); ++c)
        row[static_cast<size_t>(c - 1)] = m_table.cell(c, r);

    for (size_t i = 0; i < kComparedColumns.size(); ++i)
        if (!m_options.compared[i])
            workingCell(row, kComparedColumns[i]) = QString::number(m_draws[i][index]);

    if (!m_options.caseSensitive) {
        // Column::Location keeps its case even when the other columns are folded.
        for (int c = col(Column::Name); c <= col(Column::Size); ++c)
            if (c != col(Column::Location))
                row[static_cast<size_t>(c - 1)] = m_fold(row[static_cast<size_t>(c - 1)]);
    }

    if (m_options.ignoreQuotes) {
        for (QString &cell : row)
            if (cell.contains(QLatin1Char('"')))
                cell.remove(QLatin1Char('"'));
    }
    return row;
}

std::vector<WorkingRow> makeWorkingTexts(const Catalogue &table, const DifferentOptions &options,
                                         const RandomDraw &draw, const CaseFold &fold)
{
    const WorkingTextMaker maker(table, options, draw, fold);
    std::vector<WorkingRow> rows;
    rows.reserve(maker.rowCount());
    for (size_t i = 0; i < maker.rowCount(); ++i)
        rows.push_back(maker.row(i));
    return rows;
}

} // namespace songrove
