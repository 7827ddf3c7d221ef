#include "DataGrid.h"
#include "DataModuleFixture.h"
#include "DatasetTableModel.h"
#include "DateTimes.h"
#include "DBNavigator.h"
#include "DetailActions.h"
#include "TFDetaljno.h"
#include "VehicleFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace VehicleFixture;

class DetailInfoTest : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    void init()
    {
        createDataModule();
        // Fleet order is by brand: Audi, Fiat, Zastava.
        m_zastava = addVehicle(*m_db, QStringLiteral("Zastava"), QStringLiteral("101"), QStringLiteral("ZG-3"));
        m_audi = addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        m_fiat = addVehicle(*m_db, QStringLiteral("Fiat"), QStringLiteral("Punto"), QStringLiteral("ZG-2"));
        addMaintenance(*m_db, m_audi, QStringLiteral("2024-01-10"), QStringLiteral("N-7"), QStringLiteral("R-100"), 10050);
        addMaintenance(*m_db, m_fiat, QStringLiteral("2024-02-10"), QStringLiteral("X-1"), QString(), 100050);
        addMaintenance(*m_db, m_fiat, QStringLiteral("2024-03-10"), QStringLiteral("AB-12"), QStringLiteral("R-200"), 200050);
        addMaintenance(*m_db, m_zastava, QStringLiteral("2024-04-10"), QStringLiteral("AB-12"), QStringLiteral("R-300"), 0);
        addRepair(*m_db, m_zastava, QStringLiteral("2024-05-10"), QStringLiteral("P-1"), QStringLiteral("INV-5"), 0);
        m_dm->SignedInUser = QStringLiteral("ana");
        m_dm->openAllTables();
    }
    void cleanup()
    {
        destroyDataModule();
    }

    void searchWalksTheFleetInListOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hideFiat");
        QTest::addColumn<QString>("plates");   // vehicle current afterwards
        QTest::addColumn<QString>("rowOrder"); // order number of the row current afterwards; empty: no result
        QTest::newRow("other case") << "Broj_Narudzbe" << "ab-12" << false << "ZG-2" << "AB-12";
        QTest::newRow("no partial match") << "Broj_Narudzbe" << "AB-1" << false << "ZG-3" << "";
        QTest::newRow("leading blank") << "Broj_Narudzbe" << " AB-12" << false << "ZG-3" << "";
        QTest::newRow("empty text finds an empty field") << "Broj_Racuna" << "" << false << "ZG-2" << "X-1";
        QTest::newRow("filtered-out vehicle not searched") << "Broj_Narudzbe" << "AB-12" << true << "ZG-3" << "AB-12";
        QTest::newRow("only vehicle hidden") << "Broj_Narudzbe" << "X-1" << true << "ZG-3" << "";
    }
    void searchWalksTheFleetInListOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, hideFiat);
        QFETCH(QString, plates);
        QFETCH(QString, rowOrder);
        Dataset& vehicles = m_dm->TVozilo_Osnovno;
        if (hideFiat) {
            vehicles.filterRecord = [](const Record& r) { return r.text(QStringLiteral("Marka_Vozila")) != QLatin1String("Fiat"); };
            vehicles.setFiltered(true);
        }
        const bool found = DetailActions::searchNumber(*m_dm, m_dm->TOdrz, field, text, QStringLiteral("Search orders"));
        QCOMPARE(found, !rowOrder.isEmpty());
        QCOMPARE(vehicles.text(QStringLiteral("Registracija")), plates);
        if (found) {
            QVERIFY(m_ports->messages.shown.isEmpty());
            QCOMPARE(m_dm->TOdrz.text(QStringLiteral("Broj_Narudzbe")), rowOrder);
        } else {
            QCOMPARE(m_ports->messages.shown.size(), 1);
            QCOMPARE(m_ports->messages.shown.first().kind, ShownMessage::Kind::Error);
            QCOMPARE(m_ports->messages.shown.first().text, QStringLiteral("No result!"));
            QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Search orders"));
        }
    }

    // The grids repaint once when the walk ends, not once per vehicle.
    void searchRepaintsOnce()
    {
        TFDetaljno window(*m_dm);
        QSignalSpy vehicleResets(&m_dm->TVozilo_Osnovno, &Dataset::rowsReset);
        QSignalSpy maintenanceResets(&m_dm->TOdrz, &Dataset::rowsReset);
        QSignalSpy tyreResets(&m_dm->TGume, &Dataset::rowsReset);
        window.ERac2->setText(QStringLiteral("inv-5"));
        window.Button4->click();
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("ZG-3"));
        QCOMPARE(window.GridPop->currentIndex().row(), 0);
        QCOMPARE(vehicleResets.size(), 1);
        QCOMPARE(maintenanceResets.size(), 1);
        QCOMPARE(tyreResets.size(), 1);
    }

    void totalsAreExactAndFormatted_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half cents add up") << QStringList{"100050", "200050"} << "30.01";
        QTest::newRow("none") << QStringList{} << "0.00";
        QTest::newRow("empty amount adds nothing") << QStringList{"NULL", "12345000000"} << "1,234,500.00";
    }
    void totalsAreExactAndFormatted()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, shown);
        const int id = addVehicle(*m_db, QStringLiteral("AAA"), QStringLiteral("1"), QStringLiteral("T-1"));
        int day = 1;
        for (const QString& a : amounts)
            m_db->exec(QStringLiteral("INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES (%1, '2024-01-0%2 00:00:00.000', %3)")
                           .arg(id).arg(day++).arg(a));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dm->openAllTables();
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("T-1"));
        TFDetaljno window(*m_dm);
        window.BitBtn2->click();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().kind, ShownMessage::Kind::Information);
        QCOMPARE(m_ports->messages.shown.first().text, shown);
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Total expenses (regular maintenance)"));
        if (!amounts.isEmpty())
            QCOMPARE(m_dm->TOdrz.recNo(), amounts.size() - 1);
    }

    // A row typed into the window's grid and posted reaches another workstation at once.
    void gridEditReachesASecondConnection()
    {
        TFDetaljno window(*m_dm);
        window.show();
        window.Pages->setCurrentIndex(0);
        window.NavGume->click(DBNavigator::Insert);
        QAbstractItemModel* model = window.GridGume->model();
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Winter")));
        QVERIFY(model->setData(model->index(0, 3), QStringLiteral("1000")));
        QVERIFY(model->setData(model->index(0, 5), QStringLiteral("4500")));
        window.NavGume->click(DBNavigator::Post);
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("3500"));

        TestPorts otherPorts;
        TDM1 other(otherPorts.ports());
        other.openAllTables();
        QCOMPARE(other.TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("ZG-1"));
        QCOMPARE(other.TGume.recordCount(), 1);
        QCOMPARE(other.TGume.text(QStringLiteral("Tip_Gume")), QStringLiteral("Winter"));
        QCOMPARE(other.TGume.integer(QStringLiteral("Ukupno")), 3500);
        QCOMPARE(other.TGume.integer(QStringLiteral("IDVozilo")), m_audi);

        // Delete asks first; Cancel keeps the row, OK deletes it in the file.
        int asked = 0;
        window.askDeleteRecord = [&] { return ++asked > 1; };
        window.NavGume->click(DBNavigator::Delete);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume")), QStringLiteral("1"));
        window.NavGume->click(DBNavigator::Delete);
        QCOMPARE(asked, 2);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume")), QStringLiteral("0"));
    }

    void pagesAndPopupsReadAsTheUserSeesThem()
    {
        TFDetaljno window(*m_dm);
        QStringList tabs;
        for (int i = 0; i < window.Pages->count(); ++i)
            tabs << window.Pages->tabText(i);
        QCOMPARE(tabs, QStringList({QStringLiteral("Tire fitting"), QStringLiteral("Regular maintenance"),
                                    QStringLiteral("Additional repairs"), QStringLiteral("MOT test, insurance  && leasing"),
                                    QStringLiteral("Other expenses, milage && fuel ")}));
        QCOMPARE(window.GridGume->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tire type"));
        QVERIFY(!(window.GridGume->model()->flags(window.GridGume->model()->index(0, 8)) & Qt::ItemIsEditable));
        window.POPGumePopup(); // no tyres for this vehicle
        QCOMPARE(window.AutorGume->text(), QStringLiteral("Last change: , "));
        QVERIFY(!window.AutorGume->isEnabled());
        m_db->exec(QStringLiteral("UPDATE Odrzavanje SET Korisnik='marko', Vrijeme='2024-06-01 08:30:00.000'"));
        m_dm->open(m_dm->TOdrz);
        window.POPOdrzPopup();
        QCOMPARE(window.AutorOdrz->text(), QStringLiteral("Last change: marko, ")
                     + DateTimes::toDisplayText(DateTime::fromDate(QDate(2024, 6, 1), QTime(8, 30))));
    }

private:
    int m_audi = 0;
    int m_fiat = 0;
    int m_zastava = 0;
};

QTEST_MAIN(DetailInfoTest)
#include "tst_DetailInfo.moc"
