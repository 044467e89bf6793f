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

} // namespace songrove::datetexts
