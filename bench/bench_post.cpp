// One tyre row posted through the program (stamp, derived total, open, write,
// close) against one plain SQLite transaction that writes the same row with
// its own open and close, side by side in one run.

#include "BenchFleet.h"
#include "data/TDM1.h"

#include "support/TestPorts.h"

#include <QCoreApplication>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Opens the file, writes the row's fields by its key in one transaction, closes.
void plainPost(const QByteArray& path, int id, int km)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_busy_timeout(db, 5000);
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* stmt = nullptr;
    check(
        sqlite3_prepare_v2(
            db,
            "UPDATE Gume SET Proizvodac = ?, Montaza_Datum = ?, Montaza_KM = ?, Demontaza_Datum = ?, Demontaza_KM = ?,"
            " Ukupno = ?, IND_Oznaka = ?, IND_Brzina = ?, Tip_Gume = ?, Korisnik = ?, Vrijeme = ?, IDVozilo = ?"
            " WHERE ID = ?",
            -1, &stmt, nullptr),
        db);
    sqlite3_bind_text(stmt, 1, "Sava", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, "2024-03-01 00:00:00.000", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 3, km);
    sqlite3_bind_text(stmt, 4, "2024-09-01 00:00:00.000", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 5, km + 20000);
    sqlite3_bind_int(stmt, 6, 20000);
    sqlite3_bind_text(stmt, 7, "H", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 8, 210);
    sqlite3_bind_text(stmt, 9, "Summer", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 10, "Administrator", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 11, "2026-01-01 12:00:00.000", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 12, 1);
    sqlite3_bind_int(stmt, 13, id);
    check(sqlite3_step(stmt), db);
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int vehicles = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2000;
    const int rows = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
    const int posts = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 200;
    out << "Building a fleet of " << vehicles << " vehicles with " << rows
        << " rows per vehicle in each detail table...\n";
    out.flush();
    BenchFleet fleet(vehicles, rows);
    const QByteArray path = fleet.path().toUtf8();

    TestPorts ports;
    TDM1 dm(ports.ports());
    dm.SignedInUser = QStringLiteral("Administrator");
    dm.openAllTables();
    Dataset& tyres = dm.TGume;
    // The plain side writes another row of the same vehicle, so that the
    // program's loaded values stay those of the file.
    tyres.last();
    const int otherId = tyres.integer(QStringLiteral("ID"));
    tyres.first();

    // Alternating rounds, so that both sides meet the same state of the machine.
    std::vector<double> ours, plain;
    for (int i = 0; i < posts; ++i) {
        auto start = Clock::now();
        tyres.edit();
        tyres.setInteger(QStringLiteral("Montaza_KM"), 1000 + i);
        tyres.post();
        ours.push_back(msSince(start));
        start = Clock::now();
        plainPost(path, otherId, 1000 + i);
        plain.push_back(msSince(start));
    }
    // Where our time goes: the post in memory (stamp, derived total, the row
    // put in its place) and the write (open, batch, close), timed apart.
    std::vector<double> inMemory, written;
    const auto afterPost = tyres.afterPost;
    tyres.afterPost = nullptr;
    for (int i = 0; i < posts; ++i) {
        auto start = Clock::now();
        tyres.edit();
        tyres.setInteger(QStringLiteral("Montaza_KM"), 5000 + i);
        tyres.post();
        inMemory.push_back(msSince(start));
        start = Clock::now();
        dm.apply(tyres);
        written.push_back(msSince(start));
    }
    tyres.afterPost = afterPost;
    if (!ports.messages.shown.isEmpty())
        qFatal("the post failed: %s", qPrintable(ports.messages.shown.first().text));

    const double a = median(ours), b = median(plain);
    out << QString::asprintf("post one tyre row (stamp, open, write, close): %8.3f ms (median of %d)\n", a, posts);
    out << QString::asprintf("plain SQLite transaction, own open and close:  %8.3f ms\n", b);
    out << QString::asprintf("ratio ours / plain:                            %8.2f\n", a / b);
    out << QString::asprintf("  of which the post in memory:                 %8.3f ms\n", median(inMemory));
    out << QString::asprintf("  and the write (open, batch, close):          %8.3f ms\n", median(written));
    return 0;
}
