#include "core/scan/stamp_texts.h"

#include "core/text/date_texts.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <ctime>

namespace songrove {

namespace {

// How many times the character at i repeats from there.
qsizetype repeatCount(const QString &format, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n] == format[i])
        ++n;
    return n;
}

// A number with at least width digits (leading zeros).
void appendNumber(StampTexts::TimeText &out, int value, int width)
{
    char16_t digits[12];
    int begin = 12;
    do {
        digits[--begin] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = width - (12 - begin); pad > 0; --pad)
        out.append(u'0');
    out.append(digits + begin, 12 - begin);
}

void appendText(StampTexts::TimeText &out, const QString &text)
{
    out.append(reinterpret_cast<const char16_t *>(text.constData()), text.size());
}

} // namespace

StampTexts::StampTexts(QLocale locale, std::optional<QTimeZone> zone)
    : m_locale(std::move(locale)),
      m_zone(std::move(zone)),
      m_timeFormat(datetexts::longTimeFormat(m_locale))
{
    m_amUpper = m_locale.amText().toUpper();
    m_amLower = m_locale.amText().toLower();
    m_pmUpper = m_locale.pmText().toUpper();
    m_pmLower = m_locale.pmText().toLower();
    m_fast = !m_zone && m_locale.zeroDigit() == QLatin1String("0") && parseTimeFormat(m_timeFormat);
    // The system reads the local zone's rules from a file when they are first needed, and
    // keeps to UTC for good where it cannot open it. Read them now, before a scan holds
    // descriptors for its files.
    if (!m_zone)
        tzset();
}

// Takes a time format apart the way QTime::toString reads it. False for anything it does
// not know, so that the formatting is left to QLocale.
bool StampTexts::parseTimeFormat(const QString &format)
{
    using Kind = Token::Kind;
    auto literal = [this](const QString &text) {
        if (!m_tokens.empty() && m_tokens.back().kind == Kind::Literal)
            m_tokens.back().text += text;
        else
            m_tokens.push_back({Kind::Literal, 1, true, text});
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const qsizetype repeat = repeatCount(format, i);
        if (c == QLatin1Char('\'')) {
            if (repeat >= 2) { // '' is one quote
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                return false;
            // Inside quotes, '' stands for one quote too.
            QString text = format.mid(i + 1, close - i - 1);
            qsizetype end = close;
            while (end + 1 < format.size() && format[end + 1] == QLatin1Char('\'')) {
                const qsizetype next = format.indexOf(QLatin1Char('\''), end + 2);
                if (next < 0)
                    return false;
                text += QLatin1Char('\'') + format.mid(end + 2, next - end - 2);
                end = next;
            }
            literal(text);
            i = end + 1;
            continue;
        }
        const int two = int(std::min<qsizetype>(repeat, 2));
        switch (c.unicode()) {
        case 'h':
            m_tokens.push_back({Kind::Hour12, two, true, {}});
            i += two;
            break;
        case 'H':
            m_tokens.push_back({Kind::Hour24, two, true, {}});
            i += two;
            break;
        case 'm':
            m_tokens.push_back({Kind::Minute, two, true, {}});
            i += two;
            break;
        case 's':
            m_tokens.push_back({Kind::Second, two, true, {}});
            i += two;
            break;
        case 'z': {
            const int width = repeat >= 3 ? 3 : 1;
            m_tokens.push_back({Kind::Millis, width, true, {}});
            i += width;
            break;
        }
        case 'A':
        case 'a': {
            const bool upper = c == QLatin1Char('A');
            const bool withP = i + 1 < format.size()
                && format[i + 1] == QLatin1Char(upper ? 'P' : 'p');
            m_tokens.push_back({Kind::AmPm, 1, upper, {}});
            i += withP ? 2 : 1;
            break;
        }
        default:
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                return false; // a field of another meaning; other characters stand for themselves
            literal(QString(c));
            i += 1;
        }
    }
    // With AM/PM, "h" counts from 1 to 12; without it, like "H".
    bool hasAmPm = false;
    for (const Token &token : m_tokens)
        hasAmPm = hasAmPm || token.kind == Kind::AmPm;
    if (!hasAmPm) {
        for (Token &token : m_tokens) {
            if (token.kind == Kind::Hour12)
                token.kind = Kind::Hour24;
        }
    }
    return true;
}

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

bool localTime(qint64 secs, std::tm &out)
{
    const std::time_t t = std::time_t(secs);
    return localtime_r(&t, &out) != nullptr;
}

// Whether the clock fields of a local time are the stamp moved by its offset (not so in a
// zone that counts leap seconds).
bool plainOffset(qint64 secs, const std::tm &local)
{
    const qint64 shifted = secs + local.tm_gmtoff;
    return shifted - floorDiv(shifted, 86400) * 86400
        == local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

} // namespace

// The files of a collection are often written within the same hour. An hour of UTC whose
// first and last second have the same offset, and whose clock is that plain offset, has it
// throughout (no zone changes its offset twice within an hour), so its stamps are worked out
// from the offset without asking the system; it is checked when a second stamp of the same
// hour comes, so that stamps of many different hours cost no more than before.
bool StampTexts::localFields(qint64 secs, std::tm &local)
{
    const qint64 hour = floorDiv(secs, 3600);
    if (hour == m_hour.index && m_hour.state == HourState::Known) {
        const qint64 shifted = secs + m_hour.offset;
        const qint64 day = floorDiv(shifted, 86400);
        if (day == m_hour.localDay) {
            const int inDay = int(shifted - day * 86400);
            local = m_hour.fields;
            local.tm_hour = inDay / 3600;
            local.tm_min = inDay / 60 % 60;
            local.tm_sec = inDay % 60;
            return true;
        }
    }
    if (!localTime(secs, local))
        return false;
    if (hour != m_hour.index) {
        m_hour = {hour, HourState::Seen, 0, 0, {}};
        return true;
    }
    if (m_hour.state == HourState::Seen) {
        std::tm first{};
        std::tm last{};
        const bool steady = localTime(hour * 3600, first) && localTime(hour * 3600 + 3599, last)
            && first.tm_gmtoff == local.tm_gmtoff && last.tm_gmtoff == local.tm_gmtoff
            && plainOffset(secs, local) && plainOffset(hour * 3600, first)
            && plainOffset(hour * 3600 + 3599, last);
        m_hour.state = steady ? HourState::Known : HourState::Unsteady;
        m_hour.offset = local.tm_gmtoff;
    }
    if (m_hour.state == HourState::Known) {
        // The date fields of the local day met last.
        m_hour.localDay = floorDiv(secs + m_hour.offset, 86400);
        m_hour.fields = local;
    }
    return true;
}

void StampTexts::formatSlow(qint64 secs, QString &date, QString &time) const
{
    const QDateTime stamp = m_zone ? QDateTime::fromSecsSinceEpoch(secs, *m_zone)
                                   : QDateTime::fromSecsSinceEpoch(secs);
    date = m_locale.toString(stamp.date(), QLocale::ShortFormat);
    time = m_locale.toString(stamp, m_timeFormat);
}

void StampTexts::format(qint64 secs, QString &date, QString &time)
{
    const Texts stamp = texts(secs);
    date = stamp.date;
    time = stamp.time.toString();
}

StampTexts::Texts StampTexts::texts(qint64 secs)
{
    if (m_lastSecs == secs)
        return {m_lastDate, QStringView(m_lastTime.constData(), m_lastTime.size())};
    m_lastSecs = secs;
    m_lastTime.clear();
    std::tm local{};
    if (!m_fast || !localFields(secs, local)) {
        QString time;
        formatSlow(secs, m_lastDate, time);
        m_lastDayKey.reset();
        appendText(m_lastTime, time);
        return {m_lastDate, QStringView(m_lastTime.constData(), m_lastTime.size())};
    }

    const int dayKey = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    if (dayKey != m_lastDayKey) {
        auto day = m_dates.find(dayKey);
        if (day == m_dates.end()) {
            const QDate d(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            day = m_dates.insert(dayKey, m_locale.toString(d, QLocale::ShortFormat));
        }
        m_lastDayKey = dayKey;
        m_lastDate = day.value();
    }

    using Kind = Token::Kind;
    TimeText &out = m_lastTime;
    for (const Token &token : m_tokens) {
        switch (token.kind) {
        case Kind::Literal:
            appendText(out, token.text);
            break;
        case Kind::Hour24:
            appendNumber(out, local.tm_hour, token.width);
            break;
        case Kind::Hour12: {
            const int h = local.tm_hour % 12;
            appendNumber(out, h == 0 ? 12 : h, token.width);
            break;
        }
        case Kind::Minute:
            appendNumber(out, local.tm_min, token.width);
            break;
        case Kind::Second:
            appendNumber(out, local.tm_sec, token.width);
            break;
        case Kind::Millis:
            appendNumber(out, 0, token.width);
            break;
        case Kind::AmPm:
            appendText(out,
                       local.tm_hour < 12 ? (token.upper ? m_amUpper : m_amLower)
                                          : (token.upper ? m_pmUpper : m_pmLower));
            break;
        }
    }
    return {m_lastDate, QStringView(m_lastTime.constData(), m_lastTime.size())};
}

} // namespace songrove
