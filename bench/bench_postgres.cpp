// The fleet on a PostgreSQL server, against plain libpq doing the same work,
// measured side by side in one run on a throwaway cluster:
//  - loading the ten tables through the program's routines against a plain
//    read of the same rows;
//  - one sub-record post (stamped, written at once with its loaded values
//    checked) against one plain commit of the same row;
//  - and what a connection per operation would cost instead of one kept open.
// Usage: bench_postgres [VEHICLES] [ROWS]   (default 500 vehicles, 20 rows
// per vehicle in each detail table)

#include "BenchFleet.h"
#include "data/DateTimes.h"
#include "data/Schema.h"
#include "data/TDM1.h"
#include "tools/DemoFleet.h"

#include "support/TestPorts.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <libpq-fe.h>
#include <stdexcept>

namespace {

// The cluster for this run, gone when the benchmark ends.
class Cluster {
public:
    Cluster()
        : m_dir(QDir::tempPath() + QStringLiteral("/motrino-bench-pg-%1").arg(QCoreApplication::applicationPid()))
    {
        if (QProcess::execute(QStringLiteral(PG_CLUSTER_SCRIPT), {QStringLiteral("start"), m_dir}) != 0)
            throw std::runtime_error("the PostgreSQL cluster did not start");
    }
    ~Cluster() { QProcess::execute(QStringLiteral(PG_CLUSTER_SCRIPT), {QStringLiteral("stop"), m_dir}); }
    QString url(const QString& database) const
    {
        return QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(database, m_dir);
    }

private:
    QString m_dir;
};

PGconn* connect(const QString& url)
{
    PGconn* conn = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn));
    return conn;
}

void run(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    PQclear(r);
}

// Reads every column of every row of the ten tables and touches each value.
qint64 plainRead(PGconn* conn)
{
    qint64 touched = 0;
    for (const TableDef& table : Schema::tables()) {
        PGresult* r = PQexec(conn, ("SELECT * FROM \"" + table.name + "\"").toUtf8().constData());
        const int rows = PQntuples(r), cols = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c)
                touched += PQgetisnull(r, i, c) ? 0 : PQgetlength(r, i, c) + (PQgetvalue(r, i, c)[0] & 1);
        PQclear(r);
    }
    return touched;
}

// One plain commit of one tyre row's maker.
void plainCommit(PGconn* conn, int id, int serial)
{
    const QByteArray maker = "Plain " + QByteArray::number(serial);
    const QByteArray key = QByteArray::number(id);
    const char* values[] = {maker.constData(), key.constData()};
    run(conn, "BEGIN");
    PGresult* r = PQexecParams(conn, "UPDATE \"Gume\" SET \"Proizvodac\" = $1 WHERE \"ID\" = $2", 2, nullptr, values,
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    PQclear(r);
    run(conn, "COMMIT");
}

} // namespace

int measure(int argc, char** argv);

int main(int argc, char** argv)
{
    try {
        return measure(argc, argv);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_postgres: " << e.what() << "\n";
        return 1;
    }
}

int measure(int argc, char** argv)
{
    DateTimes::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int vehicles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 500;
    const int rows = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 20;

    out << "Starting a throwaway PostgreSQL cluster...\n";
    out.flush();
    const Cluster cluster;
    {
        PGconn* admin = connect(cluster.url(QStringLiteral("postgres")));
        run(admin, "CREATE DATABASE bench");
        PQfinish(admin);
    }
    const QString url = cluster.url(QStringLiteral("bench"));
    out << "Building a fleet of " << vehicles << " vehicles with " << rows
        << " rows per vehicle in each detail table...\n";
    out.flush();
    DemoFleet::Options options;
    options.vehicles = vehicles;
    options.rowsPerTable = rows;
    options.variableRows = false;
    options.pictures = false;
    QString error;
    if (!DemoFleet::createFile(url, options, &error)) {
        out << "Cannot build the fleet: " << error << "\n";
        return 1;
    }

    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.Konekcija.setLocation(url);
    dm.SignedInUser = QStringLiteral("Bench");
    PGconn* plain = connect(url);

    const double ours = bestOfMs(3, [&] { dm.openAllTables(); });
    qint64 sink = 0;
    const double raw = bestOfMs(3, [&] { sink += plainRead(plain); });
    out << QString::asprintf("load all ten tables (OpenTable):      %9.2f ms\n", ours);
    out << QString::asprintf("plain libpq read of the same rows:    %9.2f ms\n", raw);
    out << QString::asprintf("ratio ours / plain:                   %9.2f\n", ours / raw);

    // One tyre row of the first vehicle, posted again and again: each post is
    // stamped and written at once, its loaded values checked by the server.
    dm.TVozilo_Osnovno.first();
    dm.TGume.first();
    const int tyre = dm.TGume.integer(QStringLiteral("ID"));
    constexpr int Posts = 100;
    int serial = 0;
    const double post =
        bestOfMs(3,
                 [&] {
                     for (int i = 0; i < Posts; ++i) {
                         dm.TGume.edit();
                         dm.TGume.setText(QStringLiteral("Proizvodac"), QStringLiteral("Ours %1").arg(++serial));
                         dm.TGume.post();
                     }
                 })
        / Posts;
    const double commit = bestOfMs(3,
                                   [&] {
                                       for (int i = 0; i < Posts; ++i)
                                           plainCommit(plain, tyre, ++serial);
                                   })
        / Posts;
    const double reconnecting = bestOfMs(3,
                                         [&] {
                                             for (int i = 0; i < Posts; ++i) {
                                                 PGconn* once = connect(url);
                                                 plainCommit(once, tyre, ++serial);
                                                 PQfinish(once);
                                             }
                                         })
        / Posts;
    PQfinish(plain);
    if (!ports.messages.shown.isEmpty()) {
        out << "A post failed: " << ports.messages.shown.first().text << "\n";
        return 1;
    }
    out << QString::asprintf("one sub-record post (kept connection): %8.3f ms\n", post);
    out << QString::asprintf("one plain libpq commit of the row:     %8.3f ms\n", commit);
    out << QString::asprintf("ratio ours / plain:                    %8.2f\n", post / commit);
    out << QString::asprintf("plain commit with a connection of its own: %8.3f ms (%.1f times the kept one)\n",
                             reconnecting, reconnecting / commit);
    out << "(values touched by the plain read: " << sink << ")\n";
    return 0;
}
