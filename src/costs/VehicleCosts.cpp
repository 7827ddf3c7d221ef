/*
 * Reads each cost row of the fleet list's current vehicle and adds it to the vehicle's total. Each
 * row also goes either to the undated figures or to its year and its month. Every total is then
 * checked, and an overflow anywhere becomes a CostsError naming the vehicle's plates.
 */
#include "costs/VehicleCosts.h"

#include "costs/CostRows.h"
#include "costs/CostsError.h"
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"

namespace {

void addRow(CostFigures& figures, const CostRow& row)
{
    figures.add(row.kind, row.amount);
    figures.distance += row.distance;
    figures.fuel += row.fuel;
}

} // namespace

VehicleCosts VehicleCosts::ofCurrentVehicle(TDM1& dm)
{
    VehicleCosts costs;
    // With no vehicle in the list, the figures stay empty.
    if (dm.TVozilo_Osnovno.isEmpty())
        return costs;
    try {
        CostRowReader(dm).readCurrentVehicle([&](const CostRow& row) {
            addRow(costs.total, row);
            if (row.date.isNull()) {
                addRow(costs.undated, row);
                return;
            }
            addRow(costs.years[row.date.year()], row);
            // A row dated 2023-05-17 goes to year 2023 and to month 2023-05-01.
            addRow(costs.months[QDate(row.date.year(), row.date.month(), 1)], row);
        });
        // Every total is checked here, so that the views can add them up freely.
        costs.total.total();
        costs.undated.total();
        for (const auto& [year, figures] : costs.years)
            figures.total();
        for (const auto& [month, figures] : costs.months)
            figures.total();
    } catch (const std::overflow_error&) {
        throw CostsError(QStringLiteral("The costs of the vehicle %1 exceed the largest amount that can be added up.")
                             .arg(dm.TVozilo_Osnovno.text(Fields::Vozilo_Osnovno::Registracija)));
    }
    return costs;
}
