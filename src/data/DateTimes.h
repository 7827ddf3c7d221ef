#pragma once

#include "data/DateTime.h"

#include <QLocale>
#include <QString>

// Date and time helpers shared by display and the warning lists.
namespace DateTimes {

// The value an empty date reads as: 30.12.1899 00:00.
inline DateTime zeroDate() { return DateTime::zero(); }

// The locale's long time format without a time zone name: stored times are local.
QString longTimeFormat(const QLocale& locale);

// The system's short date format followed by its long time format; empty for an empty value.
QString toDisplayText(const DateTime& value);

// Lets the C library read the local time zone once instead of checking the
// zone file again for every local time it converts. Call at the start of
// main(), before any thread starts.
void cacheLocalTimeZone();

// Local now, to the millisecond.
inline DateTime now() { return DateTime::now(); }

} // namespace DateTimes
