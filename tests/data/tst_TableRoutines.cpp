/*
 * Tests the data module's table routines against a shared database. Two workstations, each a TDM1
 * with its own TestPorts recorders, locate the same rows and compete to write them. The tests
 * check apply's result codes, the exact message each side is shown, and what reached the database.
 * Each test starts from a fresh TestDatabase seeded in init, and cleanup drops it and restores the
 * English locale that stampTextPerLocale changes. Other cases cover a helper process writing
 * first, batches that fail as a whole, a locked file, cascading deletes, unusable databases, the
 * kept server connection and the stamp's text per locale.
 */
#include "data/DatabaseFile.h"
#include "data/DateTimes.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"
#include "tools/DemoFleet.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

// Runs on the database file and, as tst_TableRoutines_postgres, on a server
// database: the same routines, the same messages, the same results.

namespace {

// One workstation: its own recorders and its own data module on the shared database.
struct Workstation {
    // Attaches the data module to the shared test database and names the user before the tables
    // are opened, so the stamps and conflict messages from this workstation carry that name.
    Workstation(const TestDatabase& db, const QString& user)
        : dm(ports.ports())
    {
        db.attach(dm.Konekcija);
        dm.SignedInUser = user;
        dm.openAllTables();
    }
    // Declared before dm so it is built first: dm's constructor takes ports.ports(), and C++
    // constructs members in declaration order.
    TestPorts ports;
    TDM1 dm;
};

} // namespace

class tst_TableRoutines : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> db;

private slots:
    // The expected message texts and stamps assume English (United States); cleanup sets it again
    // after any test that changes it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        db = std::make_unique<TestDatabase>();
        // Seed shared by every test: two accounts with empty passwords, vehicles 1 and 2, and
        // tyres 10 and 11 on vehicle 1.
        db->exec("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('Administrator', ''), ('Ana', '');"
                 "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Model_Vozila, Registracija) VALUES"
                 " (1, 'Opel', 'Astra', 'GTC', 'ZG-1'), (2, 'Ford', 'Focus', 'Trend', 'ZG-2');"
                 "INSERT INTO Gume (ID, IDVozilo, Proizvodac) VALUES (10, 1, 'Sava'), (11, 1, 'Pirelli');");
    }
    void cleanup()
    {
        // Drops the database before the next init builds a new one, so no test sees another test's
        // rows.
        db.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void firstWriterWinsSecondIsToldWhoAndWhen()
    {
        Workstation a(*db, "Ana"), b(*db, "Bruno");
        // Both locate vehicle 1 before either writes, so both hold the same version of the row.
        for (Workstation* w : {&a, &b})
            QVERIFY(w->dm.TVozilo_Osnovno.locate("ID", 1));
        a.dm.TVozilo_Osnovno.edit();
        a.dm.TVozilo_Osnovno.setText("Sektor", "Sales");
        a.dm.TVozilo_Osnovno.post();
        // A's write succeeds with 0 and stamps the row with Ana and the current time.
        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), 0);

        b.dm.TVozilo_Osnovno.edit();
        b.dm.TVozilo_Osnovno.setText("Boja_Vozila", "Red");
        b.dm.TVozilo_Osnovno.post();
        // B's copy is now stale, so its apply returns ApplyRowChanged instead of overwriting A's
        // Sektor.
        QCOMPARE(b.dm.apply(b.dm.TVozilo_Osnovno), int(ApplyRowChanged));

        QCOMPARE(b.ports.messages.shown.size(), 1);
        const ShownMessage m = b.ports.messages.shown.first();
        QCOMPARE(m.kind, ShownMessage::Kind::Warning);
        QCOMPARE(m.title, QString("Error saving record!"));
        // The message must show the stamp A's write left, formatted the same way as the display
        // text.
        const QString time = DateTimes::toDisplayText(a.dm.TVozilo_Osnovno.dateTime("Vrijeme"));
        QCOMPARE(
            m.text,
            "Someone already modified this record:\n\nUser: Ana\tTime:\t" + time
                + "\n\nYou must review these changes before modifying this record!\nData is reloaded. Please try again.");
        b.ports.messages.markExamined();
        // B now shows A's values on the same vehicle, and its own change is gone.
        QCOMPARE(b.dm.TVozilo_Osnovno.integer("ID"), 1);
        QCOMPARE(b.dm.TVozilo_Osnovno.text("Sektor"), QString("Sales"));
        QCOMPARE(b.dm.TVozilo_Osnovno.text("Boja_Vozila"), QString());
        // coalesce turns B's unwritten NULL colour into '-', so '-Sales' proves that only A's
        // change was stored.
        QCOMPARE(db->scalar("SELECT coalesce(Boja_Vozila, '-') || Sektor FROM Vozilo_Osnovno WHERE ID = 1"),
                 QString("-Sales"));
    }

    void secondProcessWritesFirst()
    {
        Workstation here(*db, "Ana");
        QVERIFY(here.dm.TVozilo_Osnovno.locate("ID", 2));
        QProcess other;
        // WORKSTATION_WRITER runs the helper program, which takes the server URL or, for a file,
        // its folder, and exits with the negated apply result; 0 means Marko's write of Logistics
        // went through.
        other.start(WORKSTATION_WRITER,
                    {TestDatabase::onServer() ? db->location() : db->dir(), "Marko", "2", "Sektor", "Logistics"});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);

        here.dm.TVozilo_Osnovno.edit();
        here.dm.TVozilo_Osnovno.setText("Sektor", "Finance");
        here.dm.TVozilo_Osnovno.post();
        // Our copy predates Marko's write, so the conflict names him and the row is reloaded with
        // Logistics.
        QCOMPARE(here.dm.apply(here.dm.TVozilo_Osnovno), int(ApplyRowChanged));
        QVERIFY(here.ports.messages.texts().value(0).contains("User: Marko\tTime:\t"));
        QCOMPARE(here.ports.messages.shown.size(), 1);
        here.ports.messages.markExamined();
        QCOMPARE(here.dm.TVozilo_Osnovno.text("Sektor"), QString("Logistics"));

        // And the other way round: the process meets our newer change.
        here.dm.TVozilo_Osnovno.edit();
        here.dm.TVozilo_Osnovno.setText("Sektor", "Finance");
        here.dm.TVozilo_Osnovno.post();
        // The reload made our copy current, so the same change now writes.
        QCOMPARE(here.dm.apply(here.dm.TVozilo_Osnovno), 0);
        QCOMPARE(db->scalar("SELECT Sektor FROM Vozilo_Osnovno WHERE ID = 2"), QString("Finance"));
    }

    void deleteAgainstEditGivesRowGone()
    {
        Workstation a(*db, "Ana"), b(*db, "Bruno");
        for (Workstation* w : {&a, &b})
            QVERIFY(w->dm.TVozilo_Osnovno.locate("ID", 1));
        // Vehicle 1 is current, so its two seeded tyres are the detail rows shown.
        QCOMPARE(a.dm.TGume.recordCount(), 2);
        a.dm.TGume.locate("ID", 10);
        a.dm.TGume.remove(); // written at once
        QCOMPARE(db->scalar("SELECT count(*) FROM Gume"), QString("1"));

        // B still holds tyre 10 in memory, though A has already deleted it from the database.
        QVERIFY(b.dm.TGume.locate("ID", 10));
        b.dm.TGume.edit();
        b.dm.TGume.setText("Proizvodac", "Michelin");
        // A tyre is written when posted, so the conflict is reported here without any apply call.
        b.dm.TGume.post();
        QCOMPARE(b.ports.messages.shown.size(), 1);
        QCOMPARE(b.ports.messages.shown[0].text, QString("Someone already modified this record!"));
        QCOMPARE(b.ports.messages.shown[0].title, QString("Error deleting record"));
        QCOMPARE(b.ports.messages.shown[0].kind, ShownMessage::Kind::Error);
        b.ports.messages.markExamined();
        // B's tyres are reloaded: only tyre 11 remains, and it becomes the current row.
        QCOMPARE(b.dm.TGume.recordCount(), 1);
        QCOMPARE(b.dm.TGume.integer("ID"), 11);
    }

    void duplicateCancelsOnlyTheCurrentRowsEdit()
    {
        // Signed in as Administrator, the same name the appended account repeats below.
        Workstation a(*db, "Administrator");
        // A held change to one account, then a new account that repeats a name.
        a.dm.TAdmin.locate("KorisnikX", "Ana");
        a.dm.TAdmin.edit();
        a.dm.TAdmin.setBoolean("VoziloNovo", true);
        a.dm.TAdmin.post();
        a.dm.TAdmin.append();
        a.dm.TAdmin.setText("KorisnikX", "Administrator");
        a.dm.TAdmin.post();
        // The new row repeats an existing KorisnikX, so apply returns ApplyDuplicate and writes
        // nothing.
        QCOMPARE(a.dm.apply(a.dm.TAdmin), int(ApplyDuplicate));
        QCOMPARE(a.ports.messages.texts(), QStringList({"Duplicate values!\n\nThis record already exists!"}));
        QCOMPARE(a.ports.messages.shown[0].title, QString("Error saving"));
        a.ports.messages.markExamined();
        // Only the appended row was dropped: both seeded accounts remain, in memory and in the
        // database.
        QCOMPARE(a.dm.TAdmin.recordCount(), 2);
        QCOMPARE(a.dm.TAdmin.heldEdits().size(), size_t(1)); // Ana's change is still held
        QCOMPARE(db->scalar("SELECT count(*) FROM Administracija"), QString("2"));
        // Applying again writes the still-held change to Ana alone.
        QCOMPARE(a.dm.apply(a.dm.TAdmin), 0);
        QCOMPARE(db->scalar("SELECT CASE WHEN VoziloNovo THEN 'yes' END FROM Administracija WHERE KorisnikX = 'Ana'"),
                 QString("yes"));
        // Names differ by letter case: a second account, not a duplicate.
        a.dm.TAdmin.append();
        a.dm.TAdmin.setText("KorisnikX", "administrator");
        a.dm.TAdmin.post();
        // The duplicate check compares names with letter case, so this account is written.
        QCOMPARE(a.dm.apply(a.dm.TAdmin), 0);
    }

    void otherFailureKeepsTheEditsAndWritesNothing()
    {
        Workstation a(*db, "Ana");
        a.dm.TAdmin.locate("KorisnikX", "Ana");
        a.dm.TAdmin.edit();
        a.dm.TAdmin.setBoolean("UpozServis", true);
        a.dm.TAdmin.post();
        a.dm.TAdmin.append();
        a.dm.TAdmin.setBoolean("VoziloNovo", true); // an account without a name
        a.dm.TAdmin.post();
        // The database refuses a NULL KorisnikX, which is neither a row conflict nor a duplicate,
        // so the general failure code comes back.
        QCOMPARE(a.dm.apply(a.dm.TAdmin), int(ApplyOtherFailure));
        QCOMPARE(a.ports.messages.shown.size(), 1);
        QCOMPARE(a.ports.messages.shown[0].title, QString("Error"));
        // The database's own words, naming the field.
        QVERIFY(a.ports.messages.shown[0].text.contains("KorisnikX"));
        a.ports.messages.markExamined();
        // The batch was all or nothing: Ana's change did not reach the database either.
        QCOMPARE(
            db->scalar(
                "SELECT CASE WHEN UpozServis THEN 'yes' ELSE 'no' END FROM Administracija WHERE KorisnikX = 'Ana'"),
            QString("no"));
        // Both edits stay held, so a later apply can try them again.
        QCOMPARE(a.dm.TAdmin.heldEdits().size(), size_t(2));
    }

    void busyFileIsReportedNotHung()
    {
        Workstation a(*db, "Ana");
        // The returned handle keeps the database write-locked until it is reset.
        auto otherWorkstationWriting = db->holdWriteLock();
        a.dm.TGume.append();
        a.dm.TGume.setText("Proizvodac", "Sava");
        // Writing a row still being typed posts it, and its after-post event writes
        // the table itself: the failure is reported once and its code returned.
        QCOMPARE(a.dm.apply(a.dm.TGume), int(ApplyOtherFailure));
        // Releasing the lock before the second apply lets the held row be retried.
        otherWorkstationWriting.reset();
        QCOMPARE(a.ports.messages.shown.size(), 1);
        QVERIFY(a.ports.messages.shown[0].text.contains("busy"));
        QCOMPARE(a.dm.TGume.heldEdits().size(), size_t(1));
        QCOMPARE(a.dm.apply(a.dm.TGume), 0);
        // The two seeded tyres plus the one appended here.
        QCOMPARE(db->scalar("SELECT count(*) FROM Gume"), QString("3"));
    }

    void deletingAVehicleRemovesAllItsRecords()
    {
        // Replaces the seeded database with a demo fleet of three vehicles and exactly four rows
        // per detail table.
        DatabaseFile::remove(TestDatabase::onServer() ? db->location() : db->path());
        QString error;
        DemoFleet::Options options;
        options.vehicles = 3;
        options.rowsPerTable = 4;
        options.variableRows = false;
        QVERIFY2(DemoFleet::createFile(TestDatabase::onServer() ? db->location() : db->path(), options, &error),
                 qPrintable(error));
        Workstation a(*db, "Ana");
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 2));
        for (Dataset* detail : a.dm.detailTables())
            QCOMPARE(detail->recordCount(), 4);
        const int before = a.dm.TVozilo_Osnovno.recordCount();
        // Removing a vehicle writes at once, shows no message, and takes its detail rows with it.
        a.dm.TVozilo_Osnovno.remove();
        QCOMPARE(a.dm.TVozilo_Osnovno.recordCount(), before - 1);
        QVERIFY(a.ports.messages.shown.isEmpty());
        int orphans = 0, others = 0;
        for (const QString& table : Schema::detailTables()) {
            orphans += db->scalar("SELECT count(*) FROM " + table + " WHERE IDVozilo = 2").toInt();
            others += db->scalar("SELECT count(*) FROM " + table).toInt();
        }
        QCOMPARE(orphans, 0);
        // The two remaining vehicles keep four rows in each of the seven detail tables: 2 × 4 × 7
        // = 56.
        QCOMPARE(others, 2 * 4 * 7);
        // Reloading from the database shows that vehicle 2 is gone there too, not only in memory.
        a.dm.openAllTables();
        QVERIFY(!a.dm.TVozilo_Osnovno.locate("ID", 2));
    }

    // A database that cannot be used ends the program at the first load and is left as it was.
    void unusableDatabaseEndsTheApplication_data()
    {
        QTest::addColumn<QString>("location"); // a server URL, or empty for the file
        QTest::addColumn<QByteArray>("content"); // the file's: empty for no file at all
        QTest::addColumn<QString>("reason"); // part of the details below the message
        // Server rows name a missing socket, a missing database and a database without the
        // program's tables. The file rows below leave the location empty.
        if (TestDatabase::onServer()) {
            // clang-format off
            QTest::newRow("no server there") << "postgresql:///motrino?host=/nonexistent/motrino" << QByteArray() << "/nonexistent/motrino";
            QTest::newRow("no such database") << TestDatabase::serverUrl("no_such_fleet") << QByteArray() << "\"no_such_fleet\" does not exist";
            QTest::newRow("a database without our tables") << TestDatabase::serverUrl("postgres") << QByteArray() << "Not a fleet database";
            return;
            // clang-format on
        }
        // clang-format off
        QTest::newRow("missing") << QString() << QByteArray() << "not found";
        QTest::newRow("garbage") << QString() << QByteArray("this is not a database at all, just some text\n").repeated(100) << "Not a fleet database";
        // 'sqlite' is a marker: the test builds a real SQLite database holding one unrelated table
        // instead of writing these bytes.
        QTest::newRow("another sqlite database") << QString() << QByteArray("sqlite") << "Not a fleet database";
        // clang-format on
    }
    void unusableDatabaseEndsTheApplication()
    {
        QFETCH(QString, location);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // Starts from no file at all, then writes the row's content, if it has any.
        QFile::remove(db->path());
        if (content == "sqlite") {
            sqlite3* raw = nullptr;
            sqlite3_open(db->path().toUtf8().constData(), &raw);
            sqlite3_exec(raw, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        } else if (!content.isEmpty()) {
            QFile f(db->path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Keeps the file's bytes so the end of the test can prove that the failed load left them
        // unchanged.
        const QByteArray before = QFile::exists(db->path()) ? [&] { QFile f(db->path()); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();
        TestPorts ports;
        TDM1 dm(ports.ports());
        // Only server rows set a location; an empty one leaves the data module on the file.
        if (!location.isEmpty())
            dm.Konekcija.setLocation(location);
        // The failed load asks the application to end once and then throws ApplicationEnded out of
        // openAllTables.
        QVERIFY_THROWS_EXCEPTION(ApplicationEnded, dm.openAllTables());
        QCOMPARE(ports.app.endRequests, 1);
        QCOMPARE(ports.messages.texts(), QStringList({"Cannot access database!"}));
        QCOMPARE(ports.messages.shown[0].title, QString("Error"));
        QVERIFY2(ports.messages.shown[0].details.contains(reason), qPrintable(ports.messages.shown[0].details));
        ports.messages.markExamined();
        // Loading stopped at the table that failed, so later tables stay inactive.
        QVERIFY(!dm.TAdminLog.isActive()); // nothing after the failing table was loaded
        QCOMPARE(QFile::exists(db->path()), !content.isEmpty());
        if (!content.isEmpty()) {
            QFile f(db->path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        // No rollback journal is left next to the file either.
        QVERIFY(!QFile::exists(db->path() + "-journal"));
        // Opening the server's own postgres database created no tables in it.
        if (TestDatabase::onServer()
            && location == TestDatabase::serverUrl("postgres")) // nothing was created in a database that is not ours
            QCOMPARE(DatabaseFile::check(location).value(0), QString("Table Administracija is missing."));
    }

    // The server connection stays open between operations, idle and holding
    // nothing; one that the server dropped meanwhile is made again unnoticed.
    void serverConnectionIsKeptIdleAndMadeAgainWhenLost()
    {
        // A file database keeps no connection to inspect.
        if (!TestDatabase::onServer())
            QSKIP("a file is opened for each operation");
        Workstation a(*db, "Ana");
        const QString ours =
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'motrino'";
        // Exactly one session with the program's application name exists once the tables are
        // loaded.
        QCOMPARE(db->scalar(ours), QString("1"));
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
        a.dm.TGume.append();
        a.dm.TGume.setText("Proizvodac", "Sava");
        a.dm.TGume.post();
        // After a post the session is idle with no open transaction (no backend_xid), and the next
        // query finds it holds no locks.
        QCOMPARE(db->scalar(ours + " AND state = 'idle' AND backend_xid IS NULL"), QString("1"));
        QCOMPARE(db->scalar("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity s ON s.pid = l.pid"
                            " WHERE s.datname = current_database() AND s.application_name = 'motrino'"),
                 QString("0"));

        // The server ends the session, as a restart would.
        QCOMPARE(db->scalar("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                            " WHERE datname = current_database() AND application_name = 'motrino'"),
                 QString("1"));
        // The first post after the server killed the session must reconnect on its own and write
        // Pirelli.
        a.dm.TGume.append();
        a.dm.TGume.setText("Proizvodac", "Pirelli");
        a.dm.TGume.post();
        // Killing exactly one session again proves that a new one was made for that post.
        QCOMPARE(db->scalar("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                            " WHERE datname = current_database() AND application_name = 'motrino'"),
                 QString("1"));
        // Reloading reconnects a second time, still without showing any message.
        a.dm.openAllTables();
        QVERIFY(a.ports.messages.shown.isEmpty());
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
        // Two seeded tyres plus Sava and Pirelli, both of them written.
        QCOMPARE(a.dm.TGume.recordCount(), 4);
        QCOMPARE(db->scalar("SELECT count(*) FROM Gume WHERE Proizvodac = 'Pirelli' AND Korisnik = 'Ana'"),
                 QString("1"));
    }

    void lastChangeText()
    {
        Workstation a(*db, "Ana");
        // The seeded vehicle has no Korisnik or Vrijeme, so both parts of the text are empty.
        QCOMPARE(LastChangeText(a.dm.TVozilo_Osnovno), QString("Last change: , "));
        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), 0); // nothing held: nothing to do
        a.dm.TVozilo_Osnovno.edit();
        // Editing and posting without changing any field still stamps the row with Ana.
        a.dm.TVozilo_Osnovno.post();
        QVERIFY(LastChangeText(a.dm.TVozilo_Osnovno).startsWith("Last change: Ana, "));
    }

    // The stamp reads as the locale's short date and long time, with no trace
    // of the time zone that the long time format names.
    void stampTextPerLocale_data()
    {
        // Each row pairs a locale with the expected text for 2026-12-12 17:26:16. en_US shows the
        // 12-hour clock, and no row carries a zone name.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("C") << QLocale::c() << "12 Dec 2026 17:26:16";
        QTest::newRow("en_US") << QLocale("en_US") << "12/12/26 5:26:16 PM";
        QTest::newRow("de_DE") << QLocale("de_DE") << "12.12.26 17:26:16";
        QTest::newRow("hr_HR") << QLocale("hr_HR") << "12. 12. 2026. 17:26:16";
    }
    void stampTextPerLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, stamp);
        // Set before the workstations are built, so the texts they format use this locale; cleanup
        // restores the default.
        QLocale::setDefault(locale);
        // Writes the stamp directly so that its text is known in advance.
        db->exec("UPDATE Vozilo_Osnovno SET Korisnik = 'Ana', Vrijeme = '2026-12-12 17:26:16.000' WHERE ID = 1");
        Workstation a(*db, "Ana");
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
        QCOMPARE(LastChangeText(a.dm.TVozilo_Osnovno), "Last change: Ana, " + stamp);

        // The conflict message shows the same text.
        Workstation b(*db, "Branko");
        QVERIFY(b.dm.TVozilo_Osnovno.locate("ID", 1));
        // Changes row 1 behind B's back without touching Korisnik or Vrijeme. B's apply therefore
        // conflicts, while the message still names Ana and the seeded time.
        db->exec("UPDATE Vozilo_Osnovno SET Tip_Vozila = 'Corsa' WHERE ID = 1");
        b.dm.TVozilo_Osnovno.edit();
        b.dm.TVozilo_Osnovno.setText("Model_Vozila", "X");
        b.dm.TVozilo_Osnovno.post();
        QCOMPARE(b.dm.apply(b.dm.TVozilo_Osnovno), int(ApplyRowChanged));
        QVERIFY2(b.ports.messages.texts().value(0).contains("User: Ana\tTime:\t" + stamp + "\n"),
                 qPrintable(b.ports.messages.texts().value(0)));
        QCOMPARE(b.ports.messages.shown.size(), 1);
        b.ports.messages.markExamined();
    }

    // Whatever the locale, dropping the zone leaves no empty brackets, no
    // doubled or dangling space, and no zone name.
    void longTimeFormatOfEveryLocale()
    {
        const QTime time(17, 26, 16);
        const QDateTime moment(QDate(2026, 12, 12), time);
        // Checks every locale Qt knows, not only those named in the stamp tests.
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            // The format under test is the locale's long time format with its time zone part
            // removed.
            const QString format = DateTimes::longTimeFormat(locale);
            const QString text = locale.toString(time, format);
            // 't' gives the zone's name in this locale, and that name must not remain in the text.
            const QString zone = locale.toString(moment, QStringLiteral("t"));
            // The seconds, 16 in the locale's own digits, must remain, so dropping the zone did
            // not drop them.
            const bool clean = !text.contains("()") && !text.contains("[]") && !text.contains("  ")
                && text == text.trimmed() && (zone.isEmpty() || !text.contains(zone))
                && text.contains(locale.toString(16));
            QVERIFY2(clean, qPrintable(locale.name() + ": \"" + format + "\" gives \"" + text + '"'));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TableRoutines)
#include "tst_TableRoutines.moc"
