// Exporting one vehicle's dossier with 1,000 and with 2,000 rows in each of its
// lists, side by side: the time must grow in proportion to the rows.

#include "BenchFleet.h"
#include "data/DateTimes.h"
#include "data/TDM1.h"
#include "report/DossierExport.h"

#include "support/TestPorts.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Builds a one-vehicle fleet with `rows` rows in each table and opens it, then exports three times
// and keeps the fastest run.
double exportMs(int rows, qint64* bytes)
{
    BenchFleet fleet(1, rows);
    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.openAllTables();
    QString error;
    const double ms = bestOfMs(3, [&] {
        // The relative name resolves inside the temporary folder that BenchFleet made the working
        // directory, and each run overwrites the same file.
        if (!DossierExport::writeDossier(dm, QStringLiteral("bench.pdf"), &error))
            qFatal("export failed: %s", qPrintable(error));
    });
    *bytes = QFile(QStringLiteral("bench.pdf")).size();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    qint64 smallBytes = 0, largeBytes = 0;
    // Each call builds its own fleet, so the two runs differ only in the row count. For example,
    // 40 ms and 80 ms give a ratio of 2.00, which is proportional growth.
    const double small = exportMs(1000, &smallBytes);
    const double large = exportMs(2000, &largeBytes);
    out << QString::asprintf("dossier, 1,000 rows per list: %8.1f ms (%lld KiB)\n", small, smallBytes / 1024);
    out << QString::asprintf("dossier, 2,000 rows per list: %8.1f ms (%lld KiB)\n", large, largeBytes / 1024);
    out << QString::asprintf("ratio 2,000 / 1,000:          %8.2f (2.00 is proportional)\n", large / small);
    return 0;
}
