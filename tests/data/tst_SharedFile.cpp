#include "data/DatabaseFile.h"
#include "data/SqliteSession.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "ports/AbortAction.h"
#include "support/LockHolder.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

// The table routines on the shared file under office conditions: another
// workstation's process holding locks or dying part way, file systems that
// refuse writes, a file of another shape. The file engine only.

namespace {

// One workstation: its own recorders and its own data module on the shared file.
struct Workstation {
    Workstation(const TestDatabase& db, const QString& user)
        : dm(ports.ports())
    {
        db.attach(dm.Konekcija);
        dm.SignedInUser = user;
        dm.openAllTables();
    }
    TestPorts ports;
    TDM1 dm;
};

} // namespace

class tst_SharedFile : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> db;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Locks held by the fixture's processes are waited for briefly here.
        SqliteSession::setBusyTimeout(300);
    }
    void init()
    {
        db = std::make_unique<TestDatabase>();
        db->exec("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('Administrator', ''), ('Ana', '');"
                 "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Model_Vozila, Registracija) VALUES"
                 " (1, 'Opel', 'Astra', 'GTC', 'ZG-1'), (2, 'Ford', 'Focus', 'Trend', 'ZG-2');"
                 "INSERT INTO Gume (ID, IDVozilo, Proizvodac) VALUES (10, 1, 'Sava'), (11, 1, 'Pirelli');");
    }
    void cleanup() { db.reset(); }

    // Another process holds a lock that keeps readers out (a large batch being
    // committed, or a writer waiting for readers to leave): loads and writes
    // wait with the busy cursor, then ask; the answer "Yes" tries again.
    void lockThatKeepsReadersOutIsWaitedForAndOffered_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("write");
        for (const char* lock : {"exclusive", "pending"}) {
            QTest::addRow("%s lock, database update", lock) << QString::fromLatin1(lock) << false;
            QTest::addRow("%s lock, write", lock) << QString::fromLatin1(lock) << true;
        }
    }
    void lockThatKeepsReadersOutIsWaitedForAndOffered()
    {
        QFETCH(QString, lock);
        QFETCH(bool, write);
        Workstation a(*db, "Ana");
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 2));
        a.dm.TVozilo_Osnovno.edit();
        a.dm.TVozilo_Osnovno.setText("Sektor", "Sales");
        a.dm.TVozilo_Osnovno.post();
        db->exec("UPDATE Gume SET Proizvodac = 'Vredestein' WHERE ID = 11");

        LockHolder holder(db->path(), lock);
        QVERIFY2(holder.isHeld(), qPrintable(holder.errors()));
        int waitsWhenAsked = -1;
        a.ports.messages.onConfirm = [&](const QString&) {
            waitsWhenAsked = a.ports.wait.started - a.ports.wait.ended;
            holder.release();
            return true;
        };
        if (write)
            QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), 0);
        else
            a.dm.openAllTables();

        QCOMPARE(a.ports.messages.shown.size(), 1);
        const ShownMessage asked = a.ports.messages.shown.first();
        QCOMPARE(asked.kind, ShownMessage::Kind::Question);
        QCOMPARE(asked.title, QString("Database busy"));
        QCOMPARE(asked.text, QString("The database is busy: another workstation is saving its changes.\n\nTry again?"));
        QCOMPARE(waitsWhenAsked, 0); // the busy cursor was shown and is gone before the question
        QVERIFY(a.ports.wait.started >= 1);
        QCOMPARE(a.ports.wait.ended, a.ports.wait.started);
        QCOMPARE(a.ports.app.endRequests, 0);
        if (write) {
            QCOMPARE(db->scalar("SELECT Sektor FROM Vozilo_Osnovno WHERE ID = 2"), QString("Sales"));
        } else {
            QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
            QVERIFY(a.dm.TGume.locate("ID", 11));
            QCOMPARE(a.dm.TGume.text("Proizvodac"), QString("Vredestein"));
        }
    }

    // Answered "No": nothing is lost, nothing ends, except at start-up where
    // there is nothing to show.
    void declinedRetryKeepsEverything()
    {
        Workstation a(*db, "Ana");
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 2));
        a.dm.TVozilo_Osnovno.edit();
        a.dm.TVozilo_Osnovno.setText("Sektor", "Sales");
        a.dm.TVozilo_Osnovno.post();
        LockHolder holder(db->path(), "exclusive");
        QVERIFY2(holder.isHeld(), qPrintable(holder.errors()));

        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), int(ApplyOtherFailure));
        QVERIFY_THROWS_EXCEPTION(AbortAction, a.dm.openAllTables());
        QCOMPARE(a.ports.messages.shown.size(), 2);
        for (const ShownMessage& m : a.ports.messages.shown)
            QCOMPARE(m.kind, ShownMessage::Kind::Question);
        QCOMPARE(a.ports.app.endRequests, 0);
        QCOMPARE(a.dm.TVozilo_Osnovno.heldEdits().size(), size_t(1));
        QCOMPARE(a.dm.TVozilo_Osnovno.text("Sektor"), QString("Sales"));
        QCOMPARE(a.dm.TAdmin.recordCount(), 2);

        TestPorts ports;
        TDM1 starting(ports.ports());
        QVERIFY_THROWS_EXCEPTION(ApplicationEnded, starting.openAllTables());
        QCOMPARE(ports.app.endRequests, 1);
        QCOMPARE(ports.messages.shown.size(), 1);
        QCOMPARE(ports.messages.shown[0].kind, ShownMessage::Kind::Question);

        holder.release();
        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), 0);
        QCOMPARE(db->scalar("SELECT Sektor FROM Vozilo_Osnovno WHERE ID = 2"), QString("Sales"));
    }

    // A workstation killed in the middle of a batch leaves a hot journal; the
    // next load rolls it back and sees the file as it was before the batch.
    void interruptedWriteIsRolledBackOnTheNextLoad()
    {
        {
            LockHolder crashed(db->path(), "hot");
            QVERIFY2(crashed.isHeld(), qPrintable(crashed.errors()));
            crashed.crash();
        }
        QVERIFY(QFileInfo(db->path() + "-journal").size() > 0);
        Workstation a(*db, "Ana");
        QVERIFY(a.ports.messages.shown.isEmpty());
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
        QCOMPARE(a.dm.TGume.recordCount(), 2);
        QCOMPARE(a.dm.TVozilo_Osnovno.text("Napomena"), QString());
        QCOMPARE(db->scalar("PRAGMA integrity_check"), QString("ok"));
    }

    // A tyre added to a vehicle that another workstation deleted meanwhile is a
    // conflict: the row is gone, and the table's other rows save again at once.
    void recordOfAVehicleDeletedElsewhereIsAConflict()
    {
        db->exec("INSERT INTO Gume (ID, IDVozilo, Proizvodac) VALUES (12, 2, 'Dunlop')");
        Workstation a(*db, "Ana"), b(*db, "Bruno");
        QVERIFY(a.dm.TVozilo_Osnovno.locate("ID", 1));
        a.dm.TVozilo_Osnovno.remove();
        QVERIFY(a.ports.messages.shown.isEmpty());

        QVERIFY(b.dm.TVozilo_Osnovno.locate("ID", 1));
        b.dm.TGume.append();
        b.dm.TGume.setText("Proizvodac", "Michelin");
        b.dm.TGume.post(); // written at once
        QCOMPARE(b.ports.messages.texts(), QStringList{"Someone already modified this record!"});
        QCOMPARE(b.ports.messages.shown[0].title, QString("Error deleting record"));
        b.ports.messages.markExamined();
        QVERIFY(!b.dm.TGume.hasHeldEdits());
        QCOMPARE(b.dm.TGume.recordCount(), 0);

        QVERIFY(b.dm.TVozilo_Osnovno.locate("ID", 2));
        QVERIFY(b.dm.TGume.locate("ID", 12));
        b.dm.TGume.edit();
        b.dm.TGume.setText("Proizvodac", "Nokian");
        b.dm.TGume.post();
        QCOMPARE(b.ports.messages.shown.size(), 1);
        QCOMPARE(db->scalar("SELECT Proizvodac FROM Gume WHERE ID = 12"), QString("Nokian"));
        QCOMPARE(db->scalar("SELECT count(*) FROM Gume"), QString("1"));
    }

    // The conflict message names the row that was written: a deleted row (no
    // longer current) and an account whose name differs from another's only by case.
    void conflictNamesTheRowThatWasWritten()
    {
        Workstation a(*db, "Ana"), b(*db, "Bruno");
        for (Workstation* w : {&a, &b})
            QVERIFY(w->dm.TVozilo_Osnovno.locate("ID", 1));
        QVERIFY(a.dm.TGume.locate("ID", 10));
        a.dm.TGume.edit();
        a.dm.TGume.setText("Proizvodac", "Michelin");
        a.dm.TGume.post();
        QVERIFY(b.dm.TGume.locate("ID", 10));
        b.dm.TGume.remove();
        QCOMPARE(b.ports.messages.shown.size(), 1);
        QVERIFY2(b.ports.messages.shown[0].text.contains("User: Ana\t"), qPrintable(b.ports.messages.shown[0].text));
        b.ports.messages.markExamined();
        QCOMPARE(b.dm.TGume.integer("ID"), 10);
        QCOMPARE(b.dm.TGume.text("Proizvodac"), QString("Michelin"));

        db->exec("INSERT INTO Administracija (KorisnikX, Lozinka) VALUES ('ana', '')");
        Workstation c(*db, "Administrator"), d(*db, "Bruno");
        QVERIFY(c.dm.TAdmin.locate("KorisnikX", "ana") && c.dm.TAdmin.text("KorisnikX") == "Ana");
        c.dm.TAdmin.last(); // "ana", after "Ana"
        QCOMPARE(c.dm.TAdmin.text("KorisnikX"), QString("ana"));
        c.dm.TAdmin.edit();
        c.dm.TAdmin.setBoolean("PretETC", true);
        c.dm.TAdmin.setText("Korisnik", "Administrator"); // the account rules stamp this in the program
        c.dm.TAdmin.post();
        QCOMPARE(c.dm.apply(c.dm.TAdmin), 0);
        d.dm.TAdmin.last();
        d.dm.TAdmin.edit();
        d.dm.TAdmin.setBoolean("UpozServis", true);
        d.dm.TAdmin.post();
        QCOMPARE(d.dm.apply(d.dm.TAdmin), int(ApplyRowChanged));
        QCOMPARE(d.dm.TAdmin.text("KorisnikX"), QString("ana"));
        QVERIFY2(d.ports.messages.shown[0].text.contains("User: Administrator\t"),
                 qPrintable(d.ports.messages.shown[0].text));
        QCOMPARE(d.ports.messages.shown.size(), 1);
        d.ports.messages.markExamined();
    }

    // A file whose folder or itself cannot be written: the edits stay held and
    // the user reads why. Run as another user when the tests run as root.
    void readOnlyFileOrFolder_data()
    {
        QTest::addColumn<QFile::Permissions>("file");
        QTest::addColumn<QFile::Permissions>("folder");
        const QFile::Permissions all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner
            | QFile::ExeGroup | QFile::ExeOther;
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QTest::newRow("read-only file") << readable << (all | writable);
        QTest::newRow("read-only folder") << (readable | writable) << all;
    }
    void readOnlyFileOrFolder()
    {
        QFETCH(QFile::Permissions, file);
        QFETCH(QFile::Permissions, folder);
        QStringList command = {WORKSTATION_WRITER, db->dir(), "Marko", "2", "Sektor", "Logistics"};
        if (geteuid() == 0) {
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("running as root without setpriv");
            command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command;
            command.prepend(QStandardPaths::findExecutable("setpriv"));
        }
        QVERIFY(QFile::setPermissions(db->path(), file));
        QVERIFY(QFile::setPermissions(db->dir(), folder));
        QProcess other;
        other.start(command.takeFirst(), command);
        QVERIFY(other.waitForFinished(30000));
        const QString told = QString::fromLocal8Bit(other.readAllStandardError());
        QFile::setPermissions(db->dir(), folder | QFile::WriteOwner);
        QFile::setPermissions(db->path(), file | QFile::WriteOwner);
        QCOMPARE(other.exitCode(), 4);
        QVERIFY2(told.startsWith("The database cannot be written: "), qPrintable(told));
        QCOMPARE(db->scalar("SELECT ifnull(Sektor, '-') FROM Vozilo_Osnovno WHERE ID = 2"), QString("-"));
    }

    // A full disk (a small file system made for the test): the batch is refused
    // whole, the file stays sound, and the same edits are written once there is room.
    void fullDiskKeepsTheEditsAndTheFile()
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable("mount").isEmpty())
            QSKIP("needs root to mount a small file system");
        const QString disk = db->dir() + "/disk";
        QVERIFY(QDir().mkpath(disk));
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=400k", "tmpfs", disk}) != 0)
            QSKIP("cannot mount a small file system here");
        struct Unmount {
            QString disk;
            ~Unmount()
            {
                QDir::setCurrent(QDir::tempPath());
                QProcess::execute("umount", {disk});
            }
        } unmount{disk};
        QVERIFY(QFile::copy(db->path(), disk + "/garvik.dbfx"));
        QFile filler(disk + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        QDir::setCurrent(disk);

        Workstation a(*db, "Ana");
        for (int i = 0; i < 40; ++i) {
            a.dm.TVozilo_Osnovno.append();
            a.dm.TVozilo_Osnovno.setText("Registracija", QString("ZG-%1").arg(i));
            a.dm.TVozilo_Osnovno.setText("Napomena", QString(250, QChar('a' + i % 26)));
            a.dm.TVozilo_Osnovno.post();
        }
        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), int(ApplyOtherFailure));
        QCOMPARE(a.ports.messages.shown.size(), 1);
        QVERIFY2(a.ports.messages.shown[0].text.startsWith("The database file cannot be read or written: "),
                 qPrintable(a.ports.messages.shown[0].text));
        a.ports.messages.markExamined();
        QCOMPARE(a.dm.TVozilo_Osnovno.heldEdits().size(), size_t(40));
        QVERIFY(QFile::remove(disk + "/filler"));
        QCOMPARE(DatabaseFile::inspect(disk + "/garvik.dbfx", 0).verdict, DatabaseFile::Verdict::Sound);
        QCOMPARE(a.dm.apply(a.dm.TVozilo_Osnovno), 0);
        QCOMPARE(a.dm.TVozilo_Osnovno.recordCount(), 42);
    }

    // A field dropped from the file (another tool, an old backup): refused at
    // the first load, naming the table and the field, instead of every row
    // showing the field's own name.
    void fileWithAMissingFieldIsRefused()
    {
        db->exec("ALTER TABLE Gume DROP COLUMN Tip_Gume");
        TestPorts ports;
        TDM1 dm(ports.ports());
        QVERIFY_THROWS_EXCEPTION(ApplicationEnded, dm.openAllTables());
        QCOMPARE(ports.messages.texts(), QStringList{"Cannot access database!"});
        QCOMPARE(ports.messages.shown[0].details, QString("The table Gume has no field Tip_Gume."));
        ports.messages.markExamined();
        QCOMPARE(ports.app.endRequests, 1);
    }
};

QTEST_GUILESS_MAIN(tst_SharedFile)
#include "tst_SharedFile.moc"
