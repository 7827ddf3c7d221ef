#pragma once

#include "costs/CostFigures.h"
#include "costs/CostPeriod.h"

#include <QString>

#include <optional>
#include <vector>

class TDM1;

// One vehicle's line in the fleet costs: its costs dated inside the period,
// and beside them every cost it has that carries no date.
struct FleetCostRow {
    int id = 0;
    QString plates;
    QString brand;
    QString series;
    QString model;
    QString sector;
    CostFigures period; // rows dated inside the period
    Money total; // the kinds of `period` added up
    std::optional<Money> per100; // total per 100 distance units; none for no distance
    Money leasingUndated; // every leasing instalment, whatever the period
    Money fuelUndated; // fuel of mileage rows whose month cannot be read
};

// The same figures added up over the vehicles of one sector.
struct SectorCostRow {
    QString sector; // as the vehicles hold it; empty for vehicles without one
    int vehicles = 0;
    CostFigures period;
    Money total;
    std::optional<Money> per100;
    Money leasingUndated;
    Money fuelUndated;
};

namespace FleetCosts {

// One row per vehicle the fleet list shows (its filters apply), in the list's
// order, vehicles without any cost included. The current vehicle is the same
// afterwards and the list repaints once. Throws CostsError when a sum leaves
// Money's range.
std::vector<FleetCostRow> compute(TDM1& dm, const CostPeriod& period);

// The rows grouped by sector, in the order of the sectors' names.
std::vector<SectorCostRow> bySector(const std::vector<FleetCostRow>& rows);

} // namespace FleetCosts
