/*
 * Names the cost kinds and sums a vehicle's figures: per-kind amounts, distance and fuel add field
 * by field. costPer100 and fuelPer100 turn these into per-100 figures and give no value when the
 * distance is 0.
 */
#include "costs/CostFigures.h"

#include <limits>
#include <stdexcept>

QString costKindName(CostKind kind)
{
    switch (kind) {
    case CostKind::Maintenance:
        return QStringLiteral("Maintenance");
    case CostKind::Repairs:
        return QStringLiteral("Repairs");
    case CostKind::MotInsurance:
        return QStringLiteral("MOT test and insurance");
    case CostKind::Other:
        return QStringLiteral("Other expenses");
    case CostKind::Fuel:
        return QStringLiteral("Fuel");
    case CostKind::Leasing:
        return QStringLiteral("Leasing");
    }
    // A value outside the listed kinds gets an empty name.
    return {};
}

Money CostFigures::total() const
{
    Money sum;
    // Every kind is summed, Leasing included.
    for (Money m : byKind)
        sum += m;
    return sum;
}

void CostFigures::add(const CostFigures& other)
{
    for (size_t i = 0; i < byKind.size(); ++i)
        byKind[i] += other.byKind[i];
    distance += other.distance;
    fuel += other.fuel;
}

bool CostFigures::isEmpty() const
{
    for (Money m : byKind)
        if (m.units() != 0)
            return false;
    // Figures count as empty only when every amount, the distance and the fuel are all zero.
    return distance == 0 && fuel == 0;
}

std::optional<Money> costPer100(Money total, qint64 distance)
{
    if (distance == 0)
        return std::nullopt;
    // Amount units are ten-thousandths and cents are hundredths, so the cents
    // per 100 distance units are total units / distance. 128-bit arithmetic
    // keeps the lowest amount and the rounding step inside the range.
    const __int128 units = total.units();
    const __int128 d = distance;
    const bool negative = (units < 0) != (d < 0);
    const __int128 magnitude = units < 0 ? -units : units;
    const __int128 divisor = d < 0 ? -d : d;
    // This rounds half away from zero on the magnitudes: 1,234,500 units over 1000 gives
    // (2,469,000 + 1000) / 2000 = 1235 cents, which is 123,500 units.
    __int128 cents = (2 * magnitude + divisor) / (2 * divisor);
    if (negative)
        cents = -cents;
    const __int128 result = cents * 100;
    if (result > std::numeric_limits<qint64>::max() || result < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Money overflow");
    return Money::fromUnits(qint64(result));
}

std::optional<double> fuelPer100(double fuel, qint64 distance)
{
    if (distance == 0)
        return std::nullopt;
    // Example: 45 litres over 600 distance units gives 7.5.
    return fuel / double(distance) * 100.0;
}
