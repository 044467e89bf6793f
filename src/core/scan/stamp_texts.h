#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QVarLengthArray>

#include <ctime>
#include <limits>
#include <optional>
#include <vector>

namespace songrove {

// Date and time texts of file time stamps: the locale's short date format and long time
// format without its time-zone field, in the given time zone (local time when none). A scan formats one stamp per
// file, so this is built for speed: dates are remembered per day, and the time format is
// taken apart once and filled in directly (falling back to QLocale for a format or a
// locale it does not handle, such as one with other digits).
class StampTexts
{
public:
    explicit StampTexts(QLocale locale = QLocale::system(), std::optional<QTimeZone> zone = {});

    // secs: seconds since the epoch (the file's last-modification time).
    void format(qint64 secs, QString &date, QString &time);

    // The same without making a string of the time: the date text, and a view of the time
    // text that stays valid until the next call.
    struct Texts {
        const QString &date;
        QStringView time;
    };
    Texts texts(qint64 secs);

    using TimeText = QVarLengthArray<char16_t, 64>;

private:
    struct Token {
        enum class Kind { Literal, Hour24, Hour12, Minute, Second, Millis, AmPm } kind;
        int width = 1;     // 2 for a leading zero (3 for milliseconds)
        bool upper = true; // AM/PM in upper case
        QString text;      // a literal
    };

    void formatSlow(qint64 secs, QString &date, QString &time) const;
    // The local time of a stamp, as localtime_r gives it; false where that fails.
    bool localFields(qint64 secs, std::tm &local);
    bool parseTimeFormat(const QString &format);

    QLocale m_locale;
    std::optional<QTimeZone> m_zone;
    QString m_timeFormat;
    bool m_fast = false;
    std::vector<Token> m_tokens;
    QString m_amUpper;
    QString m_amLower;
    QString m_pmUpper;
    QString m_pmLower;
    QHash<int, QString> m_dates; // by year * 10000 + month * 100 + day
    // The last stamp and its texts; the day of m_lastDate when it was made the fast way.
    std::optional<qint64> m_lastSecs;
    std::optional<int> m_lastDayKey;
    QString m_lastDate;
    TimeText m_lastTime;
    // The hour of UTC met last, and once checked, its offset and the last local day in it.
    enum class HourState { Seen, Known, Unsteady };
    struct Hour {
        qint64 index = std::numeric_limits<qint64>::min();
        HourState state = HourState::Seen;
        long offset = 0;
        qint64 localDay = 0;
        std::tm fields{};
    } m_hour;
};

} // namespace songrove
