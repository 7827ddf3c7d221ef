#pragma once

#include "data/Money.h"

#include <QString>

class Dataset;
class TDM1;

// The searches and totals of the detail vehicle info window.
namespace DetailActions {

// Walks the vehicles the fleet list shows, in its order, and each vehicle's
// rows of `detail`, until `field` equals `text` as a whole, ignoring case by
// the user's locale (no trimming, no partial match; an empty field matches an
// empty text). The vehicle and the row found stay current and true is
// returned. Otherwise the error "No result!" with `title` is shown and the
// last vehicle stays current. Screens are repainted once, at the end.
bool searchNumber(TDM1& dm, Dataset& detail, const QString& field, const QString& text, const QString& title);

// The exact sum of `field` over the current vehicle's rows of `detail`,
// shown as "#,###0.00" in the user's locale in an information box titled
// `title`. The table's cursor is left on the vehicle's last row.
Money totalExpense(TDM1& dm, Dataset& detail, const QString& field, const QString& title);

} // namespace DetailActions
