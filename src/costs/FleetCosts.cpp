/*
 * Adds up every vehicle's costs for a period, and then those of each sector. compute walks the
 * vehicle table from first to last, so the reader sees each vehicle's detail rows while that
 * vehicle is current. It holds a ControlsBatch for the whole walk and puts back the vehicle that
 * was current at the start. bySector folds the per-vehicle rows together by sector name. An
 * overflow in any sum becomes a CostsError with a message for the user.
 */
#include "costs/FleetCosts.h"

#include "costs/CostRows.h"
#include "costs/CostsError.h"
#include "data/ControlsBatch.h"
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>

namespace {

// Puts the vehicle that was current back when the walk ends, however it ends.
class KeepCurrentVehicle {
public:
    explicit KeepCurrentVehicle(Dataset& vehicles)
        : m_vehicles(vehicles)
        , m_id(vehicles.isEmpty() ? QVariant() : vehicles.value(Fields::Vozilo_Osnovno::ID))
    {
    }
    // Runs both on a normal return and when an exception leaves compute.
    ~KeepCurrentVehicle()
    {
        if (m_id.isValid() && !m_id.isNull())
            m_vehicles.locate(Fields::Vozilo_Osnovno::ID, m_id);
    }

private:
    Dataset& m_vehicles;
    QVariant m_id;
};

void finish(Money& total, std::optional<Money>& per100, const CostFigures& figures)
{
    // total may throw std::overflow_error; per100 has no value when the distance is 0.
    total = figures.total();
    per100 = costPer100(total, figures.distance);
}

} // namespace

std::vector<FleetCostRow> FleetCosts::compute(TDM1& dm, const CostPeriod& period)
{
    const FieldKey& id = Fields::Vozilo_Osnovno::ID;
    const FieldKey& plates = Fields::Vozilo_Osnovno::Registracija;
    const FieldKey& brand = Fields::Vozilo_Osnovno::Marka_Vozila;
    const FieldKey& series = Fields::Vozilo_Osnovno::Tip_Vozila;
    const FieldKey& model = Fields::Vozilo_Osnovno::Model_Vozila;
    const FieldKey& sector = Fields::Vozilo_Osnovno::Sektor;

    std::vector<FleetCostRow> rows;
    Dataset& vehicles = dm.TVozilo_Osnovno;
    // An inactive vehicle table gives an empty list without the walk.
    if (!vehicles.isActive())
        return rows;
    rows.reserve(size_t(vehicles.recordCount()));
    const CostRowReader reader(dm);
    const ControlsBatch quiet(dm);
    // Declared after the batch, so the vehicle is back before the list repaints, once.
    const KeepCurrentVehicle keep(vehicles);
    for (vehicles.first(); !vehicles.eof(); vehicles.next()) {
        FleetCostRow row;
        row.id = vehicles.integer(id);
        row.plates = vehicles.text(plates);
        row.brand = vehicles.text(brand);
        row.series = vehicles.text(series);
        row.model = vehicles.text(model);
        row.sector = vehicles.text(sector);
        try {
            reader.readCurrentVehicle([&](const CostRow& cost) {
                // Undated rows are kept outside the period. Leasing rows always come undated, and
                // the reader's other null dates come from mileage rows whose month cannot be read,
                // which is why the rest counts as fuel.
                if (cost.date.isNull()) {
                    if (cost.kind == CostKind::Leasing)
                        row.leasingUndated += cost.amount;
                    else
                        row.fuelUndated += cost.amount;
                } else if (period.contains(cost.date)) {
                    row.period.add(cost.kind, cost.amount);
                    row.period.distance += cost.distance;
                    row.period.fuel += cost.fuel;
                }
            });
            finish(row.total, row.per100, row.period);
        } catch (const std::overflow_error&) {
            throw CostsError(
                QStringLiteral("The costs of the vehicle %1 exceed the largest amount that can be added up.")
                    .arg(row.plates));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SectorCostRow> FleetCosts::bySector(const std::vector<FleetCostRow>& rows)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names equal under the collator, such as "Sales" and "sales", fall back to the exact
    // comparison; the map merges keys that compare equal, so this keeps them as two sectors.
    auto before = [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    };
    std::map<QString, SectorCostRow, decltype(before)> sectors(before);
    try {
        for (const FleetCostRow& row : rows) {
            // operator[] creates a zeroed row the first time a sector name appears.
            SectorCostRow& sector = sectors[row.sector];
            sector.sector = row.sector;
            ++sector.vehicles;
            sector.period.add(row.period);
            sector.leasingUndated += row.leasingUndated;
            sector.fuelUndated += row.fuelUndated;
        }
        std::vector<SectorCostRow> out;
        out.reserve(sectors.size());
        // The map keeps the collator's order, so the output comes sorted by sector name.
        for (auto& [name, sector] : sectors) {
            finish(sector.total, sector.per100, sector.period);
            out.push_back(std::move(sector));
        }
        return out;
    } catch (const std::overflow_error&) {
        throw CostsError(QStringLiteral("The costs of a sector exceed the largest amount that can be added up."));
    }
}
