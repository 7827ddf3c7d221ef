#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Date and time helpers shared by storage, display and the warning lists.
namespace DateTimes {

// The value an empty date reads as: 30.12.1899 00:00.
QDateTime zeroDate();

// Stored form in the database file: "yyyy-MM-dd HH:mm:ss.zzz", local time.
QString toStorage(const QDateTime& value);
QDateTime fromStorage(const QString& text);

// The locale's long time format without a time zone name: stored times are local.
QString longTimeFormat(const QLocale& locale);

// The system's short date format followed by its long time format; empty for an empty value.
QString toDisplayText(const QDateTime& value);

// Lets the C library read the local time zone once instead of checking the
// zone file again for every local date-time built (a large share of loading a
// table). Call at the start of main(), before any thread starts.
void cacheLocalTimeZone();

// Local now, to the millisecond.
QDateTime now();

} // namespace DateTimes
