/*
 * Builds date and time texts from zero-padded numbers joined by full stops, and strips the time
 * zone from a locale's long time format. The longTimeFormat functions return a format string, not
 * a formatted time.
 */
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
    // Without this, a month name such as "Sep." would give two full stops before the year.
    if (month.endsWith(QLatin1Char('.')))
        month.chop(1);
    return twoDigits(date.day()) + QLatin1Char('.') + month + QLatin1Char('.') + year(date);
}

QString withDigits(const QDate &date)
{
    return twoDigits(date.day()) + QLatin1Char('.') + twoDigits(date.month()) + QLatin1Char('.')
        + year(date);
}

QString time(const QTime &time)
{
    return twoDigits(time.hour()) + QLatin1Char('.') + twoDigits(time.minute()) + QLatin1Char('.')
        + twoDigits(time.second());
}

QString longTimeFormat(const QLocale &locale)
{
    return longTimeFormat(locale.timeFormat(QLocale::LongFormat));
}

QString longTimeFormat(const QString &format)
{
    QString out;
    out.reserve(format.size());
    bool quoted = false;
    bool dropBlanks = false; // after a zone field at the very start
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Letters inside quotes are literal text, so a quoted t stays. A doubled quote toggles
        // twice and leaves the state as it was.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            dropBlanks = false;
            continue;
        }
        // A run of t is one zone field. The blanks before it are cut from the output, so "HH:mm:ss
        // t" gives "HH:mm:ss"; with nothing before it, the blanks after it go instead.
        if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t'))
                ++i;
            qsizetype end = out.size();
            while (end > 0 && out[end - 1].isSpace())
                --end;
            dropBlanks = end == 0;
            out.truncate(end);
            continue;
        }
        if (dropBlanks && c.isSpace())
            continue;
        dropBlanks = false;
        out += c;
    }
    return out;
}

} // namespace songrove::datetexts
