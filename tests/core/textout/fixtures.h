#pragma once

#include "core/catalogue/catalogue.h"
#include "core/textout/render.h"

namespace songrove::textout::testing {

// Two rows: the first with blanks and control characters around its texts and an empty
// cell, the second Cyrillic.
inline Catalogue twoRowCatalogue()
{
    Catalogue c;
    c.setRowCount(2);
    const QStringList first = {QStringLiteral("a.kar"),
                               QStringLiteral("C:\\Songs\\"),
                               QStringLiteral("  Song  "),
                               QStringLiteral("Singer\x01"),
                               QString(),
                               QStringLiteral("\tcomment \r\n"),
                               QStringLiteral("1234"),
                               QStringLiteral("01.02.2003"),
                               QStringLiteral("12:00:00")};
    const QStringList second = {
        QStringLiteral("б.kar"), QStringLiteral("C:\\Песни\\"), QStringLiteral("Калинка"),
        QStringLiteral("Хор"),   QStringLiteral("Made by"),     QStringLiteral(" "),
        QStringLiteral("99"),    QStringLiteral("03.04.2005"),  QStringLiteral("01:02:03")};
    for (int k = 1; k < kColumnCount; ++k) {
        c.setCell(k, 1, first[k - 1]);
        c.setCell(k, 2, second[k - 1]);
    }
    return c;
}

// Six pixels a character, like a small fixed font.
inline RenderContext fixedContext()
{
    RenderContext context;
    context.measure = [](const QString &text) { return int(text.size()) * 6; };
    context.locale = QLocale(QLocale::Russian, QLocale::Russia);
    context.now = QDateTime(QDate(2004, 12, 23), QTime(14, 5, 9));
    return context;
}

} // namespace songrove::textout::testing
