// The MOT test expiry warning over a fleet of 10,000 vehicles, against the same
// scan done directly on the table objects, measured side by side in one run.

#include "BenchFleet.h"
#include "data/ControlsBatch.h"
#include "data/DateTimes.h"
#include "data/TDM1.h"
#include "search/ExpiryWarning.h"
#include "search/MaintenanceWarning.h"

#include "support/TestPorts.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextStream>

namespace {

// Reads what the warning reads, vehicle by vehicle, and writes nothing.
qint64 directScan(TDM1& dm, const DateTime& first, const DateTime& last)
{
    qint64 listed = 0;
    Dataset& vehicles = dm.TVozilo_Osnovno;
    const ControlsBatch quiet(dm);
    for (vehicles.first(); !vehicles.eof(); vehicles.next()) {
        dm.TOsigPreg.last();
        const DateTime tested = dm.TOsigPreg.dateTime(QStringLiteral("Datum")).addDays(365);
        if (tested >= first && tested <= last)
            listed += vehicles.text(QStringLiteral("Marka_Vozila")).size()
                + vehicles.text(QStringLiteral("Tip_Vozila")).size()
                + vehicles.text(QStringLiteral("Registracija")).size();
    }
    return listed;
}

} // namespace

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int vehicles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    out << "Building a fleet of " << vehicles << " vehicles...\n";
    out.flush();
    BenchFleet fleet(vehicles, 3);
    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.openAllTables();

    const QDate from = QDate::currentDate().addDays(-30), to = QDate::currentDate().addDays(30);
    QSignalSpy repaints(&dm.TVozilo_Osnovno, &Dataset::dataChanged);
    const double warning = bestOfMs(5, [&] { runExpiryWarning(dm, WarningKind::MotTest, from, to); });
    const int announcements = int(repaints.count()) / 5;
    qint64 sink = 0;
    const double direct =
        bestOfMs(5, [&] { sink += directScan(dm, DateTime::fromDate(from), DateTime::fromDate(to)); });
    const double maintenance = bestOfMs(5, [&] { runMaintenanceWarning(dm, QStringLiteral("1000")); });

    out << QString::asprintf("MOT test warning (scan + temp.txt):    %8.1f ms\n", warning);
    out << QString::asprintf("the same scan on the table objects:    %8.1f ms\n", direct);
    out << QString::asprintf("ratio warning / direct scan:           %8.2f\n", warning / direct);
    out << QString::asprintf("annual maintenance warning:            %8.1f ms\n", maintenance);
    out << "change announcements of the vehicle table per run: " << announcements << " ("
        << (sink >= 0 ? "scan done" : "") << ")\n";
    return 0;
}
