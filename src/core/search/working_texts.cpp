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

void DifferentOptions::setCompared(Column column, bool on)
{
    const int i = comparedIndex(column);
    if (i >= 0)
        compared[static_cast<size_t>(i)] = on;
}

RandomDraw drawFrom(QRandomGenerator &generator)
{
    return [&generator] { return static_cast<int>(generator.bounded(kLargestRandomCell + 1)); };
}

QString foldForComparison(QStringView text)
{
    return UpCaseRus(text, FoldVariant::A);
}

std::vector<WorkingRow> makeWorkingTexts(const Catalogue &table, const DifferentOptions &options,
                                         const RandomDraw &draw, const CaseFold &fold)
{
    const int n = std::max(0, table.rowCount());
    std::vector<WorkingRow> rows(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
        for (int c = col(Column::Name); c <= col(Column::Size); ++c)
            rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = table.cellRef(c, r);

    for (size_t i = 0; i < kComparedColumns.size(); ++i) {
        if (options.compared[i])
            continue;
        for (WorkingRow &row : rows)
            workingCell(row, kComparedColumns[i]) = QString::number(draw());
    }

    if (!options.caseSensitive) {
        for (WorkingRow &row : rows)
            for (int c = col(Column::Name); c <= col(Column::Size); ++c)
                if (c != col(Column::Location))
                    row[static_cast<size_t>(c - 1)] = fold(row[static_cast<size_t>(c - 1)]);
    }

    if (options.ignoreQuotes) {
        for (WorkingRow &row : rows)
            for (QString &cell : row)
                if (cell.contains(QLatin1Char('"')))
                    cell.remove(QLatin1Char('"'));
    }
    return rows;
}

} // namespace songrove
