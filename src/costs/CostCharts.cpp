/*
 * Builds Qt Charts objects from cost figures; each public function returns a new chart with no
 * parent, holding its series and axes. Bar charts go through kindBars, which makes one bar set per
 * cost kind and one category per year, vehicle or sector. The line chart places each month at its
 * monthNumber on a category axis, with money on the left and litres on the right. Amounts become
 * double only through chartValue.
 */
#include "costs/CostCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// The kinds a fleet view shows: leasing carries no date, so it counts in no period.
const CostKind PeriodKinds[] = {CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance, CostKind::Other,
                                CostKind::Fuel};

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QValueAxis* amountAxis(const QString& title)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // Axis labels show whole amounts, without decimals.
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

// Bars of one set per kind over named categories; `amount(kind, i)` gives category i's figure.
template <typename Series, typename Amount>
QChart* kindBars(const QString& title, const QStringList& categories, std::initializer_list<CostKind> kinds,
                 Amount amount, bool horizontal)
{
    QChart* chart = newChart(title);
    auto* series = new Series;
    // Each kind becomes one bar set with one value per category, in category order, so amount must
    // accept every index from 0 to categories.size() - 1.
    for (CostKind kind : kinds) {
        auto* set = new QBarSet(costKindName(kind));
        for (int i = 0; i < categories.size(); ++i)
            set->append(CostCharts::chartValue(amount(kind, i)));
        series->append(set);
    }
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    if (horizontal) {
        // Ten names stacked one above the other: a smaller face keeps each one whole.
        QFont small = names->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        names->setLabelsFont(small);
        names->setTruncateLabels(false);
    }
    QValueAxis* values = amountAxis(QStringLiteral("Cost"));
    // A horizontal chart puts the names on the left and the amounts at the bottom; a vertical one
    // does the reverse.
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(values);
    if (categories.isEmpty())
        values->setRange(0, 1); // nothing to scale to
    else
        values->applyNiceNumbers();
    return chart;
}

} // namespace

// Example: March 2024 is 2024 * 12 + 2 = 24290; monthly turns it back with x / 12 and x % 12 + 1.
int CostCharts::monthNumber(const QDate& month) { return month.year() * 12 + month.month() - 1; }

// The integer units are divided by Money::Scale, for drawing only.
double CostCharts::chartValue(Money amount) { return double(amount.units()) / double(Money::Scale); }

QString CostCharts::vehicleLabel(const FleetCostRow& row)
{
    // Without plates, brand and series are joined by a space and trimmed, so a missing series
    // leaves no trailing space.
    return row.plates.isEmpty() ? (row.brand + u' ' + row.series).trimmed() : row.plates;
}

QChart* CostCharts::yearly(const VehicleCosts& costs)
{
    QStringList categories;
    std::vector<const CostFigures*> figures;
    // Years come in the order costs.years yields them; figures holds pointers into costs that are
    // used only while kindBars runs.
    for (const auto& [year, f] : costs.years) {
        categories << QString::number(year);
        figures.push_back(&f);
    }
    // The Undated bar is added only when the undated figures are not empty, and always last.
    if (!costs.undated.isEmpty()) {
        categories << QStringLiteral("Undated");
        figures.push_back(&costs.undated);
    }
    // Only this chart includes Leasing; the fleet views use PeriodKinds, which leaves it out.
    return kindBars<QStackedBarSeries>(
        QStringLiteral("Costs by year"), categories,
        {CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance, CostKind::Other, CostKind::Fuel,
         CostKind::Leasing},
        [&](CostKind kind, int i) { return figures[size_t(i)]->amount(kind); }, false);
}

QChart* CostCharts::monthly(const VehicleCosts& costs, const QLocale& locale)
{
    QChart* chart = newChart(QStringLiteral("Per 100 km by month"));
    auto* cost = new QLineSeries;
    cost->setName(QStringLiteral("Cost per 100 km"));
    auto* fuel = new QLineSeries;
    fuel->setName(QStringLiteral("Fuel per 100 km"));
    int first = 0, last = 0;
    bool any = false;
    // A month with zero distance gives neither point and does not widen the axis, because first
    // and last are bounded only by months that produced a point.
    for (const auto& [month, figures] : costs.months) {
        const int x = CostCharts::monthNumber(month);
        const auto per100 = costPer100(figures.total(), figures.distance);
        const auto litres = fuelPer100(figures.fuel, figures.distance);
        if (per100)
            cost->append(x, chartValue(*per100));
        if (litres)
            fuel->append(x, *litres);
        if (per100 || litres) {
            first = any ? std::min(first, x) : x;
            last = any ? std::max(last, x) : x;
            any = true;
        }
    }
    chart->addSeries(cost);
    chart->addSeries(fuel);
    // One label on each month (on every few months over a long span), at the month's point.
    auto* months = new QCategoryAxis;
    months->setTitleText(QStringLiteral("Month"));
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The label year has four digits when the locale's short date does.
    const QString format = locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy"))
        ? QStringLiteral("MM/yyyy")
        : QStringLiteral("MM/yy");
    if (any) {
        // The step grows by one for every eleven months of span, so the axis carries at most
        // eleven labels: a span of 23 months gives step 3 and labels at 0, 3, ... 21.
        const int step = std::max(1, (last - first) / 11 + 1);
        for (int x = first; x <= last; x += step)
            months->append(QDate(x / 12, x % 12 + 1, 1).toString(format), x);
        // Half a month on each side keeps the end points off the frame; with no points the axis
        // gets no labels and keeps its own range.
        months->setRange(first - 0.5, last + 0.5);
    }
    chart->addAxis(months, Qt::AlignBottom);
    QValueAxis* money = amountAxis(QStringLiteral("Cost per 100 km"));
    auto* litres = new QValueAxis;
    litres->setTitleText(QStringLiteral("Fuel per 100 km"));
    litres->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(money, Qt::AlignLeft);
    chart->addAxis(litres, Qt::AlignRight);
    cost->attachAxis(months);
    cost->attachAxis(money);
    fuel->attachAxis(months);
    fuel->attachAxis(litres);
    // low and high start at 0, so the axis always includes zero: points 6.2 and 7.8 give 0 to 8.58
    // before nice numbers, and an all-zero line gets 0 to 1.
    auto fit = [](QValueAxis* axis, const QLineSeries* series) {
        if (series->count() == 0)
            return;
        qreal low = 0, high = 0;
        for (const QPointF& p : series->points()) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
        // A tenth more room above the highest point keeps a flat line off the frame.
        axis->setRange(low, high > low ? high + (high - low) / 10 : low + 1);
        axis->applyNiceNumbers();
    };
    fit(money, cost);
    fit(litres, fuel);
    return chart;
}

QChart* CostCharts::topVehicles(const std::vector<FleetCostRow>& rows, int count)
{
    std::vector<const FleetCostRow*> top;
    top.reserve(rows.size());
    for (const FleetCostRow& row : rows)
        top.push_back(&row);
    // A negative count shows nothing, and a count above the row count shows every row.
    const size_t shown = std::min(top.size(), size_t(std::max(count, 0)));
    // stable_sort keeps rows of equal total in their input order, so ties rank the same on every
    // call.
    std::stable_sort(top.begin(), top.end(),
                     [](const FleetCostRow* a, const FleetCostRow* b) { return a->total > b->total; });
    top.resize(shown);
    // Horizontal bars run from the bottom up: the most expensive is drawn last, at the top.
    std::reverse(top.begin(), top.end());
    QStringList categories;
    for (const FleetCostRow* row : top)
        categories << vehicleLabel(*row);
    return kindBars<QHorizontalStackedBarSeries>(
        QStringLiteral("The most expensive vehicles"), categories,
        {PeriodKinds[0], PeriodKinds[1], PeriodKinds[2], PeriodKinds[3], PeriodKinds[4]},
        [&](CostKind kind, int i) { return top[size_t(i)]->period.amount(kind); }, true);
}

QChart* CostCharts::sectors(const std::vector<SectorCostRow>& rows)
{
    // Bars run from the bottom up: the sectors are drawn last to first, so they read as in the table.
    QStringList categories;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        categories << (row->sector.isEmpty() ? QStringLiteral("(no sector)") : row->sector);
    const size_t n = rows.size();
    // Category i is rows[n - 1 - i]: with three sectors, the first category is the last row.
    return kindBars<QHorizontalStackedBarSeries>(
        QStringLiteral("Costs by sector"), categories,
        {PeriodKinds[0], PeriodKinds[1], PeriodKinds[2], PeriodKinds[3], PeriodKinds[4]},
        [&](CostKind kind, int i) { return rows[n - 1 - size_t(i)].period.amount(kind); }, true);
}
