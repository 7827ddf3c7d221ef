#pragma once

#include "costs/CostKind.h"
#include "data/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Dataset;
class TDM1;

// One row of a vehicle's records that carries a cost, read the same way by
// every view of the costs.
struct CostRow {
    CostKind kind;
    QDate date; // null: the row carries no date (leasing, an unreadable month)
    Money amount;
    qint64 distance = 0; // mileage rows: the distance driven
    double fuel = 0; // mileage rows: the fuel bought
};

// Reads the cost rows of the current vehicle from the detail tables that
// follow it: maintenance, repairs, MOT test and insurance and other expenses
// by their own date fields, mileage by its "MM/YY" text, leasing undated.
// The fuel cost is a floating-point field and is rounded to Money units here,
// once; a value that no amount can hold throws std::overflow_error.
class CostRowReader {
public:
    explicit CostRowReader(TDM1& dm);
    ~CostRowReader();

    void readCurrentVehicle(const std::function<void(const CostRow&)>& visit) const;

    // The month a mileage row's "MM/YY" text names, as its first day: one or two
    // digits of month, a "/" (or "." or "-"), and two or four digits of year;
    // two-digit years 00 to 68 are 2000 to 2068, 69 to 99 are 1969 to 1999.
    // Anything else reads as no month.
    static std::optional<QDate> mileageMonth(const QString& text);

    // A fuel cost in Money units, rounded to the nearest ten-thousandth, a half away from zero.
    static Money fuelAmount(double cost);

private:
    struct Fields;
    std::unique_ptr<const Fields> m_fields;
};
