#include "core/search/lyrics_find.h"

#include "core/search/text_finder.h"

#include <QSet>

namespace songrove {

QStringList cataloguePaths(const Catalogue &table)
{
    QStringList paths;
    const int n = table.rowCount();
    paths.reserve(n);
    for (int r = 1; r <= n; ++r)
        paths << table.fullPath(r);
    return paths;
}

std::vector<int> rowsOfFiles(const Catalogue &table, const QStringList &paths)
{
    std::vector<int> rows;
    if (paths.isEmpty())
        return rows;
    const QSet<QString> files(paths.begin(), paths.end());
    const int n = table.rowCount();
    for (int r = 1; r <= n; ++r) {
        if (files.contains(table.fullPath(r)))
            rows.push_back(r);
    }
    return rows;
}

void markFoundRows(Catalogue &table, const std::vector<int> &rows)
{
    completeMarkStore(table);
    std::vector<QString> &marks = table.markStore();
    for (const int r : rows) {
        if (r < 1 || r > int(marks.size()))
            continue;
        QString &mark = marks[size_t(r - 1)];
        if (!Catalogue::isMarkedText(mark))
            mark = Catalogue::markedText(mark);
    }
}

} // namespace songrove
