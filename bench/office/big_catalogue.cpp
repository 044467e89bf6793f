/*
 * Fills one catalogue with made-up rows on first use and hands the same object to every later
 * caller, so the cost of building it is paid once per process. Each cell follows from the row
 * number alone, which keeps the data equal from run to run.
 */
#include "big_catalogue.h"

namespace songrove::bench {

const Catalogue &bigCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        c.setRowCount(kRows);
        for (int r = 1; r <= kRows; ++r) {
            c.setCell(Column::Name, r,
                      QStringLiteral("Song number %1 - Artist %2.kar").arg(r).arg(r % 997));
            c.setCell(Column::Location, r,
                      QStringLiteral("/home/user/karaoke/collection %1/").arg(r % 300));
            c.setCell(Column::SongName, r, QStringLiteral("Song number %1").arg(r));
            c.setCell(Column::Singer, r, QStringLiteral("Artist %1").arg(r % 997));
            c.setCell(Column::MadeBy, r, QStringLiteral("Maker %1").arg(r % 50));
            c.setCell(Column::Comments, r,
                      r % 3 ? QStringLiteral("Comment for song %1").arg(r) : QString());
            c.setCell(Column::Size, r, QString::number(20000 + r * 7));
            // Days stay within 1 to 28, so the date is valid in every month: row 75000 gives
            // 17.01.2005.
            c.setCell(Column::Date, r,
                      QStringLiteral("%1.%2.2005")
                          .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                          .arg(r % 12 + 1, 2, 10, QLatin1Char('0')));
            // Unequal divisors let minutes and seconds drift apart: row 59 gives 12:59:00, row 60
            // gives 12:00:01.
            c.setCell(Column::Time, r,
                      QStringLiteral("12:%1:%2")
                          .arg(r % 60, 2, 10, QLatin1Char('0'))
                          .arg(r % 59, 2, 10, QLatin1Char('0')));
        }
        return c;
    }();
    return catalogue;
}

ExcelExportInput exportInput()
{
    ExcelExportInput in;
    in.widestLengths = {40, 38, 20, 12, 9, 22, 6, 10, 8};
    // A fixed moment and the C locale keep the input independent of the machine's clock and
    // settings.
    in.now = QDateTime(QDate(2026, 12, 31), QTime(7, 0, 0));
    in.locale = QLocale::c();
    return in;
}

} // namespace songrove::bench
