#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <limits>

class QDateTime;

// A naive local date and time to the millisecond, as the database stores it:
// no time zone, no daylight saving. Held as a count of milliseconds since
// 1970-01-01 00:00 on the proleptic Gregorian calendar, so a value that does
// not exist on this machine's clock (the hour skipped when the clocks go
// forward) is as good as any other, and every stored value reads and writes
// back unchanged whatever the machine's zone. QDate and QTime are made from it
// only to show or edit it.
class DateTime {
public:
    static constexpr qint64 MSecsPerDay = 86400000;

    constexpr DateTime() = default; // empty
    static constexpr DateTime fromMSecs(qint64 msecs)
    {
        DateTime d;
        d.m_msecs = msecs;
        return d;
    }
    // Days and times that run over are carried, as the engine's own date
    // functions do: 2024-02-30 is 2024-03-01.
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
    // An invalid date gives an empty value; an invalid time counts as midnight.
    static DateTime fromDate(const QDate& date, const QTime& time = QTime(0, 0));
    // The wall-clock date and time of the value, whatever zone the QDateTime carries.
    static DateTime fromQDateTime(const QDateTime& value);
    // A stored form: "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" with
    // any fraction of a second, 'T' in place of the space, and an optional zone
    // ("Z", "+02:00") that is taken off, as the engine reads dates. Empty when
    // the text is none of these.
    static DateTime fromStorage(QStringView text);
    static DateTime fromStorage(const char* utf8, qsizetype length);
    // A value as a QVariant may carry it: DateTime, QDateTime, QDate or stored
    // text. Empty for anything else.
    static DateTime fromVariant(const QVariant& value);
    // A Julian day number, the engine's numeric form of a date.
    static DateTime fromJulianDay(double julianDay);
    // The value an empty date reads as: 30.12.1899 00:00.
    static DateTime zero() { return fromParts(1899, 12, 30); }
    // The local date and time now, to the millisecond.
    static DateTime now();

    constexpr bool isNull() const { return m_msecs == NullValue; }
    constexpr qint64 toMSecs() const { return m_msecs; }
    QDate date() const;
    QTime time() const;
    DateTime addDays(qint64 days) const { return isNull() ? *this : fromMSecs(m_msecs + days * MSecsPerDay); }

    QVariant toVariant() const { return isNull() ? QVariant() : QVariant::fromValue(*this); }

    // "yyyy-MM-dd HH:mm:ss.zzz"; empty for an empty value.
    QString toStorage() const;
    // The same into a buffer of at least 23 characters; returns the length written (0 when empty).
    int toStorage(char* buffer) const;

    // An empty value sorts before every date.
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    static constexpr qint64 NullValue = std::numeric_limits<qint64>::min();
    qint64 m_msecs = NullValue;
};

Q_DECLARE_METATYPE(DateTime)
