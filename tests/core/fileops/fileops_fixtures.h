#pragma once

// Small catalogues for the file-operation tests.

#include "core/catalogue/catalogue.h"

#include <QString>

#include <initializer_list>

namespace songrove::fileopsfixtures {

struct Row {
    QString name = {};
    QString location = QStringLiteral("/music/");
    QString song = {};
    QString singer = {};
    QString comments = {};
    bool marked = false;
};

// A catalogue of these rows, stored (as the main window leaves it when a dialog opens).
inline Catalogue catalogueOf(std::initializer_list<Row> rows)
{
    Catalogue c;
    c.setRowCount(int(rows.size()));
    int r = 0;
    for (const Row &row : rows) {
        ++r;
        if (row.marked)
            c.ToggleMark(r);
        c.setCell(Column::Name, r, row.name);
        c.setCell(Column::Location, r, row.location);
        c.setCell(Column::SongName, r, row.song);
        c.setCell(Column::Singer, r, row.singer);
        c.setCell(Column::Comments, r, row.comments);
        c.setCell(Column::Size, r, QStringLiteral("2048"));
    }
    c.StoreTable();
    return c;
}

inline QString storedName(const Catalogue &c, int r)
{
    return c.storedRow(r)[col(Column::Name) - 1];
}

} // namespace songrove::fileopsfixtures
