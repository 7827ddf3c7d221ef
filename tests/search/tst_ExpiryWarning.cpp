/*
 * Tests runExpiryWarning, which picks the vehicles whose insurance, fire-extinguisher or MOT
 * expiry falls in a date interval, writes them as a numbered, column-padded text document at
 * WarningDocument::fileName() and hands that document to the desktop port. Each test gets a fresh
 * data module from init and cleanup. Rows are inserted before the tables are opened so the
 * datasets see them. The checks compare the whole file byte for byte with lines built by document.
 * They then inspect the fixture's message and desktop ports, the vehicle dataset's cursor and
 * signals, and the file system. The failure cases put a folder or a link under the document's name
 * and expect false, one error message and nothing changed.
 */
#include "search/ExpiryWarning.h"
#include "search/WarningDocument.h"
#include "support/DataModuleFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a missing document
// shows up plainly in a failed comparison.
QByteArray readDocument()
{
    QFile file(WarningDocument::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no document>");
}

// Every line, the last one too, is UTF-8 encoded and ended with CR LF; an empty string becomes a
// bare CR LF, the blank line written after the header.
QByteArray document(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// Reads the plates of whatever record is current, to check where a run leaves the cursor.
QString platesOfCurrent(const TDM1& dm) { return dm.TVozilo_Osnovno.text(QStringLiteral("Registracija")); }

} // namespace

class tst_ExpiryWarning : public QObject, protected DataModuleFixture {
    Q_OBJECT

    // Five vehicles in list order Audi, BMW, Ford, Opel, Škoda, around the interval 01.03.2012 - 31.03.2012.
    void buildFleet()
    {
        // From the rows below: Audi's insurance at 00:00 on 01.03 is inside the March interval
        // while Ford's at 23:59:59 on 29.02 is not. Opel's sector is the one hideSector is called
        // with, and Škoda's NULL dates appear in the document as 30.12.1899.
        m_db->exec(QStringLiteral(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Sektor, Osiguranje_Datum, Vart_Aparat_Datum) VALUES"
            " (1, 'Audi', 'A4', 'ZG-100-AA', 'Prodaja', '2012-03-01 00:00:00.000', '2012-03-31 12:00:00.000'),"
            " (2, 'BMW', '320d', 'ZG-200-BB', 'Prodaja', '2012-03-31 00:00:00.000', '2012-03-01 08:30:00.000'),"
            " (3, 'Ford', 'Focus', 'ZG-300-CC', 'Prodaja', '2012-02-29 23:59:59.000', '2012-04-01 00:00:00.000'),"
            " (4, 'Opel', 'Astra', 'ZG-400-DD', 'Skriveni', '2012-03-15 00:00:00.000', '2012-03-15 00:00:00.000'),"
            " (5, 'Škoda', 'Octavia', 'ŠI-500-ŽŽ', 'Prodaja', NULL, NULL);"
            // BMW: one MOT record, the leap-year case. Opel: one within the interval.
            // Škoda: an earlier record would fall into the interval, the latest does not.
            "INSERT INTO OsigPreg (ID, IDVozilo, Datum) VALUES"
            " (1, 2, '2011-03-10 10:15:00.000'),"
            " (2, 4, '2011-03-12 00:00:00.000'),"
            " (3, 5, '2011-03-15 00:00:00.000'),"
            " (4, 5, '2011-06-01 00:00:00.000');"));
    }

    // The lambda captures the sector by value, so the predicate stays valid after the caller's
    // string is gone; it keeps records whose Sektor differs and is installed before filtering is
    // switched on.
    void hideSector(const QString& sector)
    {
        m_dm->TVozilo_Osnovno.filterRecord = [sector](const Record& r) {
            return r.text(QStringLiteral("Sektor")) != sector;
        };
        m_dm->TVozilo_Osnovno.setFiltered(true);
    }

private slots:
    // The fleet is inserted before openAllTables so the opened datasets hold all five vehicles.
    void init()
    {
        createDataModule();
        buildFleet();
        m_dm->openAllTables();
    }
    void cleanup() { destroyDataModule(); }

    // Each row gives the warning kind, the interval's first and last day, a sector to hide (empty
    // for none) and the whole expected document.
    void listsTheVehiclesInTheInterval_data()
    {
        QTest::addColumn<WarningKind>("kind");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("hiddenSector");
        QTest::addColumn<QByteArray>("expected");

        const QDate march1(2012, 3, 1), march31(2012, 3, 31);
        const QString insurance =
            QStringLiteral("Vehicle insurance policy that expires at the interval (01.03.2012 - 31.03.2012):");
        QTest::newRow("insurance: first and last day listed, a time before the first day not")
            << WarningKind::Insurance << march1 << march31 << QString()
            << document({insurance, "", "01. Audi        A4              ZG-100-AA   (01.03.2012)",
                         "02. BMW         320d            ZG-200-BB   (31.03.2012)",
                         "03. Opel        Astra           ZG-400-DD   (15.03.2012)"});
        QTest::newRow("insurance: a vehicle hidden by the filter is never listed")
            << WarningKind::Insurance << march1 << march31 << QStringLiteral("Skriveni")
            << document({insurance, "", "01. Audi        A4              ZG-100-AA   (01.03.2012)",
                         "02. BMW         320d            ZG-200-BB   (31.03.2012)"});
        // Škoda's NULL insurance date is listed as 30.12.1899. The brand column is 12 characters
        // wide and "Škoda" gets 7 spaces like any five-letter ASCII name, so the width counts
        // characters, not UTF-8 bytes.
        QTest::newRow("insurance: an empty date is 30.12.1899, and Š pads as one character")
            << WarningKind::Insurance << QDate(1899, 12, 30) << QDate(1899, 12, 30) << QString()
            << document({"Vehicle insurance policy that expires at the interval (30.12.1899 - 30.12.1899):", "",
                         "01. Škoda       Octavia         ŠI-500-ŽŽ   (30.12.1899)"});
        // The last day counts from its 00:00: BMW's 08:30 on 01.03 is listed, Audi's 12:00 on
        // 31.03 is not, and neither is Ford's 01.04.
        QTest::newRow("fire extinguisher: a time on the first day is in, after 00:00 on the last day out")
            << WarningKind::FireExtinguisher << march1 << march31 << QString()
            << document({"Vehicle fire extinguishers which will expire in the interval (01.03.2012 - 31.03.2012):", "",
                         "01. BMW         320d            ZG-200-BB   (01.03.2012)",
                         "02. Opel        Astra           ZG-400-DD   (15.03.2012)"});
        // The expiry is the latest record's date plus 365 days: 10.03.2011 + 365 crosses
        // 29.02.2012 and lands on 09.03.2012. Škoda's latest record, 01.06.2011, gives 31.05.2012,
        // outside, although its earlier 15.03.2011 would give 14.03.2012.
        QTest::newRow("MOT: 365 days over a leap year, only the latest record counts")
            << WarningKind::MotTest << march1 << march31 << QString()
            << document({"MOT test which expires in the interval (01.03.2012 - 31.03.2012):", "",
                         "01. BMW         320d            ZG-200-BB   (10.03.2011, 09.03.2012)",
                         "02. Opel        Astra           ZG-400-DD   (12.03.2011, 11.03.2012)"});
        // BMW's expiry keeps the record's time, 09.03.2012 10:15, which is later than the last
        // day's 00:00, so nothing is listed.
        QTest::newRow("MOT: the last day is 09.03.2012 00:00, the test expires at 10:15")
            << WarningKind::MotTest << march1 << QDate(2012, 3, 9) << QString()
            << document({"MOT test which expires in the interval (01.03.2012 - 09.03.2012):", ""});
        // Audi and Ford have no MOT records and both come out as 30.12.1899 + 365 = 30.12.1900,
        // since 1900 has no 29 February.
        QTest::newRow("MOT: no records count as 30.12.1899 plus 365 days")
            << WarningKind::MotTest << QDate(1900, 12, 30) << QDate(1900, 12, 30) << QString()
            << document({"MOT test which expires in the interval (30.12.1900 - 30.12.1900):", "",
                         "01. Audi        A4              ZG-100-AA   (30.12.1899, 30.12.1900)",
                         "02. Ford        Focus           ZG-300-CC   (30.12.1899, 30.12.1900)"});
        QTest::newRow("nothing listed leaves the header and one empty line")
            << WarningKind::Insurance << QDate(2020, 1, 1) << QDate(2020, 12, 31) << QString()
            << document({"Vehicle insurance policy that expires at the interval (01.01.2020 - 31.12.2020):", ""});
        // A reversed interval is no error; it just matches no vehicle and leaves the header and
        // blank line.
        QTest::newRow("first day after the last day lists nothing")
            << WarningKind::Insurance << march31 << march1 << QString()
            << document({"Vehicle insurance policy that expires at the interval (31.03.2012 - 01.03.2012):", ""});
    }
    void listsTheVehiclesInTheInterval()
    {
        QFETCH(WarningKind, kind);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, hiddenSector);
        QFETCH(QByteArray, expected);
        // An empty hiddenSector leaves the list unfiltered.
        if (!hiddenSector.isEmpty())
            hideSector(hiddenSector);

        QVERIFY(runExpiryWarning(*m_dm, kind, first, last));
        QCOMPARE(readDocument(), expected);
        // Exactly one document, named temp.txt, reaches the desktop port, and a successful run
        // shows no message.
        QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral("temp.txt")});
        QVERIFY(m_ports->messages.shown.isEmpty());
        // The scan ends on the last vehicle of the list.
        QCOMPARE(m_dm->TVozilo_Osnovno.recNo(), m_dm->TVozilo_Osnovno.recordCount() - 1);
    }

    // In the Azores the clocks skip from 00:00 to 01:00 on 28.03.2027; the day
    // is an ordinary day for the warnings (the test also runs in that zone).
    void aDayWhoseMidnightTheClockSkipsIsAnOrdinaryDay()
    {
        // The old rows are deleted and the tables reopened so only these four vehicles are seen.
        // Audi's 00:00 on the skipped midnight is listed, BMW's 23:59:59 the day before is not,
        // Ford's is on the last day and Opel's NULL falls in 1899. For the MOT, BMW's 28.03.2026 +
        // 365 = 28.03.2027 is the only hit, since Ford's 01.02.2026 gives 01.02.2027.
        m_db->exec(QStringLiteral(
            "DELETE FROM OsigPreg; DELETE FROM Vozilo_Osnovno;"
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Osiguranje_Datum) VALUES"
            " (1, 'Audi', 'A4', 'ZG-100-AA', '2027-03-28 00:00:00.000'),"
            " (2, 'BMW', '320d', 'ZG-200-BB', '2027-03-27 23:59:59.000'),"
            " (3, 'Ford', 'Focus', 'ZG-300-CC', '2027-04-30 00:00:00.000'),"
            " (4, 'Opel', 'Astra', 'ZG-400-DD', NULL);"
            "INSERT INTO OsigPreg (ID, IDVozilo, Datum) VALUES (1, 2, '2026-03-28 00:00:00.000'), (2, 3, '2026-02-01 00:00:00.000');"));
        m_dm->openAllTables();
        const QDate first(2027, 3, 28), last(2027, 4, 30);
        QVERIFY(runExpiryWarning(*m_dm, WarningKind::Insurance, first, last));
        QCOMPARE(readDocument(),
                 document({"Vehicle insurance policy that expires at the interval (28.03.2027 - 30.04.2027):", "",
                           "01. Audi        A4              ZG-100-AA   (28.03.2027)",
                           "02. Ford        Focus           ZG-300-CC   (30.04.2027)"}));
        QVERIFY(runExpiryWarning(*m_dm, WarningKind::MotTest, first, last));
        QCOMPARE(readDocument(),
                 document({"MOT test which expires in the interval (28.03.2027 - 30.04.2027):", "",
                           "01. BMW         320d            ZG-200-BB   (28.03.2026, 28.03.2027)"}));
    }

    // The spies are attached before the run, so their counts cover the scan alone: one cursor
    // change and one reset of the MOT table for all five vehicles, ending on Škoda, the last in
    // the list.
    void theListRepaintsOnceForTheWholeScan()
    {
        QSignalSpy moves(&m_dm->TVozilo_Osnovno, &Dataset::currentChanged);
        QSignalSpy motResets(&m_dm->TOsigPreg, &Dataset::rowsReset);
        QVERIFY(runExpiryWarning(*m_dm, WarningKind::MotTest, QDate(2012, 3, 1), QDate(2012, 3, 31)));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(motResets.count(), 1);
        QCOMPARE(platesOfCurrent(*m_dm), QStringLiteral("ŠI-500-ŽŽ"));
    }

    void theHundredthLineIsNumbered100()
    {
        // Adds vehicles with IDs 100 to 199 whose type and plates are T000..T099 and P000..P099, i
        // zero-padded to three digits; the first tuple gets no leading comma.
        QString sql = QStringLiteral(
            "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Osiguranje_Datum) VALUES ");
        for (int i = 0; i < 100; ++i)
            sql += QStringLiteral("%1(%2, 'Zastava', 'T%3', 'P%3', '2030-01-01 00:00:00.000')")
                       .arg(i ? QStringLiteral(",") : QString())
                       .arg(100 + i)
                       .arg(i, 3, 10, QLatin1Char('0'));
        m_db->exec(sql);
        m_dm->openAllTables();

        QVERIFY(runExpiryWarning(*m_dm, WarningKind::Insurance, QDate(2030, 1, 1), QDate(2030, 1, 1)));
        const QList<QByteArray> lines = readDocument().split('\n');
        QCOMPARE(lines.size(), 2 + 100 + 1); // the last CR LF leaves an empty tail
        // Split cuts at LF only, so every piece keeps its CR; index 0 is the header, 1 the blank
        // line and 2 the first row.
        QCOMPARE(lines.at(2), QByteArray("01. Zastava     T000            P000        (01.01.2030)\r"));
        QCOMPARE(lines.at(100), QByteArray("99. Zastava     T098            P098        (01.01.2030)\r"));
        // The row number has at least two digits; 100 takes three and pushes the rest of the row
        // right by one rather than being cut.
        QCOMPARE(lines.at(101), QByteArray("100. Zastava     T099            P099        (01.01.2030)\r"));
    }

    // Each row gives brand, type and plates and the one listed line they must produce; too-long
    // values are written whole with a single space after each.
    void longAndEmptyValuesKeepTheLayout_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("plates");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("longer than the width: written whole")
            << "Mercedes-Benz" << "Sprinter 316 CDI Maxi" << "ZG-1234-ABCD"
            << "01. Mercedes-Benz Sprinter 316 CDI Maxi ZG-1234-ABCD (01.01.2030)";
        QTest::newRow("empty values become spaces")
            << "" << "" << "" << "01.                                         (01.01.2030)";
        // clang-format on
    }
    void longAndEmptyValuesKeepTheLayout()
    {
        QFETCH(QString, brand);
        QFETCH(QString, type);
        QFETCH(QString, plates);
        QFETCH(QString, line);
        // NULLIF stores an empty argument as SQL NULL, so the empty row exercises NULL columns,
        // which must fill their full column widths with spaces.
        m_db->exec(QStringLiteral(
                       "DELETE FROM OsigPreg; DELETE FROM Vozilo_Osnovno;"
                       "INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Registracija, Osiguranje_Datum)"
                       " VALUES (1, NULLIF('%1', ''), NULLIF('%2', ''), NULLIF('%3', ''), '2030-01-01 00:00:00.000')")
                       .arg(brand, type, plates));
        m_dm->openAllTables();
        QVERIFY(runExpiryWarning(*m_dm, WarningKind::Insurance, QDate(2030, 1, 1), QDate(2030, 1, 1)));
        QCOMPARE(
            readDocument(),
            document({"Vehicle insurance policy that expires at the interval (01.01.2030 - 01.01.2030):", "", line}));
    }

    // The 5000-byte file is longer than the new document, so any tail left from it would show in
    // the comparison; the file must hold only the new content.
    void anOlderDocumentIsReplacedWhole()
    {
        QFile older(WarningDocument::fileName());
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(QByteArray(5000, 'x'));
        older.close();
        QVERIFY(runExpiryWarning(*m_dm, WarningKind::Insurance, QDate(2020, 1, 1), QDate(2020, 1, 1)));
        QCOMPARE(readDocument(),
                 document({"Vehicle insurance policy that expires at the interval (01.01.2020 - 01.01.2020):", ""}));
    }

    void aDocumentThatCannotBeCreatedChangesNothing()
    {
        QVERIFY(QDir().mkdir(WarningDocument::fileName())); // a folder in the way
        // moveTo(1) puts the cursor on BMW, the second record, and the spy is attached after it so
        // that move is not counted.
        m_dm->TVozilo_Osnovno.moveTo(1);
        QSignalSpy moves(&m_dm->TVozilo_Osnovno, &Dataset::currentChanged);

        QVERIFY(!runExpiryWarning(*m_dm, WarningKind::Insurance, QDate(2012, 3, 1), QDate(2012, 3, 31)));
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.at(0).kind, ShownMessage::Kind::Error);
        QCOMPARE(m_ports->messages.shown.at(0).text,
                 QStringLiteral("Cannot write to disk!\n\n\"temp.txt\" is not a plain file; it was left as it is."));
        QCOMPARE(m_ports->messages.shown.at(0).title, QStringLiteral("Error"));
        m_ports->messages.markExamined();
        QVERIFY(m_ports->desktop.documents.isEmpty());
        // A refused run moves nothing: the cursor stays on BMW and the folder is still a folder.
        QCOMPARE(moves.count(), 0);
        QCOMPARE(platesOfCurrent(*m_dm), QStringLiteral("ZG-200-BB"));
        QVERIFY(QFileInfo(WarningDocument::fileName()).isDir());
    }

    // Another user of the shared folder put a link under the document's name:
    // refused, and neither the link nor what it points to is touched.
    void aLinkUnderTheNameIsNeverWrittenThrough_data()
    {
        // The targets cover an existing file with content, a device, and a name that does not
        // exist, which makes the link dangle.
        QTest::addColumn<QString>("target");
        QTest::newRow("another user's file") << QStringLiteral("someone-elses.txt");
        QTest::newRow("a device") << QStringLiteral("/dev/null");
        QTest::newRow("a file that does not exist yet") << QStringLiteral("planted.txt");
    }
    void aLinkUnderTheNameIsNeverWrittenThrough()
    {
        QFETCH(QString, target);
        // The existing file gets content first so the test can prove afterwards that it is
        // unchanged.
        if (target == QStringLiteral("someone-elses.txt")) {
            QFile other(target);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("private notes\n");
        }
        QVERIFY(QFile::link(target, WarningDocument::fileName()));
        QVERIFY(!runExpiryWarning(*m_dm, WarningKind::Insurance, QDate(2012, 3, 1), QDate(2012, 3, 31)));
        QCOMPARE(
            m_ports->messages.texts(),
            QStringList{QStringLiteral("Cannot write to disk!\n\n\"temp.txt\" is a link to another file; the link and "
                                       "that file were left as they are.")});
        m_ports->messages.markExamined();
        QVERIFY(m_ports->desktop.documents.isEmpty());
        // The link still points at the same absolute path as before the run.
        QCOMPARE(QFileInfo(WarningDocument::fileName()).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        if (target == QStringLiteral("someone-elses.txt")) {
            QFile other(target);
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), QByteArray("private notes\n"));
        } else if (target == QStringLiteral("planted.txt")) {
            // The run must not create the file a dangling link points to.
            QVERIFY(!QFile::exists(target));
        }
        // Nothing was left behind in the folder either.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("temp.txt.")), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_ExpiryWarning)
#include "tst_ExpiryWarning.moc"
