#include "core/text/date_texts.h"

namespace songrove::datetexts {
namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString year(const QDate &date)
{
    return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

QString withMonthName(const QDate &date, const QLocale &locale)
{
    QString month = locale.monthName(date.month(), QLocale::ShortFormat);
    if (month.endsWith(QLatin1Char('.')))
        month.chop(1);
    return twoDigits(date.day()) + QLatin1Char('.') + month + QLatin1Char('.') + year(date);
}

QString withDigits(const QDate &date)
{
    return twoDigits(date.day()) + QLatin1Char('.') + twoDigits(date.month()) + QLatin1Char('.') + year(date);
}

QString time(const QTime &time)
{
    return twoDigits(time.hour()) + QLatin1Char('.') + twoDigits(time.minute()) + QLatin1Char('.')
           + twoDigits(time.second());
}

} // namespace songrove::datetexts
