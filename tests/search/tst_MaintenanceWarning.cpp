/*
 * Tests three parts of the maintenance warning. parseThreshold turns text into a 32-bit threshold
 * or nothing. remainingDistance gives the distance to the next service as a 64-bit value.
 * runMaintenanceWarning lists vehicles whose remaining distance is at most the threshold in the
 * shared warning document as "(mileage, interval, remaining)". From the fleet rows, mileage is the
 * end reading of the vehicle's record with the highest start reading, or 0 without records. An
 * unparsable threshold shows an error and leaves document and cursor alone, while a visible
 * vehicle with no interval makes the run throw.
 */
#include "search/MaintenanceWarning.h"
#include "search/WarningDocument.h"
#include "support/DataModuleFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Returns a marker when the file cannot be opened, so a missing document shows plainly in a failed
// comparison.
QByteArray readDocument()
{
    QFile file(WarningDocument::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no document>");
}

// Each line, the last too, is UTF-8 with CR LF; an empty string yields the blank line after the
// header.
QByteArray document(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// The 32-bit extremes, used for thresholds, mileages and intervals at the edges of their range.
constexpr qint32 Lowest = std::numeric_limits<qint32>::min();
constexpr qint32 Highest = std::numeric_limits<qint32>::max();

} // namespace

class tst_MaintenanceWarning : public QObject, protected DataModuleFixture {
    Q_OBJECT

    // Remaining distances: Audi 800, BMW 1500, Citroen 15000 (an exact multiple),
    // Dacia 10000 (no mileage records), Fiat 2500 (from the highest start reading;
    // the record with the highest end reading would give 1000).
    void buildFleet()
    {
        // Worked from the rows: Audi 15000 - 29200 % 15000 = 15000 - 14200 = 800, BMW 15000 -
        // 28500 % 15000 = 15000 - 13500 = 1500.
        m_db->exec(QStringLiteral(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Sektor, Servisni_Interval) VALUES"
            " (1, 'Audi', 'A4', 'ZG-1', 'Prodaja', 15000),"
            " (2, 'BMW', '320d', 'ZG-2', 'Prodaja', 15000),"
            " (3, 'Citroen', 'C5', 'ZG-3', 'Prodaja', 15000),"
            " (4, 'Dacia', 'Logan', 'ZG-4', 'Prodaja', 10000),"
            " (5, 'Fiat', 'Punto', 'ZG-5', 'Prodaja', 5000);"
            "INSERT INTO Kilometri (ID, IDVozilo, Pocetno_Stanje, Zavrsno_Stanje) VALUES"
            " (1, 1, 28000, 29200), (2, 2, 27000, 28500), (3, 3, 29000, 30000),"
            " (4, 5, 1000, 9000), (5, 5, 2000, 2500);"));
    }

    // ID 6 gets no Servisni_Interval, so that column is NULL; the tables are reopened so the
    // dataset sees the new row.
    void addVehicleWithoutInterval(const QString& sector)
    {
        m_db->exec(QStringLiteral("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Sektor)"
                                  " VALUES (6, 'Citroen', 'C8', 'ZG-6', '%1')")
                       .arg(sector));
        m_dm->openAllTables();
    }

private slots:
    void init()
    {
        createDataModule();
        buildFleet();
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    void thresholdText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint32>("value");
        QTest::newRow("digits") << "1000" << true << 1000;
        QTest::newRow("plus sign") << "+1500" << true << 1500;
        QTest::newRow("minus sign") << "-5" << true << -5;
        QTest::newRow("surrounding spaces") << " 42 " << true << 42;
        // Sixteen characters with leading zeros are accepted because the value fits in 32 bits,
        // while one past either end just below is refused.
        QTest::newRow("leading zeros") << "0000000000015000" << true << 15000;
        QTest::newRow("highest") << "2147483647" << true << Highest;
        QTest::newRow("lowest") << "-2147483648" << true << Lowest;
        QTest::newRow("above 32 bits") << "2147483648" << false << 0;
        QTest::newRow("below 32 bits") << "-2147483649" << false << 0;
        QTest::newRow("far above 64 bits") << "99999999999999999999999" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("digits then letters") << "12km" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("inner space") << "1 000" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("two signs") << "+-1" << false << 0;
        // Only ASCII digits count; Arabic-Indic digits are refused.
        QTest::newRow("digits of another script") << QString::fromUtf8("١٢") << false << 0;
    }
    void thresholdText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qint32, value);
        const std::optional<qint32> parsed = parseThreshold(text);
        QCOMPARE(parsed.has_value(), accepted);
        if (accepted)
            QCOMPARE(*parsed, value);
    }

    // Every row equals interval - mileage % interval with C++'s truncating remainder, taken in 64
    // bits: -100 % 15000 = -100 gives 15100, and Lowest % Highest = -1 gives Highest + 1.
    void remainingDistanceForEveryReading_data()
    {
        QTest::addColumn<qint32>("mileage");
        QTest::addColumn<qint32>("interval");
        QTest::addColumn<qint64>("remaining");
        QTest::newRow("part way") << 29200 << 15000 << qint64(800);
        QTest::newRow("exact multiple: a whole interval") << 30000 << 15000 << qint64(15000);
        QTest::newRow("no mileage") << 0 << 10000 << qint64(10000);
        QTest::newRow("negative mileage: remainder takes its sign") << -100 << 15000 << qint64(15100);
        QTest::newRow("lowest mileage, interval -1") << Lowest << -1 << qint64(-1);
        QTest::newRow("lowest mileage, lowest interval") << Lowest << Lowest << qint64(Lowest);
        // Highest % Lowest = Highest, so Lowest - Highest = -4294967295, which lies outside 32
        // bits.
        QTest::newRow("highest mileage, lowest interval") << Highest << Lowest << qint64(Lowest) - Highest;
        QTest::newRow("lowest mileage, highest interval") << Lowest << Highest << qint64(Highest) + 1;
    }
    void remainingDistanceForEveryReading()
    {
        QFETCH(qint32, mileage);
        QFETCH(qint32, interval);
        QFETCH(qint64, remaining);
        QCOMPARE(remainingDistance(mileage, interval), remaining);
    }

    void listsTheVehiclesWithinTheDistance_data()
    {
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("1000: only the one 800 away")
            << "1000"
            << document({"Vehicles that must perform annual maintenance in 1000 km/miles:", "",
                         "01. Audi        A4              ZG-1        (29200, 15000, 800)"});
        QTest::newRow("1500: the threshold is inclusive")
            << "1500"
            << document({"Vehicles that must perform annual maintenance in 1500 km/miles:", "",
                         "01. Audi        A4              ZG-1        (29200, 15000, 800)",
                         "02. BMW         320d            ZG-2        (28500, 15000, 1500)"});
        // The header shows 15000, not "+15000", so the threshold is printed as the parsed number,
        // not the typed text.
        QTest::newRow("15000: exact multiple, no records, highest start reading")
            << "+15000"
            << document({"Vehicles that must perform annual maintenance in 15000 km/miles:", "",
                         "01. Audi        A4              ZG-1        (29200, 15000, 800)",
                         "02. BMW         320d            ZG-2        (28500, 15000, 1500)",
                         "03. Citroen     C5              ZG-3        (30000, 15000, 15000)",
                         "04. Dacia       Logan           ZG-4        (0, 10000, 10000)",
                         "05. Fiat        Punto           ZG-5        (2500, 5000, 2500)"});
        // Citroen's 15000 is above 14999, so the exact multiple drops out.
        QTest::newRow("14999: the exact multiple is not due")
            << "14999"
            << document({"Vehicles that must perform annual maintenance in 14999 km/miles:", "",
                         "01. Audi        A4              ZG-1        (29200, 15000, 800)",
                         "02. BMW         320d            ZG-2        (28500, 15000, 1500)",
                         "03. Dacia       Logan           ZG-4        (0, 10000, 10000)",
                         "04. Fiat        Punto           ZG-5        (2500, 5000, 2500)"});
        // Every remaining distance in the fleet is positive, so no vehicle is within -1.
        QTest::newRow("negative threshold lists nothing")
            << "-1" << document({"Vehicles that must perform annual maintenance in -1 km/miles:", ""});
    }
    void listsTheVehiclesWithinTheDistance()
    {
        QFETCH(QString, threshold);
        QFETCH(QByteArray, expected);
        QVERIFY(runMaintenanceWarning(*m_dm, threshold));
        QCOMPARE(readDocument(), expected);
        QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral("temp.txt")});
        QVERIFY(m_ports->messages.shown.isEmpty());
        // The scan ends on Fiat, the last vehicle in the list.
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Marka_Vozila")), QStringLiteral("Fiat"));
    }

    void extremeReadingsAreListedExactly()
    {
        // Audi's interval -1 with mileage Lowest leaves -1, and BMW's interval Lowest with mileage
        // Highest leaves -4294967295. Against the threshold -2147483648 only BMW is at or below
        // it.
        m_db->exec(
            QStringLiteral("DELETE FROM Kilometri; DELETE FROM Vozilo_Osnovno;"
                           "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Servisni_Interval)"
                           " VALUES (1, 'Audi', 'A4', 'ZG-1', -1), (2, 'BMW', '320d', 'ZG-2', -2147483648);"
                           "INSERT INTO Kilometri (ID, IDVozilo, Pocetno_Stanje, Zavrsno_Stanje)"
                           " VALUES (1, 1, 0, -2147483648), (2, 2, 0, 2147483647);"));
        m_dm->openAllTables();
        QVERIFY(runMaintenanceWarning(*m_dm, QStringLiteral("-2147483648")));
        QCOMPARE(readDocument(),
                 document({"Vehicles that must perform annual maintenance in -2147483648 km/miles:", "",
                           "01. BMW         320d            ZG-2        (2147483647, -2147483648, -4294967295)"}));
    }

    void aThresholdThatIsNoNumberTouchesNothing_data()
    {
        QTest::addColumn<QString>("threshold");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("beyond 32 bits") << "4294967296";
    }
    void aThresholdThatIsNoNumberTouchesNothing()
    {
        QFETCH(QString, threshold);
        // An older document is written first so the test can prove the refused run leaves it as it
        // was.
        QFile older(WarningDocument::fileName());
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        m_dm->TVozilo_Osnovno.moveTo(1);

        QVERIFY(!runMaintenanceWarning(*m_dm, threshold));
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.at(0).kind, ShownMessage::Kind::Error);
        QCOMPARE(m_ports->messages.shown.at(0).text, QStringLiteral("Please enter a number!"));
        QCOMPARE(m_ports->messages.shown.at(0).title, QStringLiteral("Greška"));
        m_ports->messages.markExamined();
        QCOMPARE(readDocument(), QByteArray("older"));
        QVERIFY(m_ports->desktop.documents.isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.recNo(), 1);
    }

    void aVehicleWithoutIntervalStopsTheRun()
    {
        addVehicleWithoutInterval(QStringLiteral("Prodaja")); // Citroen C8, between C5 and Dacia
        QSignalSpy moves(&m_dm->TVozilo_Osnovno, &Dataset::currentChanged);
        try {
            // The return value is not checked because the call is expected to throw.
            runMaintenanceWarning(*m_dm, QStringLiteral("1000"));
            QFAIL("the run went on past a vehicle without an interval");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Division by zero"));
        }
        // After the throw no document exists and nothing was handed to the desktop port.
        QVERIFY(!QFile::exists(WarningDocument::fileName()));
        QVERIFY(m_ports->desktop.documents.isEmpty());
        // The cursor is left on the vehicle that stopped the run.
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("ZG-6"));
        QCOMPARE(moves.count(), 1); // the list was released and repainted once
    }

    void aHiddenVehicleWithoutIntervalCannotStopTheRun()
    {
        addVehicleWithoutInterval(QStringLiteral("Skriveni"));
        // The filter hides the sector of the vehicle without an interval before the run, so the
        // scan never reaches it and finishes normally.
        m_dm->TVozilo_Osnovno.filterRecord = [](const Record& r) {
            return r.text(QStringLiteral("Sektor")) != QStringLiteral("Skriveni");
        };
        m_dm->TVozilo_Osnovno.setFiltered(true);
        QVERIFY(runMaintenanceWarning(*m_dm, QStringLiteral("1000")));
        QCOMPARE(readDocument(),
                 document({"Vehicles that must perform annual maintenance in 1000 km/miles:", "",
                           "01. Audi        A4              ZG-1        (29200, 15000, 800)"}));
    }
};

QTEST_GUILESS_MAIN(tst_MaintenanceWarning)
#include "tst_MaintenanceWarning.moc"
