#include "core/search/lyrics_find.h"

#include "core/search/text_finder.h"

#include <QSet>
#include <QVarLengthArray>

namespace songrove {

namespace {

// Whether a path is the location followed by the name, without making that text.
bool isPathOf(const QString &path, CellText location, CellText name)
{
    return path.size() == location.size() + name.size()
        && location == QStringView(path).first(location.size())
        && name == QStringView(path).sliced(location.size());
}

QString pathOf(CellText location, CellText name)
{
    QString path;
    path.reserve(location.size() + name.size());
    location.appendTo(path);
    name.appendTo(path);
    return path;
}

// The text after the last separator of a cell (all of it when it holds none).
CellText afterLastSeparator(CellText text)
{
    qsizetype at = text.size();
    while (at > 0 && text.at(at - 1) != u'/')
        --at;
    return text.mid(at, text.size() - at);
}

// The last part of a row's path (after its last separator), without making the path.
CellText lastPart(CellText location, CellText name)
{
    const CellText inName = afterLastSeparator(name);
    if (inName.size() < name.size() || !name.isEmpty())
        return inName;
    return afterLastSeparator(location);
}

} // namespace

lyrics::PathList catalogueFileList(const Catalogue &table)
{
    const int n = table.rowCount();
    qsizetype units = 0;
    for (int r = 1; r <= n; ++r)
        units += table.cellText(Column::Location, r).size()
            + table.cellText(Column::Name, r).size();
    lyrics::PathList paths;
    paths.reserve(n, units);
    for (int r = 1; r <= n; ++r) {
        const CellText location = table.cellText(Column::Location, r);
        const CellText name = table.cellText(Column::Name, r);
        name.writeUnits(location.writeUnits(paths.appendUnits(location.size() + name.size())));
    }
    return paths;
}

void updateCataloguePaths(const Catalogue &table, QStringList &paths)
{
    const int n = table.rowCount();
    if (paths.size() > n)
        paths.resize(n);
    paths.reserve(n);
    for (int r = 1; r <= n; ++r) {
        const CellText location = table.cellText(Column::Location, r);
        const CellText name = table.cellText(Column::Name, r);
        if (r > paths.size())
            paths << pathOf(location, name);
        else if (!isPathOf(paths.at(r - 1), location, name))
            paths[r - 1] = pathOf(location, name);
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
    QVarLengthArray<char16_t, 256> part;
    for (int r = 1; r <= n; ++r) {
        const CellText location = table.cellText(Column::Location, r);
        const CellText name = table.cellText(Column::Name, r);
        const CellText last = lastPart(location, name);
        part.resize(last.size());
        last.writeUnits(part.data());
        if (lastParts.contains(QStringView(part.data(), part.size()))
            && files.contains(pathOf(location, name)))
            rows.push_back(r);
    }
    return rows;
}

void markFoundRows(Catalogue &table, const std::vector<int> &rows)
{
    completeMarkStore(table);
    for (const int r : rows) {
        const QString mark = table.markEntry(r); // empty outside the store, and not written
        if (!Catalogue::isMarkedText(mark))
            table.setMarkEntry(r, Catalogue::markedText(mark));
    }
}

} // namespace songrove
