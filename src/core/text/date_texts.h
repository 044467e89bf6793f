#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// The date and time texts of the closing lines and the export's information block.
namespace songrove::datetexts {

// "dd.mmm.yyyy": the day, the locale's abbreviated month name (without a closing full
// stop, which the pattern puts after it) and the year.
QString withMonthName(const QDate &date, const QLocale &locale);
// "dd.mm.yyyy".
QString withDigits(const QDate &date);
// "hh.mm.ss".
QString time(const QTime &time);

// The locale's long time format without its time-zone field: hours, minutes and seconds
// (and AM/PM where the locale has it). The blanks that set the zone apart go with it.
QString longTimeFormat(const QLocale &locale);
QString longTimeFormat(const QString &format);

} // namespace songrove::datetexts
