// The order-number search of the detail window over fleets of two sizes,
// measured side by side in one run: its cost must grow with the fleet, not
// with the fleet squared.

#include "data/TDM1.h"
#include "support/TestPorts.h"
#include "vehicle/DetailActions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// A fleet held in memory the way OpenTable leaves it: every vehicle with `rows` maintenance rows.
void fill(TDM1& dm, int vehicles, int rows)
{
    const TableDef& v = dm.TVozilo_Osnovno.table();
    std::vector<QVector<QVariant>> vehicleRows;
    vehicleRows.reserve(size_t(vehicles));
    for (int id = 1; id <= vehicles; ++id) {
        QVector<QVariant> r(v.fields.size());
        r[v.fieldIndex(QStringLiteral("Marka_Vozila"))] = QStringLiteral("Brand %1").arg(id % 97);
        r[v.fieldIndex(QStringLiteral("Tip_Vozila"))] = QStringLiteral("Series %1").arg(id);
        r[v.fieldIndex(QStringLiteral("Registracija"))] = QStringLiteral("ZG-%1").arg(id);
        r[v.fieldIndex(QStringLiteral("ID"))] = id;
        vehicleRows.push_back(std::move(r));
    }
    const TableDef& m = dm.TOdrz.table();
    std::vector<QVector<QVariant>> detailRows;
    detailRows.reserve(size_t(vehicles) * size_t(rows));
    int key = 0;
    for (int id = 1; id <= vehicles; ++id) {
        for (int k = 0; k < rows; ++k) {
            QVector<QVariant> r(m.fields.size());
            r[m.fieldIndex(QStringLiteral("ID"))] = ++key;
            r[m.fieldIndex(QStringLiteral("IDVozilo"))] = id;
            r[m.fieldIndex(QStringLiteral("Datum_Servisa"))] =
                DateTime::fromDate(QDate(2020, 1, 1).addDays(k)).toVariant();
            r[m.fieldIndex(QStringLiteral("Broj_Narudzbe"))] = QStringLiteral("N-%1-%2").arg(id).arg(k);
            r[m.fieldIndex(QStringLiteral("Iznos"))] = qlonglong(10000 * k);
            detailRows.push_back(std::move(r));
        }
    }
    dm.TVozilo_Osnovno.loadRows(std::move(vehicleRows));
    dm.TOdrz.loadRows(std::move(detailRows));
    for (Dataset* d : dm.detailTables())
        if (d != &dm.TOdrz)
            d->loadRows({});
}

// The best of three searches for a number no vehicle has: the walk visits every row.
double searchMs(int vehicles, int rows)
{
    TestPorts ports;
    TDM1 dm(ports.ports());
    fill(dm, vehicles, rows);
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        DetailActions::searchNumber(dm, dm.TOdrz, QStringLiteral("Broj_Narudzbe"), QStringLiteral("none"),
                                    QStringLiteral("Search orders"));
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    if (ports.messages.texts() != QStringList(3, QStringLiteral("No result!")))
        qFatal("the search did not walk the whole fleet");
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100;
    const double half = searchMs(5000, rows);
    const double full = searchMs(10000, rows);
    out << QString::asprintf("order search, 5,000 vehicles x %d rows:  %9.1f ms\n", rows, half);
    out << QString::asprintf("order search, 10,000 vehicles x %d rows: %9.1f ms\n", rows, full);
    out << QString::asprintf("ratio 10,000 / 5,000:                    %9.2f (linear is 2)\n", full / half);
    return 0;
}
