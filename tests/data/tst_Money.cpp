/*
 * Tests Money, an exact decimal amount held as a 64-bit count of ten-thousandths, where 1.0 is
 * 10000 units. parse reads text under a locale and returns an empty optional when it refuses.
 * toPlainString, toDisplayString and toTotalString print the amount in three ways, and addition
 * throws on overflow. The last test writes amounts through the TDM1 data module with setMoney and
 * reads them back with a second module.
 */
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/TDM1.h"
#include "data/TableRoutines.h"
#include "support/TestDatabase.h"
#include "support/TestPorts.h"

#include <QTest>

class tst_Money : public QObject {
    Q_OBJECT
private slots:
    void parseAndPrint_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<QString>("plain");
        // clang-format off
        QTest::newRow("largest") << "922337203685477.5807" << true << Q_INT64_C(9223372036854775807) << "922337203685477.5807";
        // qint64 min has no positive twin, so it is listed as its own row rather than as the
        // negation of "largest".
        QTest::newRow("lowest") << "-922337203685477.5808" << true << qlonglong(std::numeric_limits<qint64>::min()) << "-922337203685477.5808";
        QTest::newRow("smallest negative") << "-0.0001" << true << Q_INT64_C(-1) << "-0.0001";
        // The comma groups in the C locale, so the text reads as 1234.5, which is 12345000 units;
        // the plain form drops the grouping and the trailing zeros.
        QTest::newRow("grouped") << "1,234.5" << true << Q_INT64_C(12345000) << "1234.5";
        QTest::newRow("whole") << "120" << true << Q_INT64_C(1200000) << "120";
        // This is one unit past qint64 max, so it is refused rather than wrapped.
        QTest::newRow("beyond range") << "922337203685477.5808" << false << Q_INT64_C(0) << "";
        // More than four decimals cannot be held in ten-thousandths, so the text is refused rather
        // than rounded.
        QTest::newRow("five decimals") << "1.00001" << false << Q_INT64_C(0) << "";
        QTest::newRow("letters") << "12a" << false << Q_INT64_C(0) << "";
        QTest::newRow("empty") << "" << false << Q_INT64_C(0) << "";
        // clang-format on
    }
    void parseAndPrint()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(qlonglong, units);
        QFETCH(QString, plain);
        // Every row is read under the C locale, whose only group mark is the comma.
        const auto m = Money::parse(input, QLocale::c());
        QCOMPARE(m.has_value(), valid);
        if (valid) {
            QCOMPARE(m->units(), units);
            QCOMPARE(m->toPlainString(), plain);
        }
    }

    // A point or a comma before anything but groups of three digits is a decimal
    // separator in every locale; the last of two different marks is the decimal one.
    void separatorsReadAlikeInEveryLocale_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("c"); // ten-thousandths read in the C locale; empty: refused
        QTest::addColumn<QString>("hr"); // the same under hr_HR
        QTest::addColumn<QString>("fr"); // the same under fr_FR (a space groups, a comma separates decimals)
        // clang-format off
        QTest::newRow("comma decimals") << "12,50" << "125000" << "125000" << "125000";
        QTest::newRow("point decimals") << "12.50" << "125000" << "125000" << "125000";
        QTest::newRow("one decimal") << "12,5" << "125000" << "125000" << "125000";
        QTest::newRow("grouped by points") << "1.234,50" << "12345000" << "12345000" << "12345000";
        QTest::newRow("grouped by commas") << "1,234.50" << "12345000" << "12345000" << "12345000";
        QTest::newRow("groups only") << "1.234.567" << "12345670000" << "12345670000" << "12345670000";
        // Three digits after a single comma are a group in C, giving 1234, and a decimal part in
        // hr_HR and fr_FR, giving 1.234, or 12340 units.
        QTest::newRow("three digits: as the locale reads it") << "1,234" << "12340000" << "12340" << "12340";
        // A point is the C decimal mark but the hr_HR group mark; fr_FR groups with a space, so
        // neither reading applies there and it is refused.
        QTest::newRow("three digits, ambiguous") << "1.234" << "12340" << "12340000" << "";
        // Reads as 0.125, or 1250 units, even where three digits after a comma would otherwise be
        // a group.
        QTest::newRow("a leading zero never groups") << "0,125" << "1250" << "1250" << "1250";
        // Only the French locale takes a space as a group mark.
        QTest::newRow("spaces group") << "1 234,5" << "" << "" << "12345000";
        QTest::newRow("broken group") << "1.23,5" << "" << "" << "";
        QTest::newRow("two decimal marks") << "1,2,3" << "" << "" << "";
        QTest::newRow("negative") << "-0,0001" << "-1" << "-1" << "-1";
        // clang-format on
    }
    void separatorsReadAlikeInEveryLocale()
    {
        QFETCH(QString, input);
        QFETCH(QString, c);
        QFETCH(QString, hr);
        QFETCH(QString, fr);
        const QList<QPair<QLocale, QString>> expected = {{QLocale::c(), c},
                                                         {QLocale(QLocale::Croatian, QLocale::Croatia), hr},
                                                         {QLocale(QLocale::French, QLocale::France), fr}};
        for (const auto& [locale, units] : expected) {
            const auto m = Money::parse(input, locale);
            // The locale name is printed on failure, so a failing row shows which of the three
            // locales disagreed.
            QVERIFY2(m.has_value() == !units.isEmpty(), qPrintable(locale.name()));
            if (m)
                QCOMPARE(QString::number(m->units()), units);
        }
    }

    void displayShowsAtLeastTwoDecimals()
    {
        const QLocale hr(QLocale::Croatian, QLocale::Croatia);
        QCOMPARE(Money::fromUnits(3500000).toDisplayString(QLocale::c()), QStringLiteral("350.00"));
        QCOMPARE(Money::fromUnits(125000).toDisplayString(hr), QStringLiteral("12,50"));
        // Four decimals are kept as they are; only shorter fractions are padded to two.
        QCOMPARE(Money::fromUnits(1234567).toDisplayString(QLocale::c()), QStringLiteral("123.4567"));
        QCOMPARE(Money::fromUnits(-12345670000).toDisplayString(QLocale::c()), QStringLiteral("-1234567.00"));
    }

    void totalPattern_data()
    {
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // clang-format off
        QTest::newRow("zero") << Q_INT64_C(0) << "0.00" << "0,00";
        QTest::newRow("thousands") << Q_INT64_C(12345000) << "1,234.50" << "1.234,50";
        // 50 units is 0.005, exactly half a cent, and it rounds up to 0.01; 49 units rounds down
        // to 0.00.
        QTest::newRow("half rounds away") << Q_INT64_C(50) << "0.01" << "0,01";
        QTest::newRow("below half") << Q_INT64_C(49) << "0.00" << "0,00";
        QTest::newRow("negative") << Q_INT64_C(-12345670000) << "-1,234,567.00" << "-1.234.567,00";
        // -1 unit rounds to zero, and a zero total is printed without a minus sign.
        QTest::newRow("tiny negative shows no sign") << Q_INT64_C(-1) << "0.00" << "0,00";
        // clang-format on
    }
    void totalPattern()
    {
        QFETCH(qlonglong, units);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QCOMPARE(Money::fromUnits(units).toTotalString(QLocale(QLocale::English, QLocale::UnitedStates)), english);
        QCOMPARE(Money::fromUnits(units).toTotalString(QLocale(QLocale::German, QLocale::Germany)), german);
    }

    void sumsAreExact()
    {
        const Money a = *Money::parse(QStringLiteral("10.005"), QLocale::c());
        const Money b = *Money::parse(QStringLiteral("20.005"), QLocale::c());
        // 10.005 + 20.005 is 100050 + 200050 = 300100 units, with no binary rounding error on the
        // way.
        QCOMPARE((a + b).units(), Q_INT64_C(300100));
        QCOMPARE((a + b).toTotalString(QLocale::c()), QStringLiteral("30.01"));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 Money::fromUnits(std::numeric_limits<qint64>::max()) + Money::fromUnits(1));
    }

    // The extremes survive the trip to the database and back unchanged.
    void roundTripThroughTheDatabase()
    {
        TestDatabase db;
        // One vehicle row is stored before the tables are opened.
        db.exec(QStringLiteral("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (1, 'A')"));
        TestPorts ports;
        TDM1 dm(ports.ports());
        db.attach(dm.Konekcija);
        dm.SignedInUser = QStringLiteral("Tester");
        dm.openAllTables();
        for (qint64 units : {std::numeric_limits<qint64>::max(), qint64(-1), std::numeric_limits<qint64>::min()}) {
            dm.TOstali.append();
            dm.TOstali.setMoney(QStringLiteral("Cijena"), Money::fromUnits(units));
            dm.TOstali.post();
        }
        // No message was shown, so none of the three extremes was refused on the way in.
        QVERIFY(ports.messages.shown.isEmpty());
        // The file keeps the raw unit count, while the server keeps a decimal with four places.
        QCOMPARE(db.column(QStringLiteral("SELECT Cijena FROM OstaliTroskovi ORDER BY ID")).join(u' '),
                 TestDatabase::onServer() ? QStringLiteral("922337203685477.5807 -0.0001 -922337203685477.5808")
                                          : QStringLiteral("9223372036854775807 -1 -9223372036854775808"));
        TDM1 other(ports.ports());
        db.attach(other.Konekcija);
        other.openAllTables();
        QStringList seen;
        for (other.TOstali.first(); !other.TOstali.eof(); other.TOstali.next())
            seen << other.TOstali.money(QStringLiteral("Cijena")).toPlainString();
        // Sorting makes the check independent of the order in which the second module loads the
        // rows.
        seen.sort();
        QCOMPARE(seen,
                 QStringList({QStringLiteral("-0.0001"), QStringLiteral("-922337203685477.5808"),
                              QStringLiteral("922337203685477.5807")}));
    }
};

QTEST_GUILESS_MAIN(tst_Money)
#include "tst_Money.moc"
