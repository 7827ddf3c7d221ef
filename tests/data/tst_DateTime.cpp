/*
 * Checks how DateTime reads stored text, how it converts for display, and that dates keep their
 * value through a real load and save. engineReading asks a throwaway in-memory SQLite database to
 * normalise the same text with julianday and strftime. Each data row therefore checks DateTime's
 * reading and the engine's reading against one expected value. The database slots use the
 * DataModuleFixture members m_db, m_dm and m_ports, and cleanup destroys the module after every
 * slot.
 */
#include "data/DateTime.h"
#include "data/FieldText.h"
#include "support/DataModuleFixture.h"

#include <QTest>
#include <sqlite3.h>

namespace {

// The engine's own reading of a stored date, in our stored form; empty when it cannot read it.
QString engineReading(const QString& stored)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    // julianday yields NULL for text it cannot read, so strftime yields NULL and the result stays
    // empty. %f gives seconds with three decimals, matching the stored form.
    sqlite3_prepare_v2(db, "SELECT strftime('%Y-%m-%d %H:%M:%f', julianday(?))", -1, &stmt, nullptr);
    const QByteArray utf8 = stored.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so utf8 may be released before the statement
    // runs.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    QString out;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

} // namespace

// Dates are naive local values: every test here also runs in zones whose
// clocks skip midnight (America/Santiago on 2024-09-08, Atlantic/Azores on 2027-03-28).
class tst_DateTime : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { destroyDataModule(); }

    void readsTheFormsTheEngineReads_data()
    {
        // Absent parts are read as zero and fractions are rounded to milliseconds (.12351 becomes
        // .124). A zone offset is subtracted, so 01:00+02:00 becomes 23:00 of the day before. Day
        // 30 of a 28-day month carries two days into the next month.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value"); // in our stored form; empty when unreadable
        // clang-format off
        QTest::newRow("ours") << "2024-09-08 00:00:00.000" << "2024-09-08 00:00:00.000";
        QTest::newRow("no milliseconds") << "2024-01-01 10:00:00" << "2024-01-01 10:00:00.000";
        QTest::newRow("T separator") << "2024-03-31T00:00:00" << "2024-03-31 00:00:00.000";
        QTest::newRow("date only") << "2027-03-28" << "2027-03-28 00:00:00.000";
        QTest::newRow("minutes only") << "2027-03-28 00:30" << "2027-03-28 00:30:00.000";
        QTest::newRow("long fraction rounds") << "2024-01-01 10:00:00.12351" << "2024-01-01 10:00:00.124";
        QTest::newRow("zone Z") << "2024-01-01T10:00:00Z" << "2024-01-01 10:00:00.000";
        QTest::newRow("zone offset taken off") << "2024-01-01 01:00:00+02:00" << "2023-12-31 23:00:00.000";
        QTest::newRow("day over the month's end") << "2023-02-30" << "2023-03-02 00:00:00.000";
        QTest::newRow("far past") << "0001-01-01 00:00:00.000" << "0001-01-01 00:00:00.000";
        QTest::newRow("the zero date") << "1899-12-30 00:00:00.000" << "1899-12-30 00:00:00.000";
        QTest::newRow("month 13") << "2024-13-01" << "";
        QTest::newRow("local form") << "31.12.2024" << "";
        QTest::newRow("trailing junk") << "2024-01-01 10:00:00 x" << "";
        // clang-format on
    }
    void readsTheFormsTheEngineReads()
    {
        QFETCH(QString, stored);
        QFETCH(QString, value);
        // Both parse entry points are checked, the QStringView one and the pointer-and-length one,
        // and each must give the same value.
        QCOMPARE(DateTime::fromStorage(QStringView(stored)).toStorage(), value);
        const QByteArray utf8 = stored.toUtf8();
        QCOMPARE(DateTime::fromStorage(utf8.constData(), utf8.size()).toStorage(), value);
        // The write's conflict check relies on the engine reading the same value.
        QCOMPARE(engineReading(stored), value);
    }

    void convertsForDisplayWithoutAZone()
    {
        // fromParts keeps the naive wall-clock value, so a time that a zone's clock skips still
        // reads back unchanged.
        const DateTime gap = DateTime::fromParts(2027, 3, 28, 0, 30);
        QCOMPARE(gap.date(), QDate(2027, 3, 28));
        QCOMPARE(gap.time(), QTime(0, 30));
        QCOMPARE(DateTime::fromDate(gap.date(), gap.time()), gap);
        // A UTC QDateTime contributes its wall-clock fields, with no shift to local time.
        QCOMPARE(DateTime::fromQDateTime(QDateTime(QDate(2024, 9, 8), QTime(0, 0), Qt::UTC)),
                 DateTime::fromParts(2024, 9, 8));
        // In the US locale, a value with a time shows the 12-hour time, and a midnight value shows
        // the date alone.
        QCOMPARE(FieldText::displayText(FieldDef{"Datum", FieldType::DateTime}, gap.toVariant()),
                 QString("3/28/2027 12:30:00 AM"));
        QCOMPARE(
            FieldText::displayText(FieldDef{"Datum", FieldType::DateTime}, DateTime::fromParts(2024, 9, 8).toVariant()),
            QString("9/8/2024"));
        // From a March day in a leap year, the leap day has already passed, so 365 days land on
        // the same date a year later.
        QCOMPARE(DateTime::fromParts(2012, 3, 10).addDays(365), DateTime::fromParts(2013, 3, 10));
        // A default-constructed DateTime orders before zero().
        QVERIFY(DateTime() < DateTime::zero());
    }

    // A row whose date the machine's clock skips, or whose date another tool
    // wrote in another form, loads, saves, and keeps its date's value.
    void storedDatesSurviveALoadAndASave()
    {
        createDataModule();
        // Row 1 uses dates some zones' clocks skip. Row 2 uses a form without milliseconds and a T
        // separator. Row 3 has a date-only value and a NULL.
        m_db->exec("INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (1, 'Opel');"
                   "INSERT INTO Gume (ID, IDVozilo, Montaza_Datum, Demontaza_Datum, Vrijeme) VALUES"
                   " (1, 1, '2024-09-08 00:00:00.000', '2027-03-28 00:30:00.000', '2024-09-08 00:00:00.000'),"
                   " (2, 1, '2024-01-01 10:00:00', '2024-03-31T00:00:00', '2024-01-01 10:00:00'),"
                   " (3, 1, '2024-02-01', NULL, '2023-02-30 08:00')");
        m_dm->SignedInUser = "Ana";
        m_dm->openAllTables();
        Dataset& tyres = m_dm->TGume;
        QCOMPARE(tyres.recordCount(), 3);
        for (int id = 1; id <= 3; ++id) {
            QVERIFY(tyres.locate("ID", id));
            tyres.edit();
            tyres.setText("Proizvodac", "Sava");
            // Editing another field and posting writes the whole row back. The query then shows
            // every date rewritten in the stored form, and NULL kept as NULL.
            tyres.post();
        }
        QCOMPARE(m_ports->messages.texts(), QStringList());
        QCOMPARE(m_db->scalar("SELECT group_concat(ID || ' ' || Proizvodac || ' ' || ifnull(Montaza_Datum, '-') || ' '"
                              " || ifnull(Demontaza_Datum, '-'), '; ') FROM (SELECT * FROM Gume ORDER BY ID)"),
                 QString("1 Sava 2024-09-08 00:00:00.000 2027-03-28 00:30:00.000; "
                         "2 Sava 2024-01-01 10:00:00.000 2024-03-31 00:00:00.000; "
                         "3 Sava 2024-02-01 00:00:00.000 -"));
    }

    // The conflict check compares values: another spelling of the same date is
    // no change, another date is.
    void aConflictIsAChangedValueNotASpelling()
    {
        createDataModule();
        m_db->exec(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila) VALUES (1, 'Opel');"
            "INSERT INTO Gume (ID, IDVozilo, Montaza_Datum, Korisnik) VALUES (1, 1, '2027-03-28 00:00:00.000', 'Ana')");
        m_dm->SignedInUser = "Ana";
        m_dm->openAllTables();
        Dataset& tyres = m_dm->TGume;

        // The same value in another spelling counts as no change, so this post writes with no
        // message.
        m_db->exec("UPDATE Gume SET Montaza_Datum = '2027-03-28T00:00' WHERE ID = 1");
        tyres.edit();
        tyres.setInteger("Montaza_KM", 100);
        tyres.post();
        QCOMPARE(m_ports->messages.texts(), QStringList());

        // A one-millisecond change by another user is a real conflict. The post shows the error,
        // reloads the row with that user's Korisnik, and leaves the stored Montaza_KM at 100.
        m_db->exec("UPDATE Gume SET Montaza_Datum = '2027-03-28 00:00:00.001', Korisnik = 'Marko' WHERE ID = 1");
        tyres.edit();
        tyres.setInteger("Montaza_KM", 200);
        tyres.post();
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.at(0).title, QString("Error saving record!"));
        m_ports->messages.markExamined();
        QCOMPARE(tyres.text("Korisnik"), QString("Marko"));
        QCOMPARE(m_db->scalar("SELECT Montaza_KM FROM Gume"), QString("100"));
    }
};

QTEST_GUILESS_MAIN(tst_DateTime)
#include "tst_DateTime.moc"
