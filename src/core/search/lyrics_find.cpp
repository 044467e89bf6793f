#include "core/search/lyrics_find.h"

#include "core/search/text_finder.h"

#include <QSet>

namespace songrove {

namespace {

// Whether a path is the location followed by the name, without making that text.
bool isPathOf(const QString &path, const QString &location, const QString &name)
{
    return path.size() == location.size() + name.size() && path.startsWith(location)
        && QStringView(path).sliced(location.size()) == name;
}

// The last part of a row's path (after its last separator), without making the path.
QStringView lastPart(const QString &location, const QString &name)
{
    const qsizetype inName = name.lastIndexOf(u'/');
    if (inName >= 0)
        return QStringView(name).sliced(inName + 1);
    if (!name.isEmpty())
        return name;
    return QStringView(location).sliced(location.lastIndexOf(u'/') + 1);
}

} // namespace

QStringList cataloguePaths(const Catalogue &table)
{
    QStringList paths;
    updateCataloguePaths(table, paths);
    return paths;
}

void updateCataloguePaths(const Catalogue &table, QStringList &paths)
{
    const int n = table.rowCount();
    if (paths.size() > n)
        paths.resize(n);
    paths.reserve(n);
    for (int r = 1; r <= n; ++r) {
        const QString &location = table.cellRef(col(Column::Location), r);
        const QString &name = table.cellRef(col(Column::Name), r);
        if (r > paths.size())
            paths << location + name;
        else if (!isPathOf(paths.at(r - 1), location, name))
            paths[r - 1] = location + name;
    }
}

std::vector<int> rowsOfFiles(const Catalogue &table, const QStringList &paths)
{
    std::vector<int> rows;
    if (paths.isEmpty())
        return rows;
    // A row's path is made only when its last part is that of a file looked for.
    const QSet<QString> files(paths.begin(), paths.end());
    QSet<QStringView> lastParts;
    for (const QString &path : paths)
        lastParts.insert(QStringView(path).sliced(path.lastIndexOf(u'/') + 1));
    const int n = table.rowCount();
    for (int r = 1; r <= n; ++r) {
        const QString &location = table.cellRef(col(Column::Location), r);
        const QString &name = table.cellRef(col(Column::Name), r);
        if (lastParts.contains(lastPart(location, name)) && files.contains(location + name))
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
