/*
 * Checks that the zone field is taken out of a long time format, first on fixed strings, then on
 * three locales' own formats.
 */
#include "core/text/date_texts.h"

#include <gtest/gtest.h>

namespace songrove {
namespace {

TEST(DateTexts, LongTimeFormatLeavesOutTheZone)
{
    struct Case {
        const char *format;
        const char *expected;
    };
    // The blank beside the removed field goes too, at either end. A t within quotes is literal
    // text, so 'at' and 'test' stay whole.
    const Case cases[] = {
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"tHH:mm:ss", "HH:mm:ss"},
        {"HH 'h' mm 'at' t", "HH 'h' mm 'at'"},
        {"HH:mm:ss 'test'", "HH:mm:ss 'test'"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(datetexts::longTimeFormat(QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.format;

    // Every locale's own long format keeps its fields but the zone.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Russian, QLocale::Russia)}) {
        // Nine in the morning reads the same on a 12-hour and a 24-hour clock; only a leading zero
        // may differ.
        const QString text = locale.toString(QTime(9, 34, 22), datetexts::longTimeFormat(locale));
        EXPECT_TRUE(text.startsWith(QLatin1String("9:34:22"))
                    || text.startsWith(QLatin1String("09:34:22")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("UTC"))) << text.toStdString();
    }
}

} // namespace
} // namespace songrove
