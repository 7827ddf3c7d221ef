#pragma once

#include "costs/CostFigures.h"

#include <QDate>

#include <map>

class TDM1;

// The costs of one vehicle over time: by calendar year, by month for the
// lines of cost and fuel per distance, and the rows that carry no date.
struct VehicleCosts {
    std::map<int, CostFigures> years; // dated rows by the year of their date
    std::map<QDate, CostFigures> months; // dated rows by the first day of their month
    CostFigures undated; // leasing instalments, unreadable months
    CostFigures total; // every row

    // The costs of the current vehicle of the fleet list, from the detail
    // tables that follow it. Throws CostsError when a sum leaves Money's range.
    static VehicleCosts ofCurrentVehicle(TDM1& dm);
};
