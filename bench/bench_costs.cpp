// The fleet costs (every vehicle's costs by kind, dated into a period, undated
// apart) against the plain sum of the same amounts read from the same table
// objects, over 5,000 and 10,000 vehicles, measured side by side in one run.
//
//   bench_costs [VEHICLES] [ROWS]   (default 10000 vehicles, 17 rows in each of
//                                    the six cost tables: 102 cost rows a vehicle)

#include "BenchFleet.h"
#include "costs/FleetCosts.h"
#include "data/ControlsBatch.h"
#include "data/DateTimes.h"
#include "data/TDM1.h"

#include "support/TestPorts.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

// Walks the vehicles as the fleet costs do and adds up every amount (and the
// distances) of the six cost tables, with no dates, no kinds and no period.
qint64 plainSum(TDM1& dm)
{
    auto field = [](Dataset& table, const char* name) {
        return std::pair{&table, table.fieldIndex(QString::fromLatin1(name))};
    };
    const std::pair<Dataset*, int> amounts[] = {field(dm.TOdrz, "Iznos"), field(dm.TPopravci, "Iznos"),
                                                field(dm.TOsigPreg, "Ukupno"), field(dm.TOstali, "Cijena"),
                                                field(dm.TLeasing, "Cijena")};
    const int trosak = dm.TKilometri.fieldIndex(QStringLiteral("Trosak"));
    const int ukupno = dm.TKilometri.fieldIndex(QStringLiteral("Ukupno"));
    Money sum;
    qint64 distance = 0;
    Dataset& vehicles = dm.TVozilo_Osnovno;
    const ControlsBatch quiet(dm);
    for (vehicles.first(); !vehicles.eof(); vehicles.next()) {
        for (const auto& [table, index] : amounts) {
            const int n = table->visibleRowCount();
            for (int i = 0; i < n; ++i)
                sum += Money::fromUnits(table->visibleValue(i, index).toLongLong());
        }
        const int n = dm.TKilometri.visibleRowCount();
        for (int i = 0; i < n; ++i) {
            sum += Money::fromUnits(qint64(dm.TKilometri.visibleValue(i, trosak).toDouble() * 10000.0));
            distance += dm.TKilometri.visibleValue(i, ukupno).toInt();
        }
    }
    return sum.units() + distance;
}

struct Figures {
    double costs = 0;
    double plain = 0;
    qint64 rows = 0;
};

Figures measure(int vehicles, int rows, QTextStream& out)
{
    out << "Building a fleet of " << vehicles << " vehicles...\n";
    out.flush();
    BenchFleet fleet(vehicles, rows);
    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.openAllTables();
    Figures f;
    f.rows = qint64(vehicles) * rows * 6; // every vehicle has exactly `rows` rows in each table
    qint64 sink = 0;
    const CostPeriod period = CostPeriod::year(QDate::currentDate().year() - 1);
    // Taken in turns, so that a busy moment of the machine falls on both sides alike.
    f.costs = f.plain = 1e300;
    for (int run = 0; run < 7; ++run) {
        f.costs = std::min(f.costs, bestOfMs(1, [&] { sink += qint64(FleetCosts::compute(dm, period).size()); }));
        f.plain = std::min(f.plain, bestOfMs(1, [&] { sink += plainSum(dm); }));
    }
    out << QString::asprintf("%6d vehicles, %8lld cost rows: fleet costs %8.1f ms, plain sum %8.1f ms, ratio %5.2f%s\n",
                             vehicles, f.rows, f.costs, f.plain, f.costs / f.plain, sink == 0 ? " (nothing read)" : "");
    out.flush();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int vehicles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    const int rows = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 17;
    const Figures half = measure(vehicles / 2, rows, out);
    const Figures full = measure(vehicles, rows, out);
    out << QString::asprintf("fleet costs / plain sum at %d vehicles:   %5.2f (goal: at most 1.5)\n", vehicles,
                             full.costs / full.plain);
    out << QString::asprintf("fleet costs, %d vehicles / %d vehicles: %5.2f (goal: about 2)\n", vehicles, vehicles / 2,
                             full.costs / half.costs);
    // The walk of the table objects alone, for comparison: what the data layer's own growth is.
    out << QString::asprintf("plain sum,   %d vehicles / %d vehicles: %5.2f\n", vehicles, vehicles / 2,
                             full.plain / half.plain);
    return 0;
}
