/*
 * Exports vehicle dossiers from a fixture database and checks the written PDF with external tools:
 * qpdf for structure, pdftotext for content and page breaks, pdffonts for embedded fonts. Each
 * test inserts vehicles and detail rows through SQL and makes one vehicle the current record. It
 * then either calls DossierBuilder::build and inspects the dossier directly, or runs the export's
 * click handler and inspects the file, the recorded desktop documents and the messages. Further
 * tests cover file names derived from plates, a folder or a symbolic link standing where the file
 * should go, and the case with no current vehicle.
 */
#include "SampleDossier.h"
#include "report/DossierBuilder.h"
#include "report/DossierExport.h"
#include "support/DataModuleFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Exports the dossier of a vehicle from a fixture database and reads the
// written PDF back with the tools a user's system has.
class tst_DossierExport : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportsEverythingTheVehicleHolds();
    void titleKeepsSeparatorsOfEmptyFields();
    void emptyListsPrintOneEmptyRowAndZeroTotal();
    void valuesAndTotalsFollowTheLocale();
    void fileName_data();
    void fileName();
    void emptyPlatesGiveDotPdf();
    void unwritableFileIsReportedAndNothingOpened();
    void linkUnderTheDossiersNameIsNeverWrittenThrough();
    void noVehicleInTheListDoesNothing();

private:
    int addVehicle(const QString& plates, const QString& model = QStringLiteral("Variant"));
    void openTables(const QString& plates);
    static QString pdfText(const QString& path);
};

// Each test starts from a fresh data module and drops it afterwards, so rows and files written by
// one test do not reach the next.
void tst_DossierExport::init() { createDataModule(); }

void tst_DossierExport::cleanup() { destroyDataModule(); }

int tst_DossierExport::addVehicle(const QString& plates, const QString& model)
{
    // The model is written as SQL NULL when the caller passes a null string, which the title test
    // relies on; every other column is fixed test data.
    m_db->exec(QStringLiteral("INSERT INTO Vozilo_Osnovno (Vrsta_Vozila, Marka_Vozila, Tip_Vozila, Model_Vozila, "
                              "Registracija, Broj_Sasije, Godina_Proizvodnje, Snaga, Korisnik_Vozila, Naziv_Servisa, "
                              "Adresa, Servisni_Interval, Osiguranje_Tko, Osiguranje_Datum, Prva_Pomoc_DANE, "
                              "Prva_Pomoc_Datum, Napomena) VALUES ('Car', 'Volkswagen', 'Golf', %1, %2, "
                              "'WVWZZZ1KZAW000001', 2019, 85, 'Ana Horvat', 'Auto Servis', "
                              "'Ilica 1, Zagreb', 15000, 'Croatia osiguranje', '2025-06-30 00:00:00.000', 'Yes', "
                              "'2024-01-15 00:00:00.000', 'Keys at <b>desk</b> &amp; spare in safe')")
                   .arg(model.isNull() ? QStringLiteral("NULL") : "'" + model + "'", "'" + plates + "'"));
    // Takes the largest ID as the row just inserted, the vehicle the caller then attaches its
    // other rows to.
    return m_db->scalar(QStringLiteral("SELECT max(ID) FROM Vozilo_Osnovno")).toInt();
}

void tst_DossierExport::openTables(const QString& plates)
{
    m_dm->openAllTables();
    // Makes the vehicle with these plates the current record, the one the builder and the export
    // read.
    QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("Registracija"), plates));
}

QString tst_DossierExport::pdfText(const QString& path)
{
    // Validates the PDF structure with qpdf first; on failure the marker string is returned, so
    // the callers' contains() checks fail and print it next to the piece they expected.
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!check.waitForFinished(60000) || check.exitCode() != 0)
        qWarning() << "qpdf --check failed:" << check.readAll() << check.errorString();
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
        return QStringLiteral("<qpdf --check failed>");
    QProcess text;
    // -layout keeps columns roughly in place and the trailing "-" sends the text to standard
    // output; pages come separated by form feeds, which the page-break checks split on.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(text.errorString());
    return QString::fromUtf8(text.readAllStandardOutput());
}

void tst_DossierExport::exportsEverythingTheVehicleHolds()
{
    const int id = addVehicle(QStringLiteral("ZG 123-AB"));
    const QString v = QString::number(id);
    // The expectations pair stored amounts with printed ones: maintenance amounts 100050 and
    // 200050 show as 10.005 and 20.005 and total 30.01; the repair's 12345000 totals 1,234.50; the
    // wash's 150000 plus the Parking row's NULL totals 15.00; and the leasing 12345678900 totals
    // 1,234,567.89.
    m_db->exec(QStringLiteral(
                   "INSERT INTO Gume (IDVozilo, Tip_Gume, Proizvodac, Montaza_Datum, Montaza_KM, Demontaza_KM, Ukupno, "
                   "IND_Oznaka, IND_Brzina) VALUES (%1, 'Winter', 'Michelin', '2023-11-02 00:00:00.000', 12000, 19500, "
                   "7500, 'H', 210);"
                   "INSERT INTO Odrzavanje (IDVozilo, Servis_Na, Datum_Servisa, Broj_Narudzbe, Broj_Racuna, Iznos) "
                   "VALUES (%1, 15000, '2024-02-01 00:00:00.000', 'ORD-11', 'INV-21', 100050), "
                   "(%1, 30000, '2024-08-01 00:00:00.000', 'ORD-12', 'INV-22', 200050);"
                   "INSERT INTO Popravci (IDVozilo, Opis_Kvara, Datum_Servisa, Br_Narudbe, Br_Racuna, Iznos) VALUES "
                   "(%1, 'Replaced the left headlight and adjusted the beam after the annual inspection found it "
                   "aimed too high', '2024-03-05 00:00:00.000', 'ORD-31', 'INV-41', 12345000);"
                   "INSERT INTO OsigPreg (IDVozilo, Datum, Teh_preg, Osiguranje, Ukupno) VALUES "
                   "(%1, '2024-06-30 00:00:00.000', 1205000, 4552500, 5757500);"
                   "INSERT INTO OstaliTroskovi (IDVozilo, Opis_Troska, Datum, Cijena) VALUES "
                   "(%1, 'Car wash', '2024-04-04 00:00:00.000', 150000), (%1, 'Parking', NULL, NULL);"
                   "INSERT INTO Leasing (IDVozilo, Br_Rate, Br_Racuna, Cijena) VALUES (%1, 7, 'LEA-7', 12345678900);"
                   "INSERT INTO Kilometri (IDVozilo, MjsGod, Pocetno_Stanje, Zavrsno_Stanje, Ukupno, Lit, Prosjek, "
                   "Trosak) VALUES (%1, '03/24', 10000, 10800, 800, 57, 7.12, 98.5);")
                   .arg(v));
    // A second vehicle's rows must not appear in the first one's dossier.
    const int other = addVehicle(QStringLiteral("ST 999-ZZ"));
    m_db->exec(QStringLiteral("INSERT INTO Odrzavanje (IDVozilo, Broj_Narudzbe, Iznos) VALUES (%1, 'FOREIGN', 990000)")
                   .arg(other));
    openTables(QStringLiteral("ZG 123-AB"));
    m_dm->TVozilo_Osnovno.edit();
    // A real bitmap and bytes that decode to no image, so the export must carry on past a broken
    // picture without showing a message.
    m_dm->TVozilo_Osnovno.setBytes(QStringLiteral("Slika1"), sampleBitmap(Qt::darkGreen));
    m_dm->TVozilo_Osnovno.setBytes(QStringLiteral("Slika2"), QByteArray("not a bitmap at all"));
    m_dm->TVozilo_Osnovno.post();
    // Remembered so the check after the export proves that the tyre table's current record is left
    // where it was.
    const int tyreRow = m_dm->TGume.recNo();

    // Runs the whole export: the PDF is written under the plates' name in the current folder and
    // handed to the desktop port.
    DossierExport(*m_dm).IzvjestajClick();

    QCOMPARE(m_ports->messages.texts(), QStringList());
    QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral("ZG 123-AB.pdf")});
    QVERIFY(QFile::exists(QDir::current().filePath(QStringLiteral("ZG 123-AB.pdf"))));
    QCOMPARE(m_dm->TGume.recNo(), tyreRow);
    const QString text = pdfText(QStringLiteral("ZG 123-AB.pdf"));
    const QStringList expected = {
        // title, first part
        "Volkswagen Golf, Variant (ZG 123-AB)", "Basic vehicle info", "Vehicle type:", "Car",
        "Brand name:", "Series:", "Model:", "VIN:", "WVWZZZ1KZAW000001", "Year of manuf.:", "2019", "Power (Kw):", "85",
        "License plates:", "Vehicle user", "Ana Horvat", "Service provider", "Ilica 1, Zagreb", "Maintenance:", "15000",
        "Insurance policy", "Croatia osiguranje", "Vehicle equipment", "First aid kit:", "Yes",
        "Spare tire:", "Fire extinguis.:",
        // the seven lists with their heads and values
        "Tire fitting", "Tire type", "Manufacturer", "(km/miles)", "Speed", "(mark)", "Sum", "(km/mil)", "Winter",
        "Michelin", "12000", "19500", "7500", "210", "General maintenance", "Order no.", "Invoice no.",
        "Cost ($, €...)", "ORD-11", "INV-22", "10.005", "20.005", "Total expense: 30.01", "Additional repairs",
        "Description", "headlight", "Total expense: 1,234.50", "MOT test, registration fees & insurance",
        "MOT test fee", "Insurance fee", "120.5", "455.25", "575.75", "Total expense: 575.75", "Other expenses",
        "Car wash", "Parking", "Total expense: 15.00", "Leasing", "Installment", "LEA-7", "Total expense: 1,234,567.89",
        "Mileage", "MM/YY", "Start mileage", "End mileage", "Fuel spent", "03/24", "10800", "98.5",
        // the note, printed literally
        "Additional note:", "Keys at <b>desk</b> &amp; spare in safe"};
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(piece, text)));
    QVERIFY(!text.contains(QStringLiteral("FOREIGN")));
    // The Arial-compatible fonts travel inside the document.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {QStringLiteral("ZG 123-AB.pdf")});
    QVERIFY(fonts.waitForFinished(60000) && fonts.exitCode() == 0);
    // pdffonts prints two header lines before one line per font, so they are dropped.
    const QStringList fontLines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontLines.isEmpty());
    for (const QString& line : fontLines) {
        QVERIFY2(line.startsWith(QStringLiteral("Liberation")), qPrintable(line));
        // The emb column is counted from the end, fifth from last before sub, uni, object and ID,
        // because font names and types such as "CID TrueType" can hold spaces and would shift a
        // count from the front.
        const QStringList columns = line.simplified().split(u' ');
        QVERIFY2(columns.size() >= 6 && columns.at(columns.size() - 5) == QStringLiteral("yes"),
                 qPrintable(line)); // emb
    }
    // The lists come in their order, the second part after the first.
    int at = 0;
    for (const char* heading : {"Vehicle equipment", "Tire fitting", "General maintenance", "Additional repairs",
                                "MOT test, registration", "Other expenses", "Leasing", "Mileage", "Additional note:"}) {
        // Searching from the previous hit and requiring a strictly later position proves the
        // order; even the first heading must lie after the title at position 0.
        const int next = text.indexOf(QString::fromUtf8(heading), at);
        QVERIFY2(next > at, heading);
        at = next;
    }
    // Page breaks: the first part alone on page 1; "Other expenses" begins a page.
    const QStringList pages = text.split(u'\f');
    QVERIFY(pages.size() >= 3);
    QVERIFY(pages[0].contains(QStringLiteral("Vehicle equipment"))
            && !pages[0].contains(QStringLiteral("Tire fitting")));
    // Page 2 must begin with the tyre list and page 3 with Other expenses, matching the lists that
    // begin a new page.
    QVERIFY(pages[1].trimmed().startsWith(QStringLiteral("Tire fitting")));
    QVERIFY(pages[2].trimmed().startsWith(QStringLiteral("Other expenses")));
}

void tst_DossierExport::titleKeepsSeparatorsOfEmptyFields()
{
    addVehicle(QStringLiteral("ZG-1"), QString());
    openTables(QStringLiteral("ZG-1"));
    // With a NULL model, both the comma and the space before the parenthesis stay, which gives two
    // spaces.
    QCOMPARE(DossierBuilder::build(*m_dm).title, QStringLiteral("Volkswagen Golf,  (ZG-1)"));
}

void tst_DossierExport::emptyListsPrintOneEmptyRowAndZeroTotal()
{
    addVehicle(QStringLiteral("ZG-2"));
    openTables(QStringLiteral("ZG-2"));
    const Dossier d = DossierBuilder::build(*m_dm);
    // The builder leaves rows empty, yet the PDF must still print each list's heads and its zero
    // total, so the checks further down look in the file, not only in the dossier.
    QCOMPARE(d.lists.size(), 7);
    int totals = 0;
    for (const DossierList& list : d.lists) {
        QVERIFY(list.rows.isEmpty());
        if (list.total) {
            QCOMPARE(*list.total, QStringLiteral("Total expense: 0.00"));
            ++totals;
        }
    }
    QCOMPARE(totals, 5);
    DossierExport(*m_dm).IzvjestajClick();
    const QString text = pdfText(QStringLiteral("ZG-2.pdf"));
    QCOMPARE(text.count(QStringLiteral("Total expense: 0.00")), 5);
    QVERIFY(text.contains(QStringLiteral("Fuel spent")));
}

void tst_DossierExport::valuesAndTotalsFollowTheLocale()
{
    const int id = addVehicle(QStringLiteral("ZG-4"));
    m_db->exec(QStringLiteral("INSERT INTO Odrzavanje (IDVozilo, Servis_Na, Datum_Servisa, Iznos) VALUES "
                              "(%1, 15000, '2024-02-01 00:00:00.000', 12345000), (%1, NULL, NULL, NULL)")
                   .arg(id));
    openTables(QStringLiteral("ZG-4"));
    const Dossier d = DossierBuilder::build(*m_dm, QLocale(QLocale::German, QLocale::Germany));
    const DossierList& maintenance = d.lists.at(1);
    QCOMPARE(maintenance.heading, QStringLiteral("General maintenance"));
    QCOMPARE(maintenance.rows.size(), 2);
    // The NULL row sorts first and gives empty cells; the 12345000 amount prints as 1234,50 in its
    // row, without grouping, and as 1.234,50 in the German total.
    QCOMPARE(maintenance.rows.at(0), QStringList({"", "", "", "", ""})); // empty values sort first
    QCOMPARE(maintenance.rows.at(1), QStringList({"15000", "01.02.2024", "", "", "1234,50"}));
    QCOMPARE(*maintenance.total, QStringLiteral("Total expense: 1.234,50"));
}

void tst_DossierExport::fileName_data()
{
    QTest::addColumn<QString>("plates");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("ordinary plates keep their name") << "ZG 123-AB" << "ZG 123-AB.pdf";
    QTest::newRow("empty") << "" << ".pdf";
    QTest::newRow("slash") << "ZG/123" << "ZG_123.pdf";
    QTest::newRow("backslash") << "ZG\\123" << "ZG_123.pdf";
    QTest::newRow("parent folder") << "../x" << "___x.pdf";
    QTest::newRow("windows parent") << "..\\..\\x" << "___.._x.pdf";
    QTest::newRow("NUL") << QString::fromUtf16(u"ZG\u0000123", 6) << "ZG_123.pdf";
    QTest::newRow("reserved on shared drives") << "A:B*C?" << "A_B_C_.pdf";
    QTest::newRow("letters of the locale") << "ČŠ-Ž 1" << "ČŠ-Ž 1.pdf";
    // clang-format on
}

void tst_DossierExport::fileName()
{
    QFETCH(QString, plates);
    QFETCH(QString, expected);
    const QString name = DossierExport::fileNameFor(plates);
    QCOMPARE(name, expected);
    // The name must resolve inside the current folder, so no plates can send the file elsewhere.
    QCOMPARE(QFileInfo(QDir::current(), name).absolutePath(), QDir::current().absolutePath());
}

void tst_DossierExport::emptyPlatesGiveDotPdf()
{
    addVehicle(QString());
    openTables(QString());
    DossierExport(*m_dm).IzvjestajClick();
    // Empty plates still give a file, named by the extension alone, and the title keeps an empty
    // pair of parentheses.
    QVERIFY(QFile::exists(QStringLiteral(".pdf")));
    QCOMPARE(m_ports->desktop.documents, QStringList{QStringLiteral(".pdf")});
    QVERIFY(pdfText(QStringLiteral(".pdf")).contains(QStringLiteral("Volkswagen Golf, Variant ()")));
}

void tst_DossierExport::unwritableFileIsReportedAndNothingOpened()
{
    // The slash in the plates becomes an underscore, so the export aims at ZG_7.pdf, which the
    // folder created below occupies.
    addVehicle(QStringLiteral("ZG/7"));
    openTables(QStringLiteral("ZG/7"));
    // A folder where the file should go: no one, not even an administrator, can write the file.
    QVERIFY(QDir::current().mkdir(QStringLiteral("ZG_7.pdf")));
    DossierExport(*m_dm).IzvjestajClick();
    QCOMPARE(m_ports->messages.shown.size(), 1);
    QCOMPARE(m_ports->messages.shown[0].kind, ShownMessage::Kind::Error);
    QCOMPARE(m_ports->messages.shown[0].title, QStringLiteral("PDF"));
    QVERIFY(m_ports->messages.shown[0].text.contains(QStringLiteral("ZG_7.pdf")));
    m_ports->messages.markExamined();
    QVERIFY(m_ports->desktop.documents.isEmpty());
    QVERIFY(QFileInfo(QStringLiteral("ZG_7.pdf")).isDir());
    // Nothing may land in the parent folder either, under the part of the plates after the slash.
    QVERIFY(!QDir(QStringLiteral("..")).exists(QStringLiteral("7.pdf")));
}

// Another user of the shared folder linked the dossier's name to a file of
// theirs: refused, with the link and that file left as they are.
void tst_DossierExport::linkUnderTheDossiersNameIsNeverWrittenThrough()
{
    addVehicle(QStringLiteral("ZG-5"));
    openTables(QStringLiteral("ZG-5"));
    QFile other(QStringLiteral("someone-elses.pdf"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("%PDF-1.4 private");
    other.close();
    QVERIFY(QFile::link(QStringLiteral("someone-elses.pdf"), QStringLiteral("ZG-5.pdf")));
    DossierExport(*m_dm).IzvjestajClick();
    QCOMPARE(m_ports->messages.texts(),
             QStringList{
                 QStringLiteral("The dossier could not be written to \"ZG-5.pdf\":\n\"ZG-5.pdf\" is a link to another "
                                "file; the link and that file were left as they are.")});
    m_ports->messages.markExamined();
    QVERIFY(m_ports->desktop.documents.isEmpty());
    QVERIFY(QFileInfo(QStringLiteral("ZG-5.pdf")).isSymLink());
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("%PDF-1.4 private"));
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3); // database, file, link
}

void tst_DossierExport::noVehicleInTheListDoesNothing()
{
    addVehicle(QStringLiteral("ZG-3"));
    m_dm->openAllTables();
    // A filter that rejects every record leaves the vehicle table with no current vehicle, the
    // case in which the export must do nothing at all.
    m_dm->TVozilo_Osnovno.filterRecord = [](const Record&) { return false; };
    m_dm->TVozilo_Osnovno.setFiltered(true);
    DossierExport(*m_dm).IzvjestajClick();
    QVERIFY(m_ports->messages.shown.isEmpty());
    QVERIFY(m_ports->desktop.documents.isEmpty());
    // Hidden files are included so that a ".pdf" from empty plates would be caught as well.
    QCOMPARE(QDir::current().entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(tst_DossierExport)
#include "tst_DossierExport.moc"
