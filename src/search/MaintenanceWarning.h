#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class TDM1;

// The threshold as typed: optional surrounding spaces, an optional sign and
// decimal digits, within the 32-bit range. Anything else gives no value.
std::optional<qint32> parseThreshold(const QString& text);

// The distance left to the next whole multiple of the service interval:
// interval - (mileage rem interval), the remainder truncated toward zero.
// Worked out in 64 bits, so every pair of 32-bit readings gives the exact
// result (no overflow for the lowest mileage with an interval of -1). An
// interval of 0 throws std::runtime_error("Division by zero").
qint64 remainingDistance(qint32 mileage, qint32 interval);

// The annual maintenance list: every vehicle the fleet list shows whose
// remaining distance is at most the threshold. The mileage is `Zavrsno_Stanje`
// of the vehicle's mileage record with the highest start reading (0 without
// one), the interval `Servisni_Interval` (0 when empty).
//
// Returns true when the document was written and handed to the desktop (the
// window then closes). A threshold that is not a whole number gives "Please
// enter a number!" and touches nothing; a document that cannot be written
// gives "Cannot write to disk!". A vehicle without a service interval stops
// the run by throwing "Division by zero": that vehicle stays current, the
// partly written document is removed and nothing is opened.
bool runMaintenanceWarning(TDM1& dm, const QString& thresholdText);
