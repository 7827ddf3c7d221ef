// Loading the ten tables through the program's own routines, against a plain
// SQLite scan of the same rows, measured side by side in one run; and the
// resident memory after the load against the size of the file.

#include "BenchFleet.h"
#include "data/DateTimes.h"
#include "data/Schema.h"
#include "data/TDM1.h"

#include "support/TestPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>

namespace {

// Reads every column of every row of the ten tables with the SQLite C interface.
qint64 plainScan(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    qint64 touched = 0;
    for (const TableDef& table : Schema::tables()) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table.name + "\"").toUtf8().constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    touched += sqlite3_column_int64(stmt, i) & 1;
                    break;
                case SQLITE_FLOAT:
                    touched += sqlite3_column_double(stmt, i) > 0;
                    break;
                case SQLITE_TEXT:
                    touched += sqlite3_column_bytes(stmt, i);
                    break;
                case SQLITE_BLOB:
                    touched += sqlite3_column_bytes(stmt, i);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return touched;
}

// The process's resident memory in bytes, from the kernel's own account.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int vehicles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2000;
    const int rows = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
    out << "Building a fleet of " << vehicles << " vehicles with " << rows
        << " rows per vehicle in each detail table...\n";
    out.flush();
    BenchFleet fleet(vehicles, rows);
    // The generator's rows are freed; give their heap back, so that the
    // figure below is what the program's own load holds.
    malloc_trim(0);

    TestPorts ports;
    TDM1 dm(ports.ports());
    const qint64 residentBefore = residentBytes();
    // Alternating rounds, the best of each side: a busy moment of a shared
    // machine then weighs on both sides alike.
    double ours = 1e300, raw = 1e300;
    qint64 residentAfter = 0;
    qint64 sink = 0;
    for (int round = 0; round < 3; ++round) {
        ours = std::min(ours, bestOfMs(1, [&] { dm.openAllTables(); }));
        residentAfter = std::max(residentAfter, residentBytes());
        raw = std::min(raw, bestOfMs(1, [&] { sink += plainScan(fleet.path()); }));
    }
    const qint64 fileBytes = QFileInfo(fleet.path()).size();
    out << QString::asprintf("load all ten tables (OpenTable): %9.1f ms\n", ours);
    out << QString::asprintf("plain SQLite scan of the same:   %9.1f ms\n", raw);
    out << QString::asprintf("ratio ours / plain:              %9.2f\n", ours / raw);
    constexpr double MB = 1024.0 * 1024.0;
    out << QString::asprintf("database file:                   %9.1f MB\n", fileBytes / MB);
    out << QString::asprintf("resident memory after the load:  %9.1f MB (%.1f MB before it)\n", residentAfter / MB,
                             residentBefore / MB);
    out << QString::asprintf("ratio resident / file:           %9.2f\n", double(residentAfter) / double(fileBytes));
    out << "(rows in memory: " << dm.TGume.table().name << " " << (sink > 0 ? "loaded" : "empty") << ")\n";
    return 0;
}
