/*
 * Checks the fields the data module fills in itself when a row is posted: the Korisnik and Vrijeme
 * stamps and the derived Ukupno and Prosjek totals. Each test gets a fresh database holding
 * vehicle 7, a TestPorts recorder and a TDM1 signed in as Ana with all tables open. cleanup
 * destroys them in reverse order, so the data module goes before the ports it was given. The
 * detail tables here write a row when it is posted, while the vehicle table only stamps in memory
 * until apply.
 */
#include "TDM1.h"
#include "TestDatabase.h"
#include "TestPorts.h"

#include <QTest>

// Stamps and derived totals, posted through the data module and written at once.
class tst_Stamps : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TestPorts> ports;
    std::unique_ptr<TDM1> dm;

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        db->exec("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (7, 'Opel')");
        ports = std::make_unique<TestPorts>();
        dm = std::make_unique<TDM1>(ports->ports());
        dm->SignedInUser = "Ana";
        dm->openAllTables();
    }
    void cleanup()
    {
        dm.reset();
        ports.reset();
        db.reset();
    }

    void fuelAverage_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QVariant>("litres");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("average"); // as the file stores it
        // Ukupno is end minus start, and Prosjek is litres per 100 of it: 57 × 100 / 800 = 7.125,
        // stored as 7.12 because an exact half rounds to the even digit.
        QTest::newRow("exact half goes to even") << QVariant(10000) << QVariant(10800) << QVariant(57.0) << 800 << "7.12";
        QTest::newRow("50 over 700") << QVariant(0) << QVariant(700) << QVariant(50.0) << 700 << "7.14";
        QTest::newRow("45 over 600") << QVariant(1000) << QVariant(1600) << QVariant(45.0) << 600 << "7.5";
        QTest::newRow("end below start") << QVariant(5000) << QVariant(4000) << QVariant(10.0) << -1000 << "-1.0";
        // A missing end counts as 0, giving a total of -300, and missing litres give an average of
        // 0.0.
        QTest::newRow("no end reading") << QVariant(300) << QVariant() << QVariant() << -300 << "0.0";
        // The expected total is INT_MIN minus 1, wrapped in 32 bits to INT_MAX.
        QTest::newRow("32-bit wrap") << QVariant(1) << QVariant(std::numeric_limits<int>::min()) << QVariant() << std::numeric_limits<int>::max() << "0.0";
    }
    void fuelAverage()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QVariant, litres);
        QFETCH(int, total);
        QFETCH(QString, average);
        dm->TKilometri.append();
        dm->TKilometri.setValue("Pocetno_Stanje", start);
        dm->TKilometri.setValue("Zavrsno_Stanje", end);
        dm->TKilometri.setValue("Lit", litres);
        dm->TKilometri.post();
        QCOMPARE(ports->messages.texts(), QStringList());
        // The row is written at post and takes vehicle 7, the current vehicle, as IDVozilo.
        QCOMPARE(db->scalar("SELECT Ukupno || ' ' || Prosjek || ' ' || Korisnik || ' ' || IDVozilo FROM Kilometri"),
                 QString("%1 %2 Ana 7").arg(total).arg(average));
    }

    void divisionByZeroRefusesTheSave_data()
    {
        QTest::addColumn<QVariant>("litres");
        QTest::addColumn<QString>("message");
        // With no readings the total is 0, so 12.5 litres divide by zero, while no litres give 0 /
        // 0, and the two raise different errors.
        QTest::newRow("fuel entered") << QVariant(12.5) << "Floating point division by zero";
        QTest::newRow("no fuel") << QVariant() << "Invalid floating point operation";
    }
    void divisionByZeroRefusesTheSave()
    {
        QFETCH(QVariant, litres);
        QFETCH(QString, message);
        dm->TKilometri.append();
        dm->TKilometri.setValue("Lit", litres);
        // The refusal reaches the caller as a std::runtime_error thrown from post.
        try {
            dm->TKilometri.post();
            QFAIL("the save was not refused");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // The row stays in Insert with its stamps and a zero Ukupno already set, and nothing
        // reaches the database.
        QCOMPARE(dm->TKilometri.state(), Dataset::State::Insert);
        QCOMPARE(dm->TKilometri.text("Korisnik"), QString("Ana"));
        QVERIFY(!dm->TKilometri.isNull("Vrijeme"));
        QCOMPARE(dm->TKilometri.integer("Ukupno"), 0);
        QVERIFY(!dm->TKilometri.isNull("Ukupno"));
        QCOMPARE(db->scalar("SELECT count(*) FROM Kilometri"), QString("0"));
    }

    void tyreAndFeeTotals()
    {
        dm->TGume.append();
        dm->TGume.setInteger("Montaza_KM", 12000);
        dm->TGume.post();
        // With only the fitting reading set, the tyre's total comes out as -12000.
        QCOMPARE(db->scalar("SELECT Ukupno FROM Gume"), QString("-12000"));

        dm->TOsigPreg.append();
        dm->TOsigPreg.setValue("Teh_preg", "120.50");
        dm->TOsigPreg.setValue("Osiguranje", "455.25");
        dm->TOsigPreg.post();
        dm->TOsigPreg.append();
        dm->TOsigPreg.setDateTime("Datum", QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        dm->TOsigPreg.post();
        // The first fee row sums 120.50 + 455.25 = 575.75 and is expected as 5757500; the second,
        // holding only a date, totals 0.
        QCOMPARE(db->scalar("SELECT group_concat(Ukupno, ' ') FROM (SELECT Ukupno FROM OsigPreg ORDER BY ID)"), QString("5757500 0"));
    }

    void savingAgainRenewsTheStampAndDeleteWritesAtOnce()
    {
        dm->TOdrz.append();
        dm->TOdrz.setText("Broj_Racuna", "R-1");
        dm->TOdrz.post();
        // Ages the stamp directly, then reloads so that the edit starts from the old stamp.
        db->exec("UPDATE Odrzavanje SET Korisnik = 'Old', Vrijeme = '2001-01-01 00:00:00.000'");
        dm->open(dm->TOdrz);
        dm->TOdrz.edit();
        dm->TOdrz.setText("Broj_Racuna", "R-1"); // the same value: nothing else changes
        dm->TOdrz.post();
        // Saving an unchanged value still renews Korisnik and Vrijeme.
        QCOMPARE(db->scalar("SELECT Korisnik FROM Odrzavanje"), QString("Ana"));
        // Vrijeme is compared as text, so a stamp from 2020 on sorts above '2020'.
        QVERIFY(db->scalar("SELECT Vrijeme FROM Odrzavanje") > QString("2020"));
        dm->TOdrz.remove();
        QCOMPARE(db->scalar("SELECT count(*) FROM Odrzavanje"), QString("0"));
    }

    void vehiclePostStampsButWritesNothing()
    {
        dm->TVozilo_Osnovno.edit();
        dm->TVozilo_Osnovno.setText("Sektor", "Sales");
        dm->TVozilo_Osnovno.post();
        QCOMPARE(dm->TVozilo_Osnovno.text("Korisnik"), QString("Ana"));
        // Posting set Korisnik in memory only; the database row still has NULL Korisnik and Sektor
        // until apply.
        QCOMPARE(db->scalar("SELECT ifnull(Korisnik, '-') || ifnull(Sektor, '-') FROM Vozilo_Osnovno"), QString("--"));
        QCOMPARE(dm->apply(dm->TVozilo_Osnovno), 0);
        QCOMPARE(db->scalar("SELECT Korisnik || Sektor FROM Vozilo_Osnovno"), QString("AnaSales"));
    }
};

QTEST_GUILESS_MAIN(tst_Stamps)
#include "tst_stamps.moc"
