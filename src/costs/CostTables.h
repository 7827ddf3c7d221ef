#pragma once

#include "costs/FleetCosts.h"
#include "costs/VehicleCosts.h"

#include <QLocale>

class QStandardItemModel;
class QObject;

// The cost tables of the windows. Every cell shows its figure as the user's
// locale writes it (amounts with two decimals) and holds a sort key under
// SortRole, so that sorting by a column sorts by the figure, not its text.
namespace CostTables {

inline constexpr int SortRole = Qt::UserRole;
// The vehicle's key, on every cell of a fleet row.
inline constexpr int VehicleIdRole = Qt::UserRole + 1;

// Years, then "Undated", then "Total", with the columns of the vehicle CSV.
QStandardItemModel* yearly(const VehicleCosts& costs, QObject* parent, const QLocale& locale = QLocale());
// One row per vehicle, with the columns of the fleet CSV.
QStandardItemModel* fleet(const std::vector<FleetCostRow>& rows, QObject* parent, const QLocale& locale = QLocale());
// One row per sector.
QStandardItemModel* sectors(const std::vector<SectorCostRow>& rows, QObject* parent, const QLocale& locale = QLocale());

} // namespace CostTables
