#pragma once

#include "costs/FleetCosts.h"
#include "costs/VehicleCosts.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// Cost tables as CSV: UTF-8 with a header row. Fields are separated by ";"
// where the locale writes decimals with a comma and by "," otherwise; a field
// holding the separator, a quote or a line break is quoted, its quotes doubled;
// a text that a spreadsheet would run as a formula gets a leading "'".
namespace CostsCsv {

enum class Numbers {
    Plain, // a "." before the decimals, no grouping, every decimal kept: for other programs
    Locale, // the locale's separators and grouping, two decimals: for spreadsheets
};

QChar separator(const QLocale& locale);

// The fleet costs columns, in their order.
QStringList fleetHeader();
QByteArray fleet(const std::vector<FleetCostRow>& rows, const QLocale& locale, Numbers numbers,
                 const QString& lineEnd = QStringLiteral("\r\n"));

// A vehicle's costs by year: one row per year, the undated costs and the totals.
QStringList vehicleHeader();
QByteArray vehicle(const VehicleCosts& costs, const QLocale& locale, const QString& lineEnd = QStringLiteral("\r\n"));

// One field as written: quoted where needed, a text guarded against formulas.
QString textField(const QString& text, QChar separator);
QString numberField(const QString& number, QChar separator);

// An amount with a "." point, no grouping and at least two decimals; every
// decimal Money holds is kept ("12.50", "-0.0001").
QString plainAmount(Money amount);

} // namespace CostsCsv
