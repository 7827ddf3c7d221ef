/*
 * Turns a vehicle's detail tables into a flat stream of CostRow values for the cost views.
 * CostRowReader looks up every table's field indices once, when it is built, and keeps them in a
 * private Fields block. Each readCurrentVehicle call then walks the rows the tables hold for the
 * current vehicle and hands each one to the visitor. Dated tables go through DatedTable. Mileage
 * rows get their month parsed from text and their fuel cost rounded by fuelAmount. Leasing rows
 * carry no date.
 */
#include "costs/CostRows.h"

#include "data/Dataset.h"
#include "data/DateTimes.h"
#include "data/Fields.h"
#include "data/TDM1.h"

#include <cmath>
#include <stdexcept>

namespace {

// The day a dated row belongs to. An empty date reads as the program's zero
// date (30.12.1899), as everywhere else, so such a row is still counted.
QDate dayOf(const QVariant& value)
{
    static const QDate zero = DateTimes::zeroDate().date();
    const DateTime day = DateTime::fromVariant(value);
    return day.isNull() ? zero : day.date();
}

// Amount columns are read as a count of Money units, so no rounding happens here, unlike in
// fuelAmount.
Money amountOf(const QVariant& value) { return Money::fromUnits(value.toLongLong()); }

// The fields of one table that a cost row is read from, found once.
struct DatedTable {
    // Held by reference, so the table must outlive the reader that holds this entry.
    const Dataset& table;
    CostKind kind;
    int date;
    int amount;
    DatedTable(const Dataset& t, CostKind k, const FieldKey& dateField, const FieldKey& amountField)
        : table(t)
        , kind(k)
        , date(t.fieldIndex(dateField))
        , amount(t.fieldIndex(amountField))
    {
    }
    // Calls visit once per row, in row order; an empty date becomes the zero date, so these rows
    // always carry a date.
    void read(const std::function<void(const CostRow&)>& visit) const
    {
        const int count = table.visibleRowCount();
        for (int i = 0; i < count; ++i)
            visit(CostRow{kind, dayOf(table.visibleValue(i, date)), amountOf(table.visibleValue(i, amount))});
    }
};

} // namespace

// The constructor fills this aggregate by position, so the member order here must match the order
// of its initializer list.
struct CostRowReader::Fields {
    DatedTable maintenance;
    DatedTable repairs;
    DatedTable motInsurance;
    DatedTable other;
    const Dataset& mileage;
    int month, distance, fuel, cost;
    const Dataset& leasing;
    int leasingAmount;
};

CostRowReader::CostRowReader(TDM1& dm)
    : m_fields(new Fields{
        {dm.TOdrz, CostKind::Maintenance, ::Fields::Odrzavanje::Datum_Servisa, ::Fields::Odrzavanje::Iznos},
        {dm.TPopravci, CostKind::Repairs, ::Fields::Popravci::Datum_Servisa, ::Fields::Popravci::Iznos},
        {dm.TOsigPreg, CostKind::MotInsurance, ::Fields::OsigPreg::Datum, ::Fields::OsigPreg::Ukupno},
        {dm.TOstali, CostKind::Other, ::Fields::OstaliTroskovi::Datum, ::Fields::OstaliTroskovi::Cijena},
        dm.TKilometri,
        dm.TKilometri.fieldIndex(::Fields::Kilometri::MjsGod),
        dm.TKilometri.fieldIndex(::Fields::Kilometri::Ukupno),
        dm.TKilometri.fieldIndex(::Fields::Kilometri::Lit),
        dm.TKilometri.fieldIndex(::Fields::Kilometri::Trosak),
        dm.TLeasing,
        dm.TLeasing.fieldIndex(::Fields::Leasing::Cijena),
    })
{
}

CostRowReader::~CostRowReader() = default;

void CostRowReader::readCurrentVehicle(const std::function<void(const CostRow&)>& visit) const
{
    const Fields& f = *m_fields;
    // The visitor sees rows in a fixed order: the four dated tables, then mileage, then leasing.
    for (const DatedTable* table : {&f.maintenance, &f.repairs, &f.motInsurance, &f.other})
        table->read(visit);

    const int mileageRows = f.mileage.visibleRowCount();
    for (int i = 0; i < mileageRows; ++i) {
        // A month text that cannot be read leaves the date null, so callers can count the row as
        // undated instead of losing it; fuelAmount may throw std::overflow_error, which stops the
        // walk part-way.
        CostRow cost{CostKind::Fuel, mileageMonth(f.mileage.visibleValue(i, f.month).toString()).value_or(QDate()),
                     fuelAmount(f.mileage.visibleValue(i, f.cost).toDouble())};
        cost.distance = f.mileage.visibleValue(i, f.distance).toInt();
        cost.fuel = f.mileage.visibleValue(i, f.fuel).toDouble();
        visit(cost);
    }

    const int leasingRows = f.leasing.visibleRowCount();
    for (int i = 0; i < leasingRows; ++i)
        visit(CostRow{CostKind::Leasing, QDate(), amountOf(f.leasing.visibleValue(i, f.leasingAmount))});
}

std::optional<QDate> CostRowReader::mileageMonth(const QString& input)
{
    const QString text = input.trimmed();
    int at = 0;
    // Reads at least least and at most most ASCII digits starting at at, moving at past them; the
    // code-point check refuses digits from other scripts that isDigit accepts.
    auto digits = [&](int least, int most) -> std::optional<int> {
        int value = 0, n = 0;
        while (at < text.size() && n < most && text.at(at).isDigit() && text.at(at).unicode() < 128) {
            value = value * 10 + (text.at(at).unicode() - u'0');
            ++at;
            ++n;
        }
        if (n < least)
            return std::nullopt;
        return value;
    };
    const auto month = digits(1, 2);
    // Traced for "3/24": month 3, then separator "/", then year 24 in two digits, which gives 1
    // March 2024. "123/24" reads month 12 and then fails here on "3" as a separator.
    if (!month || at >= text.size())
        return std::nullopt;
    const QChar separator = text.at(at++);
    if (separator != u'/' && separator != u'.' && separator != u'-')
        return std::nullopt;
    const int yearStart = at;
    // digits stops after four, so "3/20245" leaves at short of the end and is refused below;
    // "3/245" reads three digits and is refused as well.
    auto year = digits(2, 4);
    const int yearDigits = at - yearStart;
    if (!year || at != text.size() || yearDigits == 3 || *month < 1 || *month > 12)
        return std::nullopt;
    if (yearDigits == 2)
        *year += *year <= 68 ? 2000 : 1900;
    return QDate(*year, *month, 1);
}

Money CostRowReader::fuelAmount(double cost)
{
    // The product is in Money units, and std::round takes a half away from zero.
    const double units = std::round(cost * double(Money::Scale));
    // 2^63 is exactly representable; every double below it in magnitude fits.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself fits in qint64, hence >= on the upper side and < on the lower; NaN and
    // infinities fail the isfinite test.
    if (!std::isfinite(units) || units >= limit || units < -limit)
        throw std::overflow_error("Money overflow");
    return Money::fromUnits(qint64(units));
}
