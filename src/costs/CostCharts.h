#pragma once

#include "costs/FleetCosts.h"
#include "costs/VehicleCosts.h"

#include <QLocale>

class QChart;

// The cost charts, drawn from the figures of the computation. Bars hold an
// amount each (a kind in a year, a vehicle or a sector); lines hold the cost
// and the fuel per 100 distance units of each month that has a distance.
// Amounts become floating point only here, to be drawn.
namespace CostCharts {

// Costs by kind per year, stacked; the undated costs as a last bar "Undated".
QChart* yearly(const VehicleCosts& costs);
// Cost per 100 km and fuel per 100 km over the months, on two axes.
QChart* monthly(const VehicleCosts& costs, const QLocale& locale = QLocale());
// The most expensive vehicles by total, most expensive at the top, by kind.
QChart* topVehicles(const std::vector<FleetCostRow>& rows, int count = 10);
// Every sector's total, by kind.
QChart* sectors(const std::vector<SectorCostRow>& rows);

// How a vehicle is named in a chart: its plates, or its brand and series when it has none.
QString vehicleLabel(const FleetCostRow& row);
double chartValue(Money amount);
// Where a month stands on the monthly chart's axis: months counted from year 0, one apart.
int monthNumber(const QDate& month);

} // namespace CostCharts
