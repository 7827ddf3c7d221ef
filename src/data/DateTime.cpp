/*
 * Converts between DateTime's millisecond count and civil dates, QDate/QTime/QDateTime, Julian day
 * numbers, QVariants and the text storage form. daysFromCivil maps a year, month and day to days
 * since 1970-01-01, and toStorage holds the inverse. floorDiv keeps values before 1970 on the
 * right day. The Reader template parses the stored form from 8-bit or 16-bit characters; any
 * mismatch gives an empty value, and a zone offset is subtracted.
 */
#include "data/DateTime.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr qint64 JulianDayOfEpoch = 2440588; // QDate's Julian day of 1970-01-01
constexpr qint64 MSecsPerDay = DateTime::MSecsPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date; linear in the day, so a
// day beyond the month's end runs on into the next month.
constexpr qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Counts years from March, so January and February belong to the previous year and a leap day
    // falls at the year's end. Traced for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080.
    // Then 4*146097+135080 = 719468, and subtracting 719468 gives 0.
    y -= m <= 2;
    // Floors the 400-year era for negative years, where plain division would round toward zero.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// C++ division truncates toward zero, so this corrects it to floor: floorDiv(-1, 86400000) is -1,
// putting one millisecond before 1970 on 1969-12-31.
constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Reads a stored date-time from characters of either width.
template <typename Char>
class Reader {
public:
    Reader(const Char* p, qsizetype n)
        : m_p(p)
        , m_end(p + n)
    {
    }

    DateTime read()
    {
        skipSpaces();
        int year, month, day;
        if (!number(4, year) || !expect('-') || !number(2, month) || !expect('-') || !number(2, day))
            return {};
        // Any month accepts days up to 31; daysFromCivil carries the excess, so "2023-02-31" reads
        // as 2023-03-03.
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return {};
        int hour = 0, minute = 0, second = 0;
        qint64 msec = 0;
        qint64 zoneMSecs = 0;
        // A 'T' or space starts a time only when a digit follows. Otherwise the reader steps back,
        // and the space is taken as padding before a zone or the end.
        if (m_p < m_end && (*m_p == Char('T') || *m_p == Char(' '))) {
            const Char* afterDate = m_p;
            ++m_p;
            if (m_p < m_end && isDigit(*m_p)) {
                if (!readTime(hour, minute, second, msec))
                    return {};
            } else {
                m_p = afterDate;
            }
        }
        skipSpaces();
        if (m_p < m_end && !readZone(zoneMSecs))
            return {};
        skipSpaces();
        // Any text left after the optional zone rejects the whole value.
        if (m_p != m_end)
            return {};
        const qint64 days = daysFromCivil(year, month, day);
        // The zone is taken off: "2024-01-01 10:00+02:00" gives 08:00. Hour 24, which readTime
        // allows, runs into the next day.
        return DateTime::fromMSecs(days * MSecsPerDay + hour * 3600000LL + minute * 60000LL + second * 1000LL + msec
                                   - zoneMSecs);
    }

private:
    static bool isDigit(Char c) { return c >= Char('0') && c <= Char('9'); }

    bool number(int count, int& out)
    {
        if (m_end - m_p < count)
            return false;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit(m_p[i]))
                return false;
            n = n * 10 + int(m_p[i] - Char('0'));
        }
        m_p += count;
        out = n;
        return true;
    }

    bool expect(char c)
    {
        if (m_p < m_end && *m_p == Char(c)) {
            ++m_p;
            return true;
        }
        return false;
    }

    void skipSpaces()
    {
        while (m_p < m_end && *m_p == Char(' '))
            ++m_p;
    }

    bool readTime(int& hour, int& minute, int& second, qint64& msec)
    {
        if (!number(2, hour) || !expect(':') || !number(2, minute) || hour > 24 || minute > 59)
            return false;
        if (!expect(':'))
            return true;
        if (!number(2, second) || second > 59)
            return false;
        if (!expect('.'))
            return true;
        // Any number of digits; the value is rounded to the millisecond.
        qint64 tenThousandths = 0;
        int digits = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            if (digits < 4) {
                tenThousandths = tenThousandths * 10 + int(*m_p - Char('0'));
                ++digits;
            }
            ++m_p;
        }
        if (digits == 0)
            return false;
        while (digits < 4) {
            tenThousandths *= 10;
            ++digits;
        }
        msec = (tenThousandths + 5) / 10;
        return true;
    }

    bool readZone(qint64& offset)
    {
        if (expect('Z') || expect('z')) {
            offset = 0;
            return true;
        }
        int sign = 0;
        if (expect('+'))
            sign = 1;
        else if (expect('-'))
            sign = -1;
        else
            return false;
        int h, m;
        // The offset is limited to 14 hours and 59 minutes.
        if (!number(2, h) || !expect(':') || !number(2, m) || h > 14 || m > 59)
            return false;
        offset = sign * (h * 3600000LL + m * 60000LL);
        return true;
    }

    const Char* m_p;
    const Char* m_end;
};

} // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // Carries a month outside 1..12 through a linear month index. With floorDiv, month 0 of 2024
    // becomes December 2023 and month 13 becomes January 2025.
    const qint64 monthIndex = qint64(year) * 12 + (month - 1);
    const qint64 y = floorDiv(monthIndex, 12);
    const int m = int(monthIndex - y * 12) + 1;
    // The day is counted from the first of the month, so day 0 is the previous month's last day
    // and 2024-02-30 is 2024-03-01.
    const qint64 days = daysFromCivil(y, m, 1) + (day - 1);
    return fromMSecs(days * MSecsPerDay + hour * 3600000LL + minute * 60000LL + second * 1000LL + msec);
}

DateTime DateTime::fromDate(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    const qint64 ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return fromMSecs((date.toJulianDay() - JulianDayOfEpoch) * MSecsPerDay + ms);
}

DateTime DateTime::fromQDateTime(const QDateTime& value)
{
    // date() and time() are the wall-clock values even for a local time that
    // the machine's clock skips; only isValid() would say otherwise.
    return fromDate(value.date(), value.time());
}

DateTime DateTime::fromStorage(QStringView text)
{
    return Reader<char16_t>(reinterpret_cast<const char16_t*>(text.utf16()), text.size()).read();
}

DateTime DateTime::fromStorage(const char* utf8, qsizetype length) { return Reader<char>(utf8, length).read(); }

DateTime DateTime::fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return fromDate(value.toDate());
    case QMetaType::QDateTime:
        return fromQDateTime(value.toDateTime());
    case QMetaType::QString:
        return fromStorage(QStringView(value.toString()));
    default:
        // A DateTime held in the variant is copied out as it is.
        if (value.metaType() == QMetaType::fromType<DateTime>())
            return *static_cast<const DateTime*>(value.constData());
        return {};
    }
}

DateTime DateTime::fromJulianDay(double julianDay)
{
    // Non-finite input, or more than 1e11 days either way, gives an empty value; this keeps the
    // millisecond product within qint64.
    if (!std::isfinite(julianDay) || std::fabs(julianDay) > 1e11)
        return {};
    // 2440587.5 is the Julian day of 1970-01-01 00:00.
    return fromMSecs(qint64(std::llround(julianDay * 86400000.0)) - 210866760000000LL);
}

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

QDate DateTime::date() const
{
    if (isNull())
        return {};
    return QDate::fromJulianDay(floorDiv(m_msecs, MSecsPerDay) + JulianDayOfEpoch);
}

QTime DateTime::time() const
{
    if (isNull())
        return {};
    // floorDiv keeps the time of day between 0 and 86399999 ms, even before 1970.
    return QTime::fromMSecsSinceStartOfDay(int(m_msecs - floorDiv(m_msecs, MSecsPerDay) * MSecsPerDay));
}

int DateTime::toStorage(char* out) const
{
    if (isNull())
        return 0;
    const qint64 days = floorDiv(m_msecs, MSecsPerDay);
    qint64 ms = m_msecs - days * MSecsPerDay;
    // Civil date from days since 1970-01-01.
    const qint64 z = days + 719468;
    // Runs daysFromCivil backwards: era, then year of era, then day of a March-based year. Month
    // indexes 10 and 11 map back to January and February, and those add one to the year. Zero days
    // gives 1970-01-01.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const qint64 y = yoe + era * 400 + (m <= 2);
    const int hour = int(ms / 3600000);
    ms %= 3600000;
    const int minute = int(ms / 60000);
    ms %= 60000;
    const int second = int(ms / 1000);
    const int milli = int(ms % 1000);
    auto put = [&out](qint64 value, int width, int at) {
        for (int i = width - 1; i >= 0; --i) {
            out[at + i] = char('0' + value % 10);
            value /= 10;
        }
    };
    // Years before 0 are written as 0000; each part is zero-padded to its width.
    put(y < 0 ? 0 : y, 4, 0);
    out[4] = '-';
    put(m, 2, 5);
    out[7] = '-';
    put(d, 2, 8);
    out[10] = ' ';
    put(hour, 2, 11);
    out[13] = ':';
    put(minute, 2, 14);
    out[16] = ':';
    put(second, 2, 17);
    out[19] = '.';
    put(milli, 3, 20);
    // The form "yyyy-MM-dd HH:mm:ss.zzz" always takes 23 characters.
    return 23;
}

QString DateTime::toStorage() const
{
    char buffer[24];
    const int n = toStorage(buffer);
    return QString::fromLatin1(buffer, n);
}
