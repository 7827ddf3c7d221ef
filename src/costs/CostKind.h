#pragma once

#include <QString>

#include <array>

// The kinds of cost a vehicle's records hold, one per detail table that
// carries an amount. The order is the order of the columns and of the stacks.
enum class CostKind {
    Maintenance, // Odrzavanje.Iznos
    Repairs, // Popravci.Iznos
    MotInsurance, // OsigPreg.Ukupno
    Other, // OstaliTroskovi.Cijena
    Fuel, // Kilometri.Trosak
    Leasing, // Leasing.Cijena
};

inline constexpr int CostKindCount = 6;

inline constexpr std::array<CostKind, CostKindCount> AllCostKinds = {
    CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance,
    CostKind::Other,       CostKind::Fuel,    CostKind::Leasing,
};

// The caption of a kind in columns, legends and the exported files.
QString costKindName(CostKind kind);
