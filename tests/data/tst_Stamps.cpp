/*
 * Tests the stamps and derived totals that the data module sets on a row when it is posted. These
 * are the signed-in user and the time, the current vehicle's ID, kilometre totals with fuel
 * averages, and fee sums. Each test starts from a fresh module with vehicle 7 loaded and Ana
 * signed in. Most tables write on post, but the vehicle table holds its edits until apply.
 */
#include "support/DataModuleFixture.h"

#include <QTest>

// Stamps and derived totals, posted through the data module and written at once.
class tst_Stamps : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        m_db->exec("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (7, 'Opel')");
        m_dm->SignedInUser = "Ana";
        // Opening the tables after the insert makes vehicle 7 the current vehicle, so new rows
        // take its ID.
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    void fuelAverage_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QVariant>("litres");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("average"); // as the database stores it
        // clang-format off
        QTest::newRow("exact half goes to even") << QVariant(10000) << QVariant(10800) << QVariant(57.0) << 800 << 7.12;
        QTest::newRow("50 over 700") << QVariant(0) << QVariant(700) << QVariant(50.0) << 700 << 7.14;
        QTest::newRow("45 over 600") << QVariant(1000) << QVariant(1600) << QVariant(45.0) << 600 << 7.5;
        // The total is end minus start, here -1000, and it is not refused; 10 * 100 / -1000 gives
        // -1.0.
        QTest::newRow("end below start") << QVariant(5000) << QVariant(4000) << QVariant(10.0) << -1000 << -1.0;
        // A missing end reading counts as zero, so the total is -300; with no litres the average
        // stays 0.
        QTest::newRow("no end reading") << QVariant(300) << QVariant() << QVariant() << -300 << 0.0;
        // INT_MIN - 1 wraps around to INT_MAX in 32 bits instead of failing.
        QTest::newRow("32-bit wrap") << QVariant(1) << QVariant(std::numeric_limits<int>::min()) << QVariant() << std::numeric_limits<int>::max() << 0.0;
        // clang-format on
    }
    void fuelAverage()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QVariant, litres);
        QFETCH(int, total);
        QFETCH(double, average);
        m_dm->TKilometri.append();
        m_dm->TKilometri.setValue("Pocetno_Stanje", start);
        m_dm->TKilometri.setValue("Zavrsno_Stanje", end);
        m_dm->TKilometri.setValue("Lit", litres);
        m_dm->TKilometri.post();
        // An empty list shows that no row was refused and nothing was reported.
        QCOMPARE(m_ports->messages.texts(), QStringList());
        QCOMPARE(m_db->scalar("SELECT Ukupno || ' ' || Korisnik || ' ' || IDVozilo FROM Kilometri"),
                 QString("%1 Ana 7").arg(total));
        // Stored exactly: the same double, not merely a close one.
        QCOMPARE(m_db->scalar("SELECT Prosjek FROM Kilometri").toDouble(), average);
    }

    void divisionByZeroRefusesTheSave_data()
    {
        QTest::addColumn<QVariant>("litres");
        QTest::addColumn<QString>("message");
        // With both readings empty the total is 0; 12.5 litres over 0 km is a division by zero,
        // while 0 over 0 is an invalid operation.
        QTest::newRow("fuel entered") << QVariant(12.5) << "Floating point division by zero";
        QTest::newRow("no fuel") << QVariant() << "Invalid floating point operation";
    }
    void divisionByZeroRefusesTheSave()
    {
        QFETCH(QVariant, litres);
        QFETCH(QString, message);
        m_dm->TKilometri.append();
        m_dm->TKilometri.setValue("Lit", litres);
        try {
            m_dm->TKilometri.post();
            QFAIL("the save was not refused");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // The refused row stays in insert state, so the user can correct it and post again.
        QCOMPARE(m_dm->TKilometri.state(), Dataset::State::Insert);
        // The stamps and the zero total are set before the failing division, and they stay on the
        // row although nothing reaches the database.
        QCOMPARE(m_dm->TKilometri.text("Korisnik"), QString("Ana"));
        QVERIFY(!m_dm->TKilometri.isNull("Vrijeme"));
        QCOMPARE(m_dm->TKilometri.integer("Ukupno"), 0);
        QVERIFY(!m_dm->TKilometri.isNull("Ukupno"));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Kilometri"), QString("0"));
    }

    void tyreAndFeeTotals()
    {
        m_dm->TGume.append();
        m_dm->TGume.setInteger("Montaza_KM", 12000);
        m_dm->TGume.post();
        // Only the mounting reading is set, and the total comes out as its negation.
        QCOMPARE(m_db->scalar("SELECT Ukupno FROM Gume"), QString("-12000"));

        m_dm->TOsigPreg.append();
        // 120.50 + 455.25 = 575.75, which is 5757500 units.
        m_dm->TOsigPreg.setValue("Teh_preg", "120.50");
        m_dm->TOsigPreg.setValue("Osiguranje", "455.25");
        m_dm->TOsigPreg.post();
        m_dm->TOsigPreg.append();
        m_dm->TOsigPreg.setDateTime("Datum", DateTime::fromDate(QDate(2030, 1, 1)));
        m_dm->TOsigPreg.post();
        // Money as each engine stores it: ten-thousandths in the file, numeric(19,4) on the server.
        QCOMPARE(m_db->column("SELECT Ukupno FROM OsigPreg ORDER BY ID"),
                 TestDatabase::onServer() ? QStringList({"575.7500", "0.0000"}) : QStringList({"5757500", "0"}));
    }

    void savingAgainRenewsTheStampAndDeleteWritesAtOnce()
    {
        m_dm->TOdrz.append();
        m_dm->TOdrz.setText("Broj_Racuna", "R-1");
        m_dm->TOdrz.post();
        m_db->exec("UPDATE Odrzavanje SET Korisnik = 'Old', Vrijeme = '2001-01-01 00:00:00.000'");
        m_dm->open(m_dm->TOdrz);
        m_dm->TOdrz.edit();
        // Posting the same value still counts as a save and renews the user and time stamps.
        m_dm->TOdrz.setText("Broj_Racuna", "R-1"); // the same value: nothing else changes
        m_dm->TOdrz.post();
        QCOMPARE(m_db->scalar("SELECT Korisnik FROM Odrzavanje"), QString("Ana"));
        // Comparing the text against "2020" checks that the old 2001 time was replaced.
        QVERIFY(m_db->scalar("SELECT Vrijeme FROM Odrzavanje") > QString("2020"));
        m_dm->TOdrz.remove();
        QCOMPARE(m_db->scalar("SELECT count(*) FROM Odrzavanje"), QString("0"));
    }

    void vehiclePostStampsButWritesNothing()
    {
        m_dm->TVozilo_Osnovno.edit();
        m_dm->TVozilo_Osnovno.setText("Sektor", "Sales");
        m_dm->TVozilo_Osnovno.post();
        QCOMPARE(m_dm->TVozilo_Osnovno.text("Korisnik"), QString("Ana"));
        // After the post the stamp is set in memory, but the database row is still unchanged.
        QCOMPARE(m_db->scalar("SELECT coalesce(Korisnik, '-') || coalesce(Sektor, '-') FROM Vozilo_Osnovno"),
                 QString("--"));
        QCOMPARE(m_dm->apply(m_dm->TVozilo_Osnovno), 0);
        QCOMPARE(m_db->scalar("SELECT Korisnik || Sektor FROM Vozilo_Osnovno"), QString("AnaSales"));
    }
};

QTEST_GUILESS_MAIN(tst_Stamps)
#include "tst_Stamps.moc"
