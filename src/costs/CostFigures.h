#pragma once

#include "costs/CostKind.h"
#include "data/Money.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The sums of one group of cost rows (a year, a month, a vehicle in a period):
// the amount of each kind, the distance driven and the fuel bought. Amounts
// add exactly; a sum beyond Money's range throws std::overflow_error rather
// than wrapping.
struct CostFigures {
    std::array<Money, CostKindCount> byKind{};
    qint64 distance = 0; // sum of the mileage rows' distances
    double fuel = 0; // litres or gallons bought; not money

    Money amount(CostKind kind) const { return byKind[size_t(kind)]; }
    void add(CostKind kind, Money amount) { byKind[size_t(kind)] += amount; }
    // Every kind; throws std::overflow_error when the sum leaves Money's range.
    Money total() const;
    // Adds another group's figures into this one.
    void add(const CostFigures& other);
    bool isEmpty() const;
};

// Cost per 100 distance units: total / distance x 100, rounded to whole cents
// (a half away from zero). No value for a distance of 0.
std::optional<Money> costPer100(Money total, qint64 distance);

// Fuel per 100 distance units; no value for a distance of 0.
std::optional<double> fuelPer100(double fuel, qint64 distance);
