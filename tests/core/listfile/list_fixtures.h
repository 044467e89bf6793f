/*
 * Gives the list-file tests a small catalogue, the exact bytes that saving it produces, and a row
 * in a form that is easy to compare. Catalogue and bytes describe the same data, so a change to
 * one needs the same change in the other.
 */
#pragma once

#include "core/catalogue/catalogue.h"

#include <QByteArray>
#include <QStringList>

namespace songrove::listfixtures {

// The two-row catalogue of the worked example, the second row marked.
inline Catalogue workedExample()
{
    Catalogue c;
    c.setRowCount(2);
    const QStringList first = {"1",     "a.kar", "C:\\Songs\\", "Love",       "Group",
                               "Maker", "",      "2048",        "01.02.2004", "10:11:12"};
    const QStringList second = {"V 2", "b.kar", "C:\\Songs\\", "",           "",
                                "",    "",      "4096",        "03.02.2004", "09:08:07"};
    for (int k = 0; k < kColumnCount; ++k) {
        c.setCell(k, 1, first[k]);
        c.setCell(k, 2, second[k]);
    }
    return c;
}

// Its file, 26 lines.
inline QByteArray workedExampleBytes()
{
    // The 3 counts the header with the two rows. Each row takes ten cell lines and a blank one: 3
    // + 2 * 11 + 1 = 26.
    return "Songrove file..\r\n3\r\n10\r\n"
           "1\r\na.kar\r\nC:\\Songs\\\r\nLove\r\nGroup\r\nMaker\r\n\r\n2048\r\n01.02.2004\r\n"
           "10:11:12\r\n\r\n"
           "V 2\r\nb.kar\r\nC:\\Songs\\\r\n\r\n\r\n\r\n\r\n4096\r\n03.02.2004\r\n09:08:07\r\n\r\n"
           "Russia\r\n";
}

inline QStringList cellsOf(const Catalogue &c, int r)
{
    QStringList out;
    for (const QString &cell : c.tableRow(r))
        out << cell;
    return out;
}

} // namespace songrove::listfixtures
