// Backups of the database file: made while another workstation writes, named
// by the clock, thinned out over a year, put back all or nothing.

#include "data/AutomaticBackup.h"
#include "data/BackgroundBackup.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseFile.h"
#include "tools/DemoFleet.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using DatabaseBackup::Failure;

namespace {

// A fleet database "garvik.dbfx" in a folder of its own.
struct Fleet {
    // Declared before db and folder so their initialisers can call dir.filePath; the folder, the
    // database and the backups go away together when the Fleet does.
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("garvik.dbfx"));
    // Only a path: make is expected to create this folder itself, and tests that put files in it
    // first mkpath it themselves.
    QString folder = dir.filePath(QStringLiteral("backups"));

    // Pictures are off to keep the file small; a failure ends the whole test program through
    // qFatal rather than one test.
    explicit Fleet(int vehicles = 12, int rows = 4)
    {
        DemoFleet::Options options;
        options.vehicles = vehicles;
        options.rowsPerTable = rows;
        options.pictures = false;
        QString error;
        if (!DemoFleet::createFile(db, options, &error))
            qFatal("cannot create the fleet: %s", qPrintable(error));
    }
    // Names a file beside the database, outside the backups folder, where a restore sets the
    // current file aside.
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Returns the first column of the first row as text, or an empty string when the file cannot be
// opened, the statement fails or there is no row. A NULL result, such as group_concat over no
// rows, also comes back empty, and the restore test polls on that. The 5 s busy timeout lets a
// read wait while the writer process holds its lock.
QString scalar(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Opens with CREATE so it can also make new databases such as other.db. The connection is closed
// before the check, and a failed check returns only from this helper while the calling test goes
// on and is reported failed.
void exec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(sql));
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, so the file holds exactly data afterwards; a missing file is created.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Every file in a folder, hidden ones too, sorted.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

QDateTime at(const char* stamp)
{
    // Minute precision, so seconds are always zero: "2025-03-04 09:15" leads to a backup name
    // ending in 20250304-091500.
    return QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The month and day of each backup in the folder, oldest first.
QStringList daysKept(const Fleet& fleet)
{
    QStringList days;
    // list returns the newest backup first (see the check on listed.first()), so prepending turns
    // the order round to oldest first.
    const QList<DatabaseBackup::Entry> entries = DatabaseBackup::list(fleet.folder, fleet.db);
    for (const DatabaseBackup::Entry& e : entries)
        days.prepend(e.taken.toString(QStringLiteral("MM-dd")));
    return days;
}

// The helper program is given by a build define and run in the modes write-batches, hold-lock and
// start-up, so locks are held by a separate process, as with a real second workstation.
const QString Workstation = QStringLiteral(BACKUP_WORKSTATION);

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT

private slots:
    void backupIsACheckedCopyNamedByTheClock()
    {
        Fleet fleet;
        // A fixed clock makes the backup names predictable.
        const QDateTime now = at("2025-03-04 09:15");
        const DatabaseBackup::Outcome first = DatabaseBackup::make(fleet.db, fleet.folder, now);
        QVERIFY2(first.ok(), qPrintable(first.text));
        // The name is the database's base name, the clock down to the second, and the database's
        // own suffix.
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("garvik-20250304-091500.dbfx"));
        QCOMPARE(DatabaseFile::check(first.path), QStringList());
        QCOMPARE(DatabaseBackup::vehicleCount(first.path), std::optional<int>(12));
        // Same number of Gume rows in the copy as in the source.
        QCOMPARE(scalar(first.path, "SELECT count(*) FROM Gume"), scalar(fleet.db, "SELECT count(*) FROM Gume"));

        // A second backup in the same second takes the next second's name.
        const DatabaseBackup::Outcome second = DatabaseBackup::make(fleet.db, fleet.folder, now);
        // 09:15:00 is taken, so the clock is moved on one second to 09:15:01.
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("garvik-20250304-091501.dbfx"));
        QCOMPARE(filesIn(fleet.folder), QStringList({"garvik-20250304-091500.dbfx", "garvik-20250304-091501.dbfx"}));
        const QList<DatabaseBackup::Entry> listed = DatabaseBackup::list(fleet.folder, fleet.db);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.first().path, second.path);
        // The size in the entry is the size of the file on disk.
        QCOMPARE(listed.first().size, QFileInfo(second.path).size());

        // A backup stopped by the program's end leaves nothing behind.
        std::atomic<bool> stop{true};
        DatabaseBackup::Options options;
        options.cancel = &stop;
        QCOMPARE(int(DatabaseBackup::make(fleet.db, fleet.folder, now, options).failure), int(Failure::Cancelled));
        QCOMPARE(filesIn(fleet.folder).size(), 2);
    }

    void backupRefusesWhatIsNotAFleetDatabase_data()
    {
        // One row per kind of source that make must refuse, with the Failure value it must report.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("failure");
        // clang-format off
        QTest::newRow("missing") << QByteArray() << QString() << int(Failure::Missing);
        QTest::newRow("text file") << QByteArray("not a database\n") << QString() << int(Failure::NotOurs);
        // No content, but exec creates the file with a table that has nothing to do with a fleet.
        QTest::newRow("other database") << QByteArray() << QStringLiteral("CREATE TABLE t (x)") << int(Failure::NotOurs);
        // clang-format on
    }
    void backupRefusesWhatIsNotAFleetDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sql);
        QFETCH(int, failure);
        QTemporaryDir dir;
        const QString db = dir.filePath("garvik.dbfx");
        // Empty content means no file is written, so the "missing" row leaves no database at all.
        if (!content.isEmpty())
            write(db, content);
        if (!sql.isEmpty())
            exec(db, sql);
        const DatabaseBackup::Outcome outcome =
            DatabaseBackup::make(db, dir.filePath("backups"), at("2025-03-04 09:15"));
        QCOMPARE(int(outcome.failure), failure);
        // The message names the file in native separators, so the user sees which file was
        // refused.
        QVERIFY(outcome.text.contains(QDir::toNativeSeparators(db)));
        // filesIn of a folder that does not exist is also empty, so this holds whether or not make
        // created the folder.
        QCOMPARE(filesIn(dir.filePath("backups")), QStringList());
    }

    // Another workstation writes batches of 40 tyre rows as fast as it can
    // while backups are taken: each backup is sound and holds every batch
    // whole or not at all, the ones committed before it started included.
    void backupWhileAnotherProcessWritesIsConsistent()
    {
        // A larger fleet gives more pages to copy, so the writer's commits can fall between the
        // copy steps.
        Fleet fleet(150, 8);
        QProcess writer;
        writer.start(Workstation, {"write-batches", fleet.db});
        QVERIFY(writer.waitForStarted());
        // Counts distinct batch labels, that is, whole batches committed.
        auto batches = [](const QString& path) {
            return scalar(path, "SELECT count(DISTINCT Proizvodac) FROM Gume WHERE Proizvodac LIKE 'batch-%'").toInt();
        };
        // Waits until at least three batches are committed, so every backup starts against a file
        // that is already being written.
        QTRY_VERIFY_WITH_TIMEOUT(batches(fleet.db) >= 3, 20000);

        struct Round {
            int pagesPerStep;
            int restartsBeforeHolding;
        };
        // Tiny steps invite restarts and then the held read lock; the default copies in one go.
        const Round rounds[] = {{4, 3}, {DatabaseBackup::Options().pagesPerStep, 3}};
        // Advances by a minute per round (09:00, then 09:01) so the two backups never share a
        // name.
        int minute = 0;
        for (const Round& round : rounds) {
            DatabaseBackup::Options options;
            options.pagesPerStep = round.pagesPerStep;
            options.restartsBeforeHolding = round.restartsBeforeHolding;
            // A long busy timeout, so waiting for the writer's lock does not end in a failure.
            options.busyTimeoutMs = 20000;
            // Counted before make starts: the copy must hold at least these batches.
            const int before = batches(fleet.db);
            const DatabaseBackup::Outcome outcome =
                DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:00").addSecs(60 * minute++), options);
            QVERIFY2(outcome.ok(), qPrintable(outcome.text));
            QCOMPARE(DatabaseFile::check(outcome.path), QStringList());
            const int copied = batches(outcome.path);
            QVERIFY2(copied >= before, qPrintable(QStringLiteral("%1 batches, %2 before").arg(copied).arg(before)));
            // Batches are numbered from 1 in the order they were committed, each of 40 rows.
            QCOMPARE(scalar(outcome.path, "SELECT count(*) FROM Gume WHERE Proizvodac LIKE 'batch-%'").toInt(),
                     copied * 40);
            // The highest batch number must equal the count, so batches 1 to copied are all
            // present. For example, batches 1, 2 and 4 would give a count of 3 and a maximum of 4,
            // and fail.
            QCOMPARE(scalar(outcome.path,
                            "SELECT max(CAST(substr(Proizvodac, 7) AS INTEGER)) FROM Gume "
                            "WHERE Proizvodac LIKE 'batch-%'")
                         .toInt(),
                     copied);
        }
        // The writer must still be running; if it died early, its error output is shown.
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        // The writer never stops by itself.
        writer.kill();
        writer.waitForFinished();
    }

    void restorePutsTheBackupInPlaceAndKeepsTheCurrentFile()
    {
        Fleet fleet;
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        QVERIFY(backup.ok());
        // Kept to show that the restore brings back the tyre count as well as the vehicles.
        const QString tyres = scalar(fleet.db, "SELECT count(*) FROM Gume");
        // With foreign keys on, the delete also applies the ON DELETE rules of the tables that
        // refer to these vehicles.
        exec(fleet.db, "PRAGMA foreign_keys = ON; DELETE FROM Vozilo_Osnovno WHERE ID <= 5");
        // 12 vehicles less the 5 with ID 1 to 5.
        QCOMPARE(scalar(fleet.db, "SELECT count(*) FROM Vozilo_Osnovno"), QStringLiteral("7"));
        // The exact bytes the file set aside must hold after the restore.
        const QByteArray current = bytes(fleet.db);

        const DatabaseBackup::Outcome restored = DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:30"));
        QVERIFY2(restored.ok(), qPrintable(restored.text));
        // The current file is set aside beside the database, not in the backups folder, named by
        // the restore's clock.
        QCOMPARE(restored.path, fleet.path("garvik-before-restore-20250305-173000.dbfx"));
        QCOMPARE(bytes(restored.path), current);
        // Back to the 12 vehicles the backup was taken with.
        QCOMPARE(scalar(fleet.db, "SELECT count(*) FROM Vozilo_Osnovno"), QStringLiteral("12"));
        QCOMPARE(scalar(fleet.db, "SELECT count(*) FROM Gume"), tyres);
        QCOMPARE(DatabaseFile::check(fleet.db), QStringList());
        // The restore leaves no journal behind.
        QVERIFY(!QFileInfo::exists(fleet.db + "-journal"));
        // Nothing but the database, the file kept aside and the backups folder.
        QCOMPARE(QDir(fleet.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"backups", "garvik-before-restore-20250305-173000.dbfx", "garvik.dbfx"}));
    }

    // Another workstation keeps writing batches through a restore. Every
    // batch lands whole in exactly one of the two files: before the restore in
    // the file kept aside, after it in the restored file. None is lost, none is
    // doubled, and both files stay sound.
    void restoreWhileAnotherProcessWritesLosesNothing()
    {
        // Backed up before the writer starts, so this backup holds no batches at all.
        Fleet fleet(60, 4);
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        QVERIFY(backup.ok());
        QProcess writer;
        writer.start(Workstation, {"write-batches", fleet.db});
        QVERIFY(writer.waitForStarted());
        // Sorted, comma-joined distinct batch numbers, such as "1,2,3"; empty while there are
        // none.
        const QString batchNumbers =
            "SELECT group_concat(n) FROM (SELECT DISTINCT CAST(substr(Proizvodac, 7) AS INTEGER) AS n "
            "FROM Gume WHERE Proizvodac LIKE 'batch-%' ORDER BY n)";
        // At least one batch must be in the file before the restore, so the file set aside holds
        // some.
        QTRY_VERIFY_WITH_TIMEOUT(!scalar(fleet.db, batchNumbers).isEmpty(), 20000);

        DatabaseBackup::Options options;
        options.busyTimeoutMs = 20000;
        const DatabaseBackup::Outcome restored =
            DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:30"), options);
        QVERIFY2(restored.ok(), qPrintable(restored.text));
        // The restored file started without batches, so this waits until the writer has committed
        // into it.
        QTRY_VERIFY_WITH_TIMEOUT(!scalar(fleet.db, batchNumbers).isEmpty(), 20000);
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        writer.kill();
        writer.waitForFinished();

        QList<int> numbers;
        // The file set aside first and the restored file second, so the numbers join in the order
        // they were written.
        for (const QString& file : {restored.path, fleet.db}) {
            // Opening the file for writing rolls back the batch the killed writer left half done.
            QCOMPARE(scalar(file, "SELECT count(*) FROM Gume WHERE Proizvodac LIKE 'batch-%'").toInt(),
                     40
                         * scalar(file, "SELECT count(DISTINCT Proizvodac) FROM Gume WHERE Proizvodac LIKE 'batch-%'")
                               .toInt());
            QCOMPARE(DatabaseFile::check(file), QStringList());
            for (const QString& n : scalar(file, batchNumbers).split(',', Qt::SkipEmptyParts))
                numbers << n.toInt();
        }
        // At least one batch from each file, as the two waits ensure.
        QVERIFY(numbers.size() >= 2);
        // Together the numbers must run 1, 2, 3 and so on with no gap or repeat. For example,
        // "1,2,3" set aside and "4,5" restored pass, while a batch found in both files gives a
        // repeat, and one found in neither gives a gap.
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), i + 1);
    }

    void restoreRefusesADamagedBackup_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("text file") << "text";
        QTest::newRow("cut in half") << "truncate";
        QTest::newRow("a page overwritten") << "page";
        QTest::newRow("a table missing") << "drop";
        QTest::newRow("another program's database") << "foreign";
    }
    void restoreRefusesADamagedBackup()
    {
        QFETCH(QString, damage);
        Fleet fleet;
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        QVERIFY(backup.ok());
        // Each damage starts from a good backup's bytes.
        QByteArray content = bytes(backup.path);
        if (damage == "text")
            content = "garvik\n";
        else if (damage == "truncate")
            content.truncate(content.size() / 2);
        else if (damage == "page")
            content.replace(content.size() - 3 * 4096, 4096, QByteArray(4096, '\x5a'));
        // These two change the backup through SQLite instead of its bytes.
        if (damage == "drop")
            exec(backup.path, "DROP TABLE Kilometri");
        else if (damage == "foreign") {
            // Removed first, so exec creates a fresh database holding only table t.
            QFile::remove(backup.path);
            exec(backup.path, "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
        } else
            write(backup.path, content);
        // The current file is changed, so a restore that went through would show in its bytes.
        exec(fleet.db, "DELETE FROM Gume");
        const QByteArray current = bytes(fleet.db);

        const DatabaseBackup::Outcome restored = DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:30"));
        QCOMPARE(int(restored.failure), int(Failure::Damaged));
        QVERIFY2(restored.text.contains("is not a sound backup, so nothing was restored"), qPrintable(restored.text));
        QCOMPARE(bytes(fleet.db), current);
        // Only files are listed, so the backups folder is left out: neither a file set aside nor a
        // journal may remain.
        QCOMPARE(QDir(fleet.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"garvik.dbfx"}));
    }

    // A workstation in the middle of a write holds the file: the restore
    // waits a moment, then refuses and changes nothing.
    void restoreRefusesAFileThatAnotherWorkstationIsWriting()
    {
        Fleet fleet;
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        QVERIFY(backup.ok());
        // Changes the current file so that it differs from the backup.
        exec(fleet.db, "DELETE FROM Leasing");
        const QByteArray current = bytes(fleet.db);
        QProcess holder;
        holder.start(Workstation, {"hold-lock", fleet.db});
        // The helper prints "locked" once it holds the lock; only then does the restore start.
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        DatabaseBackup::Options options;
        // Short, so the refusal comes after 300 ms instead of the default wait.
        options.busyTimeoutMs = 300;
        const DatabaseBackup::Outcome restored =
            DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:30"), options);
        QCOMPARE(int(restored.failure), int(Failure::Busy));
        QVERIFY2(restored.text.contains("is in use: another workstation is writing to it"), qPrintable(restored.text));
        QCOMPARE(bytes(fleet.db), current);
        // A refused restore sets nothing aside either.
        QVERIFY(!QFileInfo::exists(fleet.path("garvik-before-restore-20250305-173000.dbfx")));
        // Ending the helper releases its lock.
        holder.kill();
        holder.waitForFinished();

        // Once the workstation is gone the same restore goes through.
        const DatabaseBackup::Outcome again =
            DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:31"), options);
        QVERIFY2(again.ok(), qPrintable(again.text));
        // The Leasing rows deleted earlier are back.
        QCOMPARE(scalar(fleet.db, "SELECT count(*) FROM Leasing"), scalar(backup.path, "SELECT count(*) FROM Leasing"));
    }

    // The cases a restore exists for: the file is gone, or SQLite cannot read it
    // at all. An unreadable file goes aside as it is, with its journal.
    void restoreReplacesAMissingOrUnreadableFile_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::newRow("missing") << QByteArray();
        // 8192 bytes of one repeated byte, which SQLite cannot read as a database.
        QTest::newRow("unreadable, with a journal") << QByteArray(8192, '\x07');
    }
    void restoreReplacesAMissingOrUnreadableFile()
    {
        QFETCH(QByteArray, current);
        Fleet fleet;
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        QVERIFY(backup.ok());
        // The missing row leaves no file, and the other row puts the unreadable bytes in its
        // place.
        QFile::remove(fleet.db);
        if (!current.isEmpty()) {
            write(fleet.db, current);
            write(fleet.db + "-journal", "journal of the damaged file");
        }
        const DatabaseBackup::Outcome restored = DatabaseBackup::restore(backup.path, fleet.db, at("2025-03-05 17:30"));
        QVERIFY2(restored.ok(), qPrintable(restored.text));
        QCOMPARE(DatabaseFile::check(fleet.db), QStringList());
        QCOMPARE(DatabaseBackup::vehicleCount(fleet.db), std::optional<int>(12));
        // The journal of the unreadable file must not stay beside the restored one; it moves with
        // the file set aside.
        QVERIFY(!QFileInfo::exists(fleet.db + "-journal"));
        if (current.isEmpty()) {
            // With no file to set aside, the path is empty.
            QCOMPARE(restored.path, QString());
        } else {
            QCOMPARE(restored.path, fleet.path("garvik-before-restore-20250305-173000.dbfx"));
            QCOMPARE(bytes(restored.path), current);
            QCOMPARE(bytes(restored.path + "-journal"), QByteArray("journal of the damaged file"));
        }
    }

    void restoreLeavesAnotherProgramsDatabaseAlone()
    {
        Fleet fleet;
        const DatabaseBackup::Outcome backup = DatabaseBackup::make(fleet.db, fleet.folder, at("2025-03-04 09:15"));
        const QString other = fleet.path("other.db");
        exec(other, "CREATE TABLE t (x)");
        const QByteArray before = bytes(other);
        // Aimed at a database that is not a fleet: refused as NotOurs and left byte for byte as it
        // was.
        const DatabaseBackup::Outcome restored = DatabaseBackup::restore(backup.path, other, at("2025-03-05 17:30"));
        QCOMPARE(int(restored.failure), int(Failure::NotOurs));
        QCOMPARE(bytes(other), before);
    }

    void dueWhenNoBackupIsWithinADay_data()
    {
        // Together the rows show the rule: a backup under a day old counts, and so does one from a
        // clock a few minutes ahead, but not one from a week ahead.
        QTest::addColumn<QList<qint64>>("ageSecs"); // of the backups present; negative: from a clock ahead of ours
        QTest::addColumn<bool>("due");
        QTest::newRow("none") << QList<qint64>{} << true;
        QTest::newRow("one just under a day old") << QList<qint64>{24 * 3600 - 1} << false;
        QTest::newRow("one a day old") << QList<qint64>{24 * 3600} << true;
        QTest::newRow("old ones and a fresh one") << QList<qint64>{90 * 24 * 3600, 3 * 24 * 3600, 600} << false;
        QTest::newRow("one from a clock a little ahead") << QList<qint64>{-300} << false;
        QTest::newRow("one from a clock a week ahead") << QList<qint64>{-7 * 24 * 3600} << true;
    }
    void dueWhenNoBackupIsWithinADay()
    {
        QFETCH(QList<qint64>, ageSecs);
        QFETCH(bool, due);
        const QDateTime now = at("2025-06-10 08:00");
        QList<DatabaseBackup::Entry> backups;
        for (qint64 age : ageSecs)
            backups.append({QStringLiteral("b%1").arg(age), now.addSecs(-age), 1});
        QCOMPARE(AutomaticBackup::due(backups, now), due);
    }

    // Start-ups every day of 2025 at 09:00 and again at 17:00, with three
    // weeks of holiday in August: one backup a day, and the rotation keeps the
    // newest of the 7 latest days, the 4 latest weeks and the 12 latest months.
    void rotationAcrossASimulatedYear()
    {
        // The smallest fleet keeps the 344 backups quick.
        Fleet fleet(1, 2);
        QVERIFY(QDir().mkpath(fleet.folder));
        // A text file, a file set aside by a restore, and a backup of another base name, none of
        // which rotation may touch.
        const QStringList others = {"notes.txt", "garvik-before-restore-20241230-100000.dbfx",
                                    "fleet-20241231-090000.dbfx"};
        for (const QString& name : others)
            write(fleet.folder + "/" + name, "kept");
        int made = 0;
        for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1)) {
            // 4 to 24 August inclusive: 21 days without a start-up.
            if (day >= QDate(2025, 8, 4) && day <= QDate(2025, 8, 24))
                continue;
            // Yesterday's 09:00 backup is exactly a day old, which counts as due, as the "one a
            // day old" row shows.
            const AutomaticBackup::Result morning = AutomaticBackup::run(fleet.db, QDateTime(day, QTime(9, 0)));
            QVERIFY2(morning.kind == AutomaticBackup::Result::Kind::Made, qPrintable(day.toString() + morning.text));
            ++made;
            // Only eight hours after the morning backup, so not due.
            const AutomaticBackup::Result evening = AutomaticBackup::run(fleet.db, QDateTime(day, QTime(17, 0)));
            QVERIFY(evening.kind == AutomaticBackup::Result::Kind::NotDue);
            // Never more than one backup for each of the 23 slots.
            QVERIFY(daysKept(fleet).size() <= 7 + 4 + 12);
            if (day == QDate(2025, 8, 25)) {
                // The 7 latest days that have a backup reach back across the holiday.
                QCOMPARE(daysKept(fleet),
                         QStringList({"01-31", "02-28", "03-31", "04-30", "05-31", "06-30", "07-20", "07-27", "07-29",
                                      "07-30", "07-31", "08-01", "08-02", "08-03", "08-25"}));
            }
        }
        QCOMPARE(made, 365 - 21);
        // At the year's end, December 31 is a Wednesday. The seven latest days are 12-25 to 12-31,
        // and the weeks ending on Sunday add 12-21 and 12-14, while the week of 12-31 and that of
        // 12-28 are already kept. The newest backup of each month adds 01-31 to 11-30. That makes
        // 20 files.
        QCOMPARE(daysKept(fleet), QStringList({"01-31", "02-28", "03-31", "04-30", "05-31", "06-30", "07-31",
                                               "08-31", "09-30", "10-31", "11-30", "12-14", "12-21", "12-25",
                                               "12-26", "12-27", "12-28", "12-29", "12-30", "12-31"}));
        // Only this database's backups are rotated: nothing else in the folder is touched.
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(fleet.folder + "/" + name), qPrintable(name));
    }

    void startUpSkipsWhileAnotherWorkstationMakesTheBackup()
    {
        Fleet fleet;
        QVERIFY(QDir().mkpath(fleet.folder));
        // The same lock file name in the backups folder that the start-up uses, held here as if by
        // another workstation.
        QLockFile other(fleet.folder + "/.backup.lock");
        // A timeout of 0 takes the lock at once or fails; it does not wait.
        QVERIFY(other.tryLock(0));
        const AutomaticBackup::Result result = AutomaticBackup::run(fleet.db, at("2025-03-04 09:15"));
        QVERIFY(result.kind == AutomaticBackup::Result::Kind::Skipped);
        QCOMPARE(result.text, QStringLiteral("Another workstation is making the backup."));
        QVERIFY(DatabaseBackup::list(fleet.folder, fleet.db).isEmpty());
        other.unlock();
        // Once the lock is free, the next start-up makes the backup.
        QVERIFY(AutomaticBackup::run(fleet.db, at("2025-03-04 09:16")).kind == AutomaticBackup::Result::Kind::Made);
    }

    void startUpMakesNoBackupOfAServerDatabase()
    {
        const AutomaticBackup::Result result =
            AutomaticBackup::run("postgresql://fleet.example/garvik", at("2025-03-04 09:15"));
        QVERIFY(result.kind == AutomaticBackup::Result::Kind::Skipped);
        QVERIFY2(result.text.contains("pg_dump"), qPrintable(result.text));
    }

    void twoWorkstationsStartingAtOnceMakeOneBackup()
    {
        // A large fleet makes each backup take long enough for the two start-ups to overlap.
        Fleet fleet(300, 8);
        // The go file is passed to both processes and written only once both have started.
        const QString go = fleet.path("go");
        QProcess a, b;
        // The second workstation's clock runs two minutes ahead.
        a.start(Workstation, {"start-up", fleet.db, "20250304091500", go});
        b.start(Workstation, {"start-up", fleet.db, "20250304091700", go});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        write(go, "go");
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        const QString outcomes = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
        // Across both outputs, exactly one start-up reports "made".
        QCOMPARE(outcomes.count(QStringLiteral("made")), 1);
        QCOMPARE(DatabaseBackup::list(fleet.folder, fleet.db).size(), 1);
        // No temporary ".part" file is left by the start-up that did not make the backup.
        QCOMPARE(filesIn(fleet.folder).filter(".part"), QStringList());
    }

    void backgroundBackupReportsAFailureOnce()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath("garvik.dbfx");
        // A text file, so the background backup must fail.
        write(db, "not a database");
        BackgroundBackup backup(db);
        QSignalSpy failed(&backup, &BackgroundBackup::failed);
        backup.start();
        QVERIFY(failed.wait(20000));
        QCOMPARE(
            failed.first().first().toString(),
            QStringLiteral("Automatic backup failed: %1 is not a fleet database.").arg(QDir::toNativeSeparators(db)));
        // Waits a little longer, so that a second failed signal would be caught.
        QTest::qWait(100);
        QCOMPARE(failed.size(), 1);
    }

    void backgroundBackupRunsBesideTheCaller()
    {
        Fleet fleet;
        {
            // The backup must arrive while the caller goes on; the object is destroyed at the end
            // of the block.
            BackgroundBackup backup(fleet.db);
            QSignalSpy failed(&backup, &BackgroundBackup::failed);
            backup.start();
            QTRY_COMPARE_WITH_TIMEOUT(DatabaseBackup::list(fleet.folder, fleet.db).size(), 1, 20000);
            QCOMPARE(failed.size(), 0);
        }
        // Ending the program while a backup runs stops it without leaving half a file.
        QDir(fleet.folder).removeRecursively();
        {
            BackgroundBackup backup(fleet.db);
            // Destroyed right after start, while the backup may still be running.
            backup.start();
        }
        QCOMPARE(filesIn(fleet.folder).filter(".part"), QStringList());
        // The stop may come before or after the copy is done, so zero or one backup is fine.
        QVERIFY(DatabaseBackup::list(fleet.folder, fleet.db).size() <= 1);
    }
};

// A QCoreApplication main without a GUI; the .moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
