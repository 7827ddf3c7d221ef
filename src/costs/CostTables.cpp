/*
 * Builds the read-only item models behind the cost windows' tables from the figures FleetCosts and
 * VehicleCosts hold. Rows assembles one row of items at a time, giving each cell its shown text
 * and a sort key, and appends the row to the model at endRow. yearly, fleet and sectors only
 * decide which cells go in and in what order. yearly and fleet take their headers from CostsCsv,
 * so a table and its export share columns.
 */
#include "costs/CostTables.h"

#include "costs/CostsCsv.h"

#include <QStandardItemModel>

#include <limits>

namespace {

// The kinds shown per period in fleet and sector rows; leasing is left out because the reader
// gives leasing rows no date, and they get their own undated column.
const CostKind PeriodKinds[] = {CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance, CostKind::Other,
                                CostKind::Fuel};

class Rows {
public:
    Rows(QStandardItemModel* model, const QLocale& locale)
        : m_model(model)
        , m_locale(locale)
    {
    }

    // Without an explicit key, a text sorts by its locale upper-case form, so "bmw" and "BMW" sort
    // together.
    void text(const QString& value, const QVariant& sortKey = {})
    {
        auto* item = new QStandardItem(value);
        item->setData(sortKey.isValid() ? sortKey : QVariant(m_locale.toUpper(value)), CostTables::SortRole);
        add(item);
    }
    // The sort key is the exact unit count, so "1,234.50" sorts after "999.00" as a number would,
    // not before it as its text would.
    void amount(Money value) { number(value.toTotalString(m_locale), qlonglong(value.units())); }
    void optionalAmount(const std::optional<Money>& value)
    {
        // A figure that cannot be given sorts before every other.
        number(value ? value->toTotalString(m_locale) : QString(),
               value ? qlonglong(value->units()) : std::numeric_limits<qlonglong>::min());
    }
    void distance(qint64 value) { number(m_locale.toString(value), qlonglong(value)); }
    void integer(int value) { number(QString::number(value), value); }
    // A given id goes on every cell, so whichever cell is picked leads back to its vehicle.
    void endRow(const QVariant& vehicleId = {})
    {
        if (vehicleId.isValid())
            for (QStandardItem* item : m_row)
                item->setData(vehicleId, CostTables::VehicleIdRole);
        // The model takes ownership of the items; the list is cleared so the next row starts
        // empty.
        m_model->appendRow(m_row);
        m_row.clear();
    }

private:
    // Numbers are right-aligned so that their decimals line up.
    void number(const QString& shown, const QVariant& sortKey)
    {
        auto* item = new QStandardItem(shown);
        item->setData(sortKey, CostTables::SortRole);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add(item);
    }
    void add(QStandardItem* item)
    {
        item->setEditable(false);
        m_row.append(item);
    }

    QStandardItemModel* m_model;
    const QLocale& m_locale;
    QList<QStandardItem*> m_row;
};

// The model is parented, so it is deleted with parent unless it is taken over first.
QStandardItemModel* newModel(const QStringList& header, QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels(header);
    return model;
}

} // namespace

QStandardItemModel* CostTables::yearly(const VehicleCosts& costs, QObject* parent, const QLocale& locale)
{
    QStandardItemModel* model = newModel(CostsCsv::vehicleHeader(), parent);
    Rows rows(model, locale);
    // Each line adds ten cells, in vehicleHeader order: label, six kinds, total, distance and cost
    // per 100.
    auto line = [&](const QString& label, int order, const CostFigures& figures) {
        // The label's sort key is the year as a number, so the years sort numerically.
        rows.text(label, order);
        for (CostKind kind : AllCostKinds)
            rows.amount(figures.amount(kind));
        const Money total = figures.total();
        rows.amount(total);
        rows.distance(figures.distance);
        rows.optionalAmount(costPer100(total, figures.distance));
        rows.endRow();
    };
    for (const auto& [year, figures] : costs.years)
        line(QString::number(year), year, figures);
    // Sort keys max - 1 and max keep "Undated" and then "Total" after every year in an ascending
    // sort.
    if (!costs.undated.isEmpty())
        line(QStringLiteral("Undated"), std::numeric_limits<int>::max() - 1, costs.undated);
    line(QStringLiteral("Total"), std::numeric_limits<int>::max(), costs.total);
    return model;
}

QStandardItemModel* CostTables::fleet(const std::vector<FleetCostRow>& vehicles, QObject* parent, const QLocale& locale)
{
    QStandardItemModel* model = newModel(CostsCsv::fleetHeader(), parent);
    Rows rows(model, locale);
    for (const FleetCostRow& row : vehicles) {
        // Sixteen cells in fleetHeader order; the id is both the first cell and, through endRow,
        // the VehicleIdRole of every cell.
        rows.integer(row.id);
        for (const QString* text : {&row.plates, &row.brand, &row.series, &row.model, &row.sector})
            rows.text(*text);
        for (CostKind kind : PeriodKinds)
            rows.amount(row.period.amount(kind));
        rows.amount(row.total);
        rows.distance(row.period.distance);
        rows.optionalAmount(row.per100);
        rows.amount(row.leasingUndated);
        rows.amount(row.fuelUndated);
        rows.endRow(row.id);
    }
    return model;
}

QStandardItemModel* CostTables::sectors(const std::vector<SectorCostRow>& sectors, QObject* parent,
                                        const QLocale& locale)
{
    // This header has twelve columns, matching the twelve cells each row adds below.
    QStringList header{QStringLiteral("Sector"), QStringLiteral("Vehicles")};
    for (CostKind kind : PeriodKinds)
        header << costKindName(kind);
    header << QStringLiteral("Total") << QStringLiteral("Distance") << QStringLiteral("Cost per 100 km")
           << QStringLiteral("Leasing (undated)") << QStringLiteral("Fuel (undated)");
    QStandardItemModel* model = newModel(header, parent);
    Rows rows(model, locale);
    for (const SectorCostRow& row : sectors) {
        // A vehicle with an empty sector still has its sector row, shown under a placeholder
        // label.
        rows.text(row.sector.isEmpty() ? QStringLiteral("(no sector)") : row.sector);
        rows.integer(row.vehicles);
        for (CostKind kind : PeriodKinds)
            rows.amount(row.period.amount(kind));
        rows.amount(row.total);
        rows.distance(row.period.distance);
        rows.optionalAmount(row.per100);
        rows.amount(row.leasingUndated);
        rows.amount(row.fuelUndated);
        rows.endRow();
    }
    return model;
}
