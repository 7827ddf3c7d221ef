// Reading fields of every vehicle by name and by generated key, side by side
// in one run: what a key saves over a name lookup.

#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes its argument by value, so sorting leaves the caller's times untouched. For an even count
// it picks the upper middle value, and it needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each round walks every row from first to eof and adds each read's result into `sink`, so the
// reads feed a value that is printed later. The median over rounds damps single slow walks.
template <typename Read>
double timeWalk(Dataset& vehicles, int rounds, Read read, qint64& sink)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (vehicles.first(); !vehicles.eof(); vehicles.next())
            sink += read(vehicles);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 15;

    // Rows are built in memory from the schema's field list, with no database file. Only five
    // fields are set and the rest stay as empty QVariants.
    const TableDef& def = Schema::table(QStringLiteral("Vozilo_Osnovno"));
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QVector<QVariant> row(def.fields.size());
        row[def.fieldIndex(QStringLiteral("ID"))] = i + 1;
        // With `i % 40`, there are 40 distinct brands; Snaga runs from 50 to 149.
        row[def.fieldIndex(QStringLiteral("Marka_Vozila"))] = QStringLiteral("Brand %1").arg(i % 40);
        row[def.fieldIndex(QStringLiteral("Registracija"))] = QStringLiteral("ZG-%1").arg(i);
        row[def.fieldIndex(QStringLiteral("Snaga"))] = 50 + i % 100;
        row[def.fieldIndex(QStringLiteral("Servisni_Interval"))] = 15000;
        rows.push_back(std::move(row));
    }
    Dataset vehicles(def);
    vehicles.loadRows(rows);

    namespace V = Fields::Vozilo_Osnovno;
    // Shared by both walks and printed as the checksum. Both sides read the same five fields, so
    // each adds the same total.
    qint64 sink = 0;
    const double byName = timeWalk(
        vehicles, rounds,
        [](const Dataset& d) {
            // Each call hands over a field name that has to be looked up again on every row.
            return d.integer(QStringLiteral("Snaga")) + d.integer(QStringLiteral("Servisni_Interval"))
                + d.text(QStringLiteral("Registracija")).size() + d.text(QStringLiteral("Marka_Vozila")).size()
                + d.integer(QStringLiteral("ID"));
        },
        sink);
    const double byKey = timeWalk(
        vehicles, rounds,
        [](const Dataset& d) {
            // The generated keys from Fields stand for the same five fields, so the result matches
            // the by-name read.
            return d.integer(V::Snaga) + d.integer(V::Servisni_Interval) + d.text(V::Registracija).size()
                + d.text(V::Marka_Vozila).size() + d.integer(V::ID);
        },
        sink);
    out << "Five fields of each of " << count << " vehicles, median of " << rounds << " walks (checksum " << sink
        << ")\n";
    out << QStringLiteral("  by name:   %1 ms\n").arg(byName, 0, 'f', 2);
    // Below 1 means the key is faster. For example, 2.00 ms by key against 5.00 ms by name prints
    // 0.40.
    out << QStringLiteral("  by key:    %1 ms   (%2 x the time by name)\n")
               .arg(byKey, 0, 'f', 2)
               .arg(byKey / byName, 0, 'f', 2);
    return 0;
}
