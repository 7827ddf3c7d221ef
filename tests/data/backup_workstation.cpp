// Another workstation in its own process, for the backup tests.
//   backup_workstation write-batches DB        writes batches of tyre rows until killed
//   backup_workstation hold-lock DB            starts a write, prints "locked", waits until killed
//   backup_workstation start-up DB NOW GOFILE  waits for GOFILE, then runs the start-up backup
//                                              at the local time NOW (yyyyMMddHHmmss) and prints its outcome

#include "data/AutomaticBackup.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SqliteSession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <sqlite3.h>

namespace {

// Each insert writes 40 rows together.
constexpr int BatchRows = 40;

// Runs until killed, inserting one batch per pass; rows are marked "batch-N" in Proizvodac and
// numbered 0 to 39 in Montaza_KM.
int writeBatches(const QString& path)
{
    const TableDef& gume = Schema::table(QStringLiteral("Gume"));
    const int marker = gume.fieldIndex(QStringLiteral("Proizvodac"));
    const int vehicle = gume.fieldIndex(QStringLiteral("IDVozilo"));
    const int km = gume.fieldIndex(QStringLiteral("Montaza_KM"));
    for (int batch = 1;; ++batch) {
        std::vector<QVector<QVariant>> rows(BatchRows, QVector<QVariant>(gume.fields.size()));
        for (int i = 0; i < BatchRows; ++i) {
            rows[i][marker] = QStringLiteral("batch-%1").arg(batch);
            rows[i][vehicle] = 1;
            rows[i][km] = i;
        }
        // A Busy refusal retries the same batch with a new session; any other error is printed and
        // ends the process with 1.
        for (;;) {
            try {
                SqliteSession session(path);
                session.insertRows(gume, rows);
                break;
            } catch (const DatabaseError& e) {
                if (e.kind() != DatabaseError::Kind::Busy) {
                    QTextStream(stderr) << e.text() << "\n";
                    return 1;
                }
            }
        }
    }
}

// BEGIN IMMEDIATE takes the write lock and the DELETE starts a write that is never committed;
// "locked" is printed only once both have succeeded.
int holdLock(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM \"Gume\";", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    QTextStream(stdout) << "locked" << Qt::endl;
    for (;;)
        QThread::sleep(1);
}

int startUp(const QString& path, const QString& now, const QString& go)
{
    // Polls every 200 microseconds until the go file appears.
    while (!QFileInfo::exists(go))
        QThread::usleep(200);
    const AutomaticBackup::Result result =
        AutomaticBackup::run(path, QDateTime::fromString(now, QStringLiteral("yyyyMMddHHmmss")));
    // Indexed by the result kind's integer value, so this order must match the enum's.
    const char* kinds[] = {"made", "not due", "skipped", "failed"};
    QTextStream(stdout) << kinds[int(result.kind)] << " " << result.text << Qt::endl;
    return result.kind == AutomaticBackup::Result::Kind::Failed ? 1 : 0;
}

} // namespace

// Exits with 100 for an unknown mode or a wrong number of arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("write-batches"))
        return writeBatches(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("hold-lock"))
        return holdLock(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("start-up"))
        return startUp(args[1], args[2], args[3]);
    return 100;
}
