/*
 * Tests runFieldSearch, which looks for a vehicle whose chosen field matches a text and makes it
 * current. It returns whether one was found and shows one "Data not found!" error when none was.
 * init inserts five vehicles before opening the tables. Each data row sets the field kind, the
 * text, whether a filter hides the Skriveni sector, and where the cursor must end. Every search
 * starts on BMW. The rows fix the rules: case is ignored beyond ASCII too, the user field matches
 * on a part of its value, plates must match whole, and an empty text finds nothing.
 */
#include "search/FieldSearch.h"
#include "support/DataModuleFixture.h"

#include <QSignalSpy>
#include <QTest>

class tst_FieldSearch : public QObject, protected DataModuleFixture {
    Q_OBJECT

private slots:
    void init()
    {
        createDataModule();
        // List order: Audi, BMW, then Škoda, Volvo, Zastava in the locale's order. Volvo's sector is the one the filter
        // hides.
        m_db->exec(
            QStringLiteral("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Korisnik_Vozila,"
                           " Osiguranje_Polica, Broj_Sasije, Ugovor, Sektor) VALUES"
                           " (1, 'Audi', 'A4', 'ZG-123-AB', 'John SMITH jr.', 'POL-1', 'WAUZZZ1', 'UG-1', 'Prodaja'),"
                           " (2, 'BMW', '320d', 'ZG-555-XY', 'Ana Smithson', 'pol-2', 'WBA2', 'UG-2', 'Prodaja'),"
                           " (3, 'Škoda', 'Octavia', 'ŠI-777-ŽŽ', 'Željko Šimić', 'POL-3', 'TMB3', 'UG-3', 'Prodaja'),"
                           " (4, 'Volvo', 'V70', 'RI-900-ZZ', 'Ivo Ivić', 'POL-9', 'YV19', 'UG-9', 'Skriveni'),"
                           " (5, 'Zastava', '101', NULL, NULL, NULL, NULL, NULL, 'Prodaja');"));
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    void findsOneVehicle_data()
    {
        QTest::addColumn<SearchKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("currentBrand"); // after the search, which starts on BMW

        // clang-format off
        QTest::newRow("user: part of the name in other case, the first in list order")
            << SearchKind::VehicleUser << "smith" << false << true << "Audi";
        QTest::newRow("user: a later vehicle") << SearchKind::VehicleUser << "SMITHSON" << false << true << "BMW";
        QTest::newRow("user: letters beyond ASCII ignore case")
            << SearchKind::VehicleUser << QString::fromUtf8("šIMIĆ") << false << true << QString::fromUtf8("Škoda");
        // A user search that misses ends on the last vehicle, whereas a plates search that misses
        // leaves the cursor on BMW.
        QTest::newRow("user: a miss ends on the last vehicle")
            << SearchKind::VehicleUser << "nobody" << false << false << "<last>";
        QTest::newRow("user: empty text is contained in no field")
            << SearchKind::VehicleUser << "" << false << false << "<last>";
        QTest::newRow("user: a vehicle the filter hides is not found")
            << SearchKind::VehicleUser << "ivo" << true << false << "<last>";
        QTest::newRow("plates: whole value in other case")
            << SearchKind::Plates << "zg-123-ab" << false << true << "Audi";
        QTest::newRow("plates: beyond ASCII in other case")
            << SearchKind::Plates << QString::fromUtf8("ši-777-žž") << false << true << QString::fromUtf8("Škoda");
        QTest::newRow("plates: a prefix is no match, the current vehicle stays")
            << SearchKind::Plates << "ZG-123" << false << false << "BMW";
        // Zastava's plates are NULL, and an empty text still does not match it.
        QTest::newRow("plates: an empty text does not find a vehicle without plates")
            << SearchKind::Plates << "" << false << false << "BMW";
        QTest::newRow("plates: the only match hidden by the filter is not found")
            << SearchKind::Plates << "ri-900-zz" << true << false << "BMW";
        QTest::newRow("plates: found without the filter") << SearchKind::Plates << "ri-900-zz" << false << true << "Volvo";
        QTest::newRow("policy") << SearchKind::InsurancePolicy << "POL-2" << false << true << "BMW";
        QTest::newRow("policy: a different value") << SearchKind::InsurancePolicy << "POL-22" << false << false << "BMW";
        QTest::newRow("VIN") << SearchKind::Vin << "tmb3" << false << true << QString::fromUtf8("Škoda");
        QTest::newRow("contract") << SearchKind::Contract << "ug-1" << false << true << "Audi";
        // clang-format on
    }
    void findsOneVehicle()
    {
        QFETCH(SearchKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, filtered);
        QFETCH(bool, found);
        QFETCH(QString, currentBrand);
        Dataset& vehicles = m_dm->TVozilo_Osnovno;
        if (filtered) {
            vehicles.filterRecord = [](const Record& r) {
                return r.text(QStringLiteral("Sektor")) != QStringLiteral("Skriveni");
            };
            vehicles.setFiltered(true);
        }
        // locate puts the cursor on BMW before the spy is attached, so only moves made by the
        // search are counted.
        QVERIFY(vehicles.locate(QStringLiteral("Marka_Vozila"), QStringLiteral("BMW")));
        QSignalSpy moves(&vehicles, &Dataset::currentChanged);

        QCOMPARE(runFieldSearch(*m_dm, kind, text), found);
        if (currentBrand == QStringLiteral("<last>")) // where Š sorts depends on the locale
            QCOMPARE(vehicles.recNo(), vehicles.recordCount() - 1);
        else
            QCOMPARE(vehicles.text(QStringLiteral("Marka_Vozila")), currentBrand);
        QVERIFY(moves.count() <= 1); // a walk repaints the list once, not per vehicle
        if (found) {
            QVERIFY(m_ports->messages.shown.isEmpty());
        } else {
            QCOMPARE(m_ports->messages.shown.size(), 1);
            QCOMPARE(m_ports->messages.shown.at(0).kind, ShownMessage::Kind::Error);
            QCOMPARE(m_ports->messages.shown.at(0).text, QStringLiteral("Data not found!"));
            QCOMPARE(m_ports->messages.shown.at(0).title, QStringLiteral("Search"));
            m_ports->messages.markExamined();
        }
    }
};

QTEST_GUILESS_MAIN(tst_FieldSearch)
#include "tst_FieldSearch.moc"
