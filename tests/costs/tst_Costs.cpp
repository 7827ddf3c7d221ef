/*
 * Checks the fleet and per-vehicle cost figures, the mileage-month reader, money rounding and
 * overflow limits, CSV quoting and number formats, and the way documents are written to disk, all
 * against the small fleet that CostsFixture inserts. Each test starts from a fresh data module
 * with the fleet loaded, and cleanup destroys it again. Rows inserted later through m_db only
 * reach the data module after openAllTables is called once more. Results are turned into
 * plain-text lines so that a whole vehicle can be compared in one step.
 */
#include "CostsFixture.h"
#include "costs/CostRows.h"
#include "costs/CostsCsv.h"
#include "costs/CostsError.h"
#include "costs/FleetCosts.h"
#include "costs/VehicleCosts.h"
#include "data/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// "maintenance|repairs|mot|other|fuel|total|distance|per100|leasing undated|fuel undated", amounts as plain text.
QString describe(const FleetCostRow& row)
{
    // Only the five dated kinds are listed here; leasing and undated fuel follow at the end as
    // their own fields, since neither is part of the period.
    QStringList parts;
    for (CostKind kind :
         {CostKind::Maintenance, CostKind::Repairs, CostKind::MotInsurance, CostKind::Other, CostKind::Fuel})
        parts << row.period.amount(kind).toPlainString();
    // Without a distance there is no cost per 100 km, and that is written as "none" so it cannot
    // be mistaken for a zero.
    parts << row.total.toPlainString() << QString::number(row.period.distance)
          << (row.per100 ? row.per100->toPlainString() : QStringLiteral("none")) << row.leasingUndated.toPlainString()
          << row.fuelUndated.toPlainString();
    return parts.join(u'|');
}

// One field per kind in AllCostKinds order, then the distance and the fuel figure; in the Audi
// rows below the fuel figure is the sum of the Lit column, for example 60 + 30 = 90 for 2024.
QString describe(const CostFigures& figures)
{
    QStringList parts;
    for (CostKind kind : AllCostKinds)
        parts << figures.amount(kind).toPlainString();
    parts << QString::number(figures.distance) << QString::number(figures.fuel);
    return parts.join(u'|');
}

} // namespace

class tst_Costs : public QObject, protected CostsFixture {
    Q_OBJECT

private slots:
    // Tables are opened only after the fleet has been inserted, so every dataset starts out
    // holding the fixture's rows.
    void init()
    {
        createDataModule();
        buildCostsFleet();
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    void fleetFigures_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected"); // one line per vehicle, in the list's order
        const QString citroen = QStringLiteral("0|0|0|0|0|0|0|none|0|0");
        // Audi maintenance is 1000000 + 2005000 + 1 + 10000000 units = 1300.5001, because a unit
        // is a ten-thousandth. Its fuel is 90.125 + 45.1235 + 20 = 155.2485 from the readable
        // months. Per 100 km is 2167.8442 / 1700 × 100 = 127.5202, shown as 127.52.
        QTest::newRow("all dated rows")
            << QDate() << QDate()
            << QStringList{QStringLiteral("1300.5001|249.75|450|12.3456|155.2485|2167.8442|1700|127.52|3000|15.5"),
                           QStringLiteral("999.99|0|0|0|10|1009.99|0|none|0|0"), citroen,
                           // an empty service date reads as the program's zero date and still counts
                           QStringLiteral("70|0|0|0|0|70|0|none|0|0")};
        // The rows at 2024-01-01 and 2024-12-31 23:59:59.999 are both counted, giving 200.5 +
        // 0.0001. Per 100 km is 1047.8442 / 1500 × 100 = 69.856, shown as 69.86. The undated
        // leasing and fuel still appear, whatever the period.
        QTest::newRow("the year 2024, both ends included")
            << QDate(2024, 1, 1) << QDate(2024, 12, 31)
            << QStringList{QStringLiteral("200.5001|249.75|450|12.3456|135.2485|1047.8442|1500|69.86|3000|15.5"),
                           QStringLiteral("999.99|0|0|0|10|1009.99|0|none|0|0"), citroen,
                           QStringLiteral("0|0|0|0|0|0|0|none|0|0")};
        // Month 12/24 starts on 2024-12-01, before the period begins, so its fuel drops out;
        // 1/2025 starts on 2025-01-01 and counts. That gives 1020.0001 / 200 × 100 = 510.00005,
        // shown as 510.
        QTest::newRow("across the new year; a month counts from its first day")
            << QDate(2024, 12, 31) << QDate(2025, 1, 1)
            << QStringList{QStringLiteral("1000.0001|0|0|0|20|1020.0001|200|510|3000|15.5"),
                           QStringLiteral("0|0|0|0|0|0|0|none|0|0"), citroen, QStringLiteral("0|0|0|0|0|0|0|none|0|0")};
        // Dacia's service with no date reads as the zero date, which lies before any bounded
        // period, so an open start takes it in.
        QTest::newRow("open start") << QDate() << QDate(2023, 12, 31)
                                    << QStringList{QStringLiteral("100|0|0|0|0|100|0|none|3000|15.5"),
                                                   QStringLiteral("0|0|0|0|0|0|0|none|0|0"), citroen,
                                                   QStringLiteral("70|0|0|0|0|70|0|none|0|0")};
    }
    void fleetFigures()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        // The rows come back in the vehicle list's order, including vehicles with no cost rows at
        // all, such as the Citroen.
        const std::vector<FleetCostRow> rows = FleetCosts::compute(*m_dm, CostPeriod{from, to});
        QStringList got;
        QList<int> ids;
        for (const FleetCostRow& row : rows) {
            got << describe(row);
            ids << row.id;
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(got, expected);
    }

    void fleetFollowsFiltersAndKeepsTheCurrentVehicle()
    {
        Dataset& vehicles = m_dm->TVozilo_Osnovno;
        QVERIFY(vehicles.locate(QStringLiteral("ID"), 2));
        // Computing walks the whole vehicle list but must leave vehicle 2 current afterwards.
        QCOMPARE(FleetCosts::compute(*m_dm, {}).size(), size_t(4));
        QCOMPARE(vehicles.integer(QStringLiteral("ID")), 2);
        // BMW has one Odrzavanje row, so a count of 1 shows the detail tables were moved back to
        // it.
        QCOMPARE(m_dm->TOdrz.recordCount(), 1); // the details follow the vehicle that is current again

        // With only the Sales vehicles passing the filter, computing sees just those vehicles and
        // leaves the last one current.
        vehicles.filterRecord = [](const Record& r) {
            return r.text(QStringLiteral("Sektor")) == QLatin1String("Sales");
        };
        vehicles.setFiltered(true);
        vehicles.last();
        QList<int> ids;
        for (const FleetCostRow& row : FleetCosts::compute(*m_dm, {}))
            ids << row.id;
        QCOMPARE(ids, (QList<int>{1, 4}));
        QCOMPARE(vehicles.integer(QStringLiteral("ID")), 4);
    }

    void sectors()
    {
        // Sectors come out sorted by name, with the empty name first. The Citroen's NULL sector
        // reads as empty, and Sales adds Audi 2167.8442 to Dacia 70 to give 2237.8442.
        const std::vector<SectorCostRow> sectors = FleetCosts::bySector(FleetCosts::compute(*m_dm, {}));
        QStringList got;
        for (const SectorCostRow& s : sectors)
            got << QStringLiteral("%1:%2:%3:%4")
                       .arg(s.sector)
                       .arg(s.vehicles)
                       .arg(s.total.toPlainString(), s.leasingUndated.toPlainString());
        QCOMPARE(got,
                 (QStringList{QStringLiteral(":1:0:0"), QStringLiteral("Sales:2:2237.8442:3000"),
                              QStringLiteral("Service \"East\"; yard:1:1009.99:0")}));
    }

    void vehicleByYearAndMonth()
    {
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 1));
        // Years and months are computed for whichever vehicle is current, so that vehicle has to
        // be located first.
        const VehicleCosts audi = VehicleCosts::ofCurrentVehicle(*m_dm);
        QStringList years;
        for (const auto& [year, figures] : audi.years)
            years << QString::number(year) + u'=' + describe(figures);
        // Only years that have rows appear. The 2023 entry is the single maintenance row of
        // 23:59:59.999 on 2023-12-31.
        QCOMPARE(years,
                 (QStringList{QStringLiteral("2023=100|0|0|0|0|0|0|0"),
                              QStringLiteral("2024=200.5001|249.75|450|12.3456|135.2485|0|1500|90"),
                              QStringLiteral("2025=1000|0|0|0|20|0|200|12")}));
        // Leasing and the unreadable months count, as undated, with their distance and fuel.
        QCOMPARE(describe(audi.undated), QStringLiteral("0|0|0|0|15.5|3000|100|8"));
        // The whole total is 2167.8442 dated, plus 3000 leasing, plus 15.5 undated fuel; the
        // distance is 1700 plus the 100 from month 13/24.
        QCOMPARE(audi.total.total(), money("5183.3442"));
        QCOMPARE(audi.total.distance, 1800);
        QStringList months;
        for (const auto& [month, figures] : audi.months)
            months << month.toString(QStringLiteral("yyyy-MM")) + u'=' + figures.total().toPlainString() + u'/'
                    + QString::number(figures.distance);
        // The months of 2024 are keyed by their first day. January is 200.5 + 90.125 = 290.625,
        // and December is 0.0001 + 45.1235 = 45.1236.
        QCOMPARE(months,
                 (QStringList{QStringLiteral("2023-12=100/0"), QStringLiteral("2024-01=290.625/1000"),
                              QStringLiteral("2024-02=12.3456/0"), QStringLiteral("2024-03=450/0"),
                              QStringLiteral("2024-06=249.75/0"), QStringLiteral("2024-12=45.1236/500"),
                              QStringLiteral("2025-01=1020/200")}));

        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 3));
        const VehicleCosts citroen = VehicleCosts::ofCurrentVehicle(*m_dm);
        // A vehicle without rows gives no years and no months, rather than entries of zero.
        QVERIFY(citroen.years.empty() && citroen.months.empty() && citroen.total.isEmpty());
    }

    void mileageMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("month");
        QTest::newRow("MM/YY") << "03/24" << QDate(2024, 3, 1);
        QTest::newRow("one-digit month, spaces") << " 3/24 " << QDate(2024, 3, 1);
        QTest::newRow("four-digit year") << "12/1999" << QDate(1999, 12, 1);
        // A two-digit year from 00 to 68 belongs to the 2000s, and 69 and above to the 1900s.
        QTest::newRow("68 is this century") << "01/68" << QDate(2068, 1, 1);
        QTest::newRow("69 is the last one") << "01/69" << QDate(1969, 1, 1);
        QTest::newRow("dot") << "07.25" << QDate(2025, 7, 1);
        QTest::newRow("month 13") << "13/24" << QDate();
        QTest::newRow("month 0") << "00/24" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("words") << "March" << QDate();
        QTest::newRow("three-digit year") << "03/202" << QDate();
        QTest::newRow("trailing text") << "03/24x" << QDate();
        QTest::newRow("day month year") << "01/03/24" << QDate();
        // Only ASCII digits are read; digits from other scripts give no month.
        QTest::newRow("other digits") << QString::fromUtf8("٠٣/٢٤") << QDate();
    }
    void mileageMonth()
    {
        QFETCH(QString, text);
        QFETCH(QDate, month);
        // A month that cannot be read gives an empty optional, which is shown here as the null
        // QDate.
        QCOMPARE(CostRowReader::mileageMonth(text).value_or(QDate()), month);
    }

    void moneyLimits()
    {
        constexpr qint64 Max = std::numeric_limits<qint64>::max();
        constexpr qint64 Min = std::numeric_limits<qint64>::min();
        // Fuel costs round once, to the nearest ten-thousandth; what no amount can hold is refused.
        QCOMPARE(CostRowReader::fuelAmount(45.123456), money("45.1235"));
        QCOMPARE(CostRowReader::fuelAmount(-0.00016), money("-0.0002"));
        for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e15, -1e15})
            QVERIFY_THROWS_EXCEPTION(std::overflow_error, CostRowReader::fuelAmount(bad));

        // Cost per 100: whole cents, a half away from zero, at the extremes too.
        QCOMPARE(costPer100(Money::fromUnits(15), 10), Money::fromUnits(200));
        QCOMPARE(costPer100(Money::fromUnits(-15), 10), Money::fromUnits(-200));
        QCOMPARE(costPer100(Money::fromUnits(14), 10), Money::fromUnits(100));
        QCOMPARE(costPer100(Money::fromUnits(100), -1), Money::fromUnits(-10000));
        // Max × 100 / 1000 = 922337203685477580.7, which rounds to the cent 922337203685477600
        // without overflowing along the way.
        QCOMPARE(costPer100(Money::fromUnits(Max), 1000), Money::fromUnits(922337203685477600));
        QCOMPARE(costPer100(Money::fromUnits(Min), std::numeric_limits<qint32>::max()),
                 Money::fromUnits(-429496729800));
        // A distance of zero gives no value, but Max × 100 / 1 cannot be held and throws.
        QVERIFY(!costPer100(Money::fromUnits(Max), 0));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, costPer100(Money::fromUnits(Max), 1));

        // The largest amount on its own is shown whole; one unit more is an error that names the vehicle.
        m_db->exec(QStringLiteral(
                       "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Registracija) VALUES (5, 'Zastava', 'ZG-MAX');"
                       "INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES"
                       " (5, '2024-01-01 00:00:00.000', %1);")
                       .arg(Max));
        // Reopening makes vehicle 5 and its maximal row visible; it is last in the list, hence
        // rows.back().
        m_dm->openAllTables();
        const std::vector<FleetCostRow> rows = FleetCosts::compute(*m_dm, {});
        QCOMPARE(rows.back().total, Money::fromUnits(Max));
        // The plain format writes the largest amount with all of its four decimals.
        QVERIFY(CostsCsv::fleet(rows, QLocale::c(), CostsCsv::Numbers::Plain).contains(",922337203685477.5807,"));

        m_db->exec(QStringLiteral(
            "INSERT INTO Popravci (IDVozilo, Datum_Servisa, Iznos) VALUES (5, '2024-01-02 00:00:00.000', 1)"));
        // Max + 1 no longer fits. Vehicle 2 is made current first, to show that it is restored
        // even when computing throws.
        m_dm->openAllTables();
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 2));
        try {
            FleetCosts::compute(*m_dm, {});
            QFAIL("a sum beyond the largest amount was given");
        } catch (const CostsError& e) {
            // The error names the vehicle by its plate, not by its ID.
            QCOMPARE(e.text(),
                     QStringLiteral("The costs of the vehicle ZG-MAX exceed the largest amount that can be added up."));
        }
        QCOMPARE(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID")), 2);
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 5));
        QVERIFY_THROWS_EXCEPTION(CostsError, VehicleCosts::ofCurrentVehicle(*m_dm));
        // A year that cannot be added up is refused even when the vehicle's whole total could be.
        m_db->exec(QStringLiteral(
            "INSERT INTO Popravci (IDVozilo, Datum_Servisa, Iznos) VALUES (5, '2030-01-01 00:00:00.000', -2)"));
        m_dm->openAllTables();
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 5));
        // After adding -2 in 2030, the whole total Max + 1 - 2 would fit, but 2024 still sums to
        // Max + 1 and is refused.
        QVERIFY_THROWS_EXCEPTION(CostsError, VehicleCosts::ofCurrentVehicle(*m_dm));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comma"); // as written with "," between fields
        QTest::addColumn<QString>("semicolon"); // as written with ";" between fields
        // clang-format off
        QTest::newRow("plain") << "ZG-100-A" << "ZG-100-A" << "ZG-100-A";
        // A leading =, +, -, @ or tab gets an apostrophe in front, whatever the separator is.
        QTest::newRow("formula") << "=1+1" << "'=1+1" << "'=1+1";
        QTest::newRow("plus") << "+385 1" << "'+385 1" << "'+385 1";
        QTest::newRow("minus") << "-A" << "'-A" << "'-A";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1" << "'\t=1";
        // A field is quoted when it holds a quote, the active separator or a line break, and each
        // inner quote is doubled.
        QTest::newRow("quotes") << "Service \"East\"" << "\"Service \"\"East\"\"\"" << "\"Service \"\"East\"\"\"";
        QTest::newRow("comma") << "Sales, North" << "\"Sales, North\"" << "Sales, North";
        QTest::newRow("semicolon") << "Sales; North" << "Sales; North" << "\"Sales; North\"";
        QTest::newRow("line break") << "a\nb" << "\"a\nb\"" << "\"a\nb\"";
        // The apostrophe guard is added first, and the guarded text is then quoted as a whole.
        QTest::newRow("guarded and quoted") << "=\"x\",y" << "\"'=\"\"x\"\",y\"" << "\"'=\"\"x\"\",y\"";
        QTest::newRow("not at the start") << "A=B" << "A=B" << "A=B";
        // clang-format on
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, comma);
        QFETCH(QString, semicolon);
        QCOMPARE(CostsCsv::textField(text, u','), comma);
        QCOMPARE(CostsCsv::textField(text, u';'), semicolon);
    }

    void csvSeparatorAndNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("plainLine");
        QTest::addColumn<QString>("formulaLine");
        QTest::addColumn<QString>("localeLine");
        // clang-format off
        QTest::newRow("English") << "en_US"
            << "1,ZG-100-A,Audi,A4,Avant,Sales,1300.5001,249.75,450.00,12.3456,155.2485,2167.8442,1700,127.52,3000.00,15.50"
            << "2,\"'=HYPERLINK(\"\"x\"\")\",BMW,320d,Touring,\"Service \"\"East\"\"; yard\",999.99,0.00,0.00,0.00,10.00,1009.99,0,,0.00,0.00"
            << "1,ZG-100-A,Audi,A4,Avant,Sales,\"1,300.50\",249.75,450.00,12.35,155.25,\"2,167.84\",\"1,700\",127.52,\"3,000.00\",15.50";
        QTest::newRow("Croatian") << "hr_HR"
            << "1;ZG-100-A;Audi;A4;Avant;Sales;1300.5001;249.75;450.00;12.3456;155.2485;2167.8442;1700;127.52;3000.00;15.50"
            << "2;\"'=HYPERLINK(\"\"x\"\")\";BMW;320d;Touring;\"Service \"\"East\"\"; yard\";999.99;0.00;0.00;0.00;10.00;1009.99;0;;0.00;0.00"
            << "1;ZG-100-A;Audi;A4;Avant;Sales;1.300,50;249,75;450,00;12,35;155,25;2.167,84;1.700;127,52;3.000,00;15,50";
        // clang-format on
    }
    void csvSeparatorAndNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, plainLine);
        QFETCH(QString, formulaLine);
        QFETCH(QString, localeLine);
        const std::vector<FleetCostRow> rows = FleetCosts::compute(*m_dm, {});
        const QLocale l(locale);
        // The separator follows the locale: a comma for en_US and a semicolon for hr_HR, whose
        // decimal mark is a comma.
        const QString sep = CostsCsv::separator(l);
        const QString header = CostsCsv::fleetHeader().join(sep);
        QCOMPARE(header,
                 QStringLiteral("ID%1License plates%1Brand name%1Series%1Model%1Sector%1Maintenance%1Repairs%1"
                                "MOT test and insurance%1Other expenses%1Fuel%1Total%1Distance%1Cost per 100 km%1"
                                "Leasing (undated)%1Fuel (undated)")
                     .arg(sep));
        // Plain numbers keep up to four decimals but at least two, with no grouping. Distance is a
        // whole number, and a missing cost per 100 km leaves the field empty.
        const QStringList plain =
            QString::fromUtf8(CostsCsv::fleet(rows, l, CostsCsv::Numbers::Plain, QStringLiteral("\n"))).split(u'\n');
        // The split gives six parts: header, four vehicles, and the empty text after the final
        // line end.
        QCOMPARE(plain.size(), 6); // header, four vehicles, the empty rest after the last line end
        QCOMPARE(plain.at(0), header);
        QCOMPARE(plain.at(1), plainLine);
        QCOMPARE(plain.at(2), formulaLine);
        // Without an explicit line end the export ends its lines with CRLF. Locale numbers are
        // rounded to two decimals and grouped the locale's way.
        const QStringList shown =
            QString::fromUtf8(CostsCsv::fleet(rows, l, CostsCsv::Numbers::Locale)).split(QStringLiteral("\r\n"));
        QCOMPARE(shown.at(1), localeLine);
    }

    // The CSV exports are written as every document is: never through a link.
    void csvFileNeverThroughALink()
    {
        const QDir dir(m_db->dir());
        const QString target = dir.filePath(QStringLiteral("precious.txt"));
        const QString link = dir.filePath(QStringLiteral("costs.csv"));
        QFile precious(target);
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("keep me");
        precious.close();
        // The link costs.csv points at precious.txt, so writing through it would overwrite that
        // file.
        QVERIFY(QFile::link(target, link));

        QString error;
        // Writing to a link fails with a message, and both the link and its target stay untouched.
        QVERIFY(!DocumentFile::write(link, "a,b\n", &error));
        QVERIFY2(error.contains(QStringLiteral("is a link")), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("keep me"));
        precious.close();

        // A folder or a path inside a folder that does not exist is refused as well, each with an
        // error text.
        QVERIFY(!DocumentFile::write(dir.path(), "a,b\n", &error));
        QVERIFY2(error.contains(QStringLiteral("not a plain file")), qPrintable(error));
        error.clear();
        QVERIFY(!DocumentFile::write(dir.filePath(QStringLiteral("no/such/folder.csv")), "x", &error));
        QVERIFY(!error.isEmpty());

        // A regular file is replaced whole, and nothing else is left in the folder.
        QVERIFY(DocumentFile::write(target, "new,content\n", &error));
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("new,content\n"));
        // Only the three files that were already there remain, so writing the file leaves no extra
        // file behind in the folder.
        QCOMPARE(
            dir.entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList{QStringLiteral("costs.csv"), QStringLiteral("garvik.dbfx"), QStringLiteral("precious.txt")}));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_Costs)
#include "tst_Costs.moc"
