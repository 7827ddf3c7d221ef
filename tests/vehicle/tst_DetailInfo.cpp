/*
 * Qt Test cases for the detailed vehicle window TFDetaljno and DetailActions, run against a fleet
 * of three vehicles with maintenance and repair rows that init adds. They cover the number search
 * that walks the whole fleet, expense totals and their formatting, and rows edited through each
 * page's grid and DBNavigator. They also cover focus, Tab and Esc handling, refused cell text, and
 * posted rows being visible to a second data module. Each test checks the database through m_db,
 * dataset state through m_dm and messages captured by m_ports, and marks each expected message
 * examined.
 */
#include "controls/DBImage.h"
#include "controls/DBNavigator.h"
#include "controls/DBShadowText.h"
#include "controls/DataGrid.h"
#include "controls/DatasetTableModel.h"
#include "data/DateTimes.h"
#include "support/DataModuleFixture.h"
#include "support/VehicleFixture.h"
#include "vehicle/DetailActions.h"
#include "vehicle/TFDetaljno.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace VehicleFixture;

namespace {
// Types into a grid as a user does: the first key opens the current cell, the rest go to its editor.
void typeIntoGrid(QWidget* grid, const QString& text)
{
    // An empty text sends nothing, and a one-character text leaves the editor open holding just
    // that character.
    QTest::keyClicks(grid, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}
} // namespace

class tst_DetailInfo : public QObject, protected DataModuleFixture {
    Q_OBJECT
private slots:
    // Vehicles are added out of brand order, so the list order the tests rely on comes from
    // sorting. AB-12 is an order number at both Fiat and Zastava, so a search finds whichever
    // comes first in the walk. Fiat's X-1 row has no invoice number. Amounts are stored scaled by
    // 10000, so 100050 + 200050 = 300100 is shown as 30.01 in the totals test.
    void init()
    {
        createDataModule();
        // Fleet order is by brand: Audi, Fiat, Zastava.
        m_zastava = addVehicle(*m_db, QStringLiteral("Zastava"), QStringLiteral("101"), QStringLiteral("ZG-3"));
        m_audi = addVehicle(*m_db, QStringLiteral("Audi"), QStringLiteral("A4"), QStringLiteral("ZG-1"));
        m_fiat = addVehicle(*m_db, QStringLiteral("Fiat"), QStringLiteral("Punto"), QStringLiteral("ZG-2"));
        addMaintenance(*m_db, m_audi, QStringLiteral("2024-01-10"), QStringLiteral("N-7"), QStringLiteral("R-100"),
                       10050);
        addMaintenance(*m_db, m_fiat, QStringLiteral("2024-02-10"), QStringLiteral("X-1"), QString(), 100050);
        addMaintenance(*m_db, m_fiat, QStringLiteral("2024-03-10"), QStringLiteral("AB-12"), QStringLiteral("R-200"),
                       200050);
        addMaintenance(*m_db, m_zastava, QStringLiteral("2024-04-10"), QStringLiteral("AB-12"), QStringLiteral("R-300"),
                       0);
        addRepair(*m_db, m_zastava, QStringLiteral("2024-05-10"), QStringLiteral("P-1"), QStringLiteral("INV-5"), 0);
        m_dm->SignedInUser = QStringLiteral("ana");
        m_dm->openAllTables();
    }
    void cleanup()
    {
        destroyDataModule();
        QLocale::setDefault(QLocale::system()); // a test that changed it may have stopped part way
    }

    // The walk starts at Audi, the first vehicle. "ab-12" matches Fiat's AB-12 regardless of case.
    // "AB-1" and " AB-12" match nothing, so matches are whole and untrimmed. An empty text matches
    // Fiat's X-1 row, whose invoice number is empty. With Fiat filtered out, AB-12 is found at
    // Zastava, and X-1 is not found at all. Every miss leaves ZG-3, the last vehicle, current.
    void searchWalksTheFleetInListOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hideFiat");
        QTest::addColumn<QString>("plates"); // vehicle current afterwards
        QTest::addColumn<QString>("rowOrder"); // order number of the row current afterwards; empty: no result
        // clang-format off
        QTest::newRow("other case") << "Broj_Narudzbe" << "ab-12" << false << "ZG-2" << "AB-12";
        QTest::newRow("no partial match") << "Broj_Narudzbe" << "AB-1" << false << "ZG-3" << "";
        QTest::newRow("leading blank") << "Broj_Narudzbe" << " AB-12" << false << "ZG-3" << "";
        QTest::newRow("empty text finds an empty field") << "Broj_Racuna" << "" << false << "ZG-2" << "X-1";
        QTest::newRow("filtered-out vehicle not searched") << "Broj_Narudzbe" << "AB-12" << true << "ZG-3" << "AB-12";
        QTest::newRow("only vehicle hidden") << "Broj_Narudzbe" << "X-1" << true << "ZG-3" << "";
        // clang-format on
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
            // filterRecord decides which records stay visible once setFiltered(true) is on; here
            // every vehicle but Fiat stays.
            vehicles.filterRecord = [](const Record& r) {
                return r.text(QStringLiteral("Marka_Vozila")) != QLatin1String("Fiat");
            };
            vehicles.setFiltered(true);
        }
        // The last argument is the title of the message shown when nothing is found.
        const bool found =
            DetailActions::searchNumber(*m_dm, m_dm->TOdrz, field, text, QStringLiteral("Search orders"));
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
            m_ports->messages.markExamined();
        }
    }

    // The grids repaint once when the walk ends, not once per vehicle.
    void searchRepaintsOnce()
    {
        TFDetaljno window(*m_dm);
        // rowsReset counts how often each dataset tells its views to reload; the tyre dataset is
        // counted too, although it is not searched.
        QSignalSpy vehicleResets(&m_dm->TVozilo_Osnovno, &Dataset::rowsReset);
        QSignalSpy maintenanceResets(&m_dm->TOdrz, &Dataset::rowsReset);
        QSignalSpy tyreResets(&m_dm->TGume, &Dataset::rowsReset);
        // ERac2 and Button4 search the repairs by invoice number; "inv-5" finds Zastava's INV-5
        // regardless of case.
        window.ui.ERac2->setText(QStringLiteral("inv-5"));
        window.ui.Button4->click();
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("ZG-3"));
        // The found repair is row 0 of GridPop, and each dataset was reset once, after the walk
        // and not per vehicle.
        QCOMPARE(window.ui.GridPop->currentIndex().row(), 0);
        QCOMPARE(vehicleResets.size(), 1);
        QCOMPARE(maintenanceResets.size(), 1);
        QCOMPARE(tyreResets.size(), 1);
    }

    void totalsAreExactAndFormatted_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("shown");
        // "none": a vehicle without rows shows 0.00. "empty amount adds nothing": the NULL adds
        // nothing, and 12345000000 / 10000 = 1234500 is shown with US grouping as 1,234,500.00.
        QTest::newRow("half cents add up") << QStringList{"100050", "200050"} << "30.01";
        QTest::newRow("none") << QStringList{} << "0.00";
        QTest::newRow("empty amount adds nothing") << QStringList{"NULL", "12345000000"} << "1,234,500.00";
    }
    void totalsAreExactAndFormatted()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, shown);
        // "AAA" sorts before Audi, so this vehicle is current once the tables are reopened, as the
        // check below confirms.
        const int id = addVehicle(*m_db, QStringLiteral("AAA"), QStringLiteral("1"), QStringLiteral("T-1"));
        int day = 1;
        // Each row gets its own date, 2024-01-01, 02 and so on; the single digit after '0' holds
        // for up to nine amounts.
        for (const QString& a : amounts)
            m_db->exec(
                QStringLiteral(
                    "INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES (%1, '2024-01-0%2 00:00:00.000', %3)")
                    .arg(id)
                    .arg(day++)
                    .arg(a));
        // The US locale only spans the click that formats the total; it is reset at once, and
        // cleanup resets it again if a check returns early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dm->openAllTables();
        QCOMPARE(m_dm->TVozilo_Osnovno.text(QStringLiteral("Registracija")), QStringLiteral("T-1"));
        TFDetaljno window(*m_dm);
        // BitBtn2 totals the regular maintenance rows of the current vehicle.
        window.ui.BitBtn2->click();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().kind, ShownMessage::Kind::Information);
        QCOMPARE(m_ports->messages.shown.first().text, shown);
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Total expenses (regular maintenance)"));
        // Totalling leaves the maintenance cursor on the vehicle's last row.
        if (!amounts.isEmpty())
            QCOMPARE(m_dm->TOdrz.recNo(), amounts.size() - 1);
    }

    // A row typed into the window's grid and posted reaches another workstation at once.
    void gridEditReachesASecondConnection()
    {
        TFDetaljno window(*m_dm);
        window.show();
        // Page 0 holds the tyre grid GridGume and its navigator NavGume.
        window.ui.Pages->setCurrentIndex(0);
        window.ui.NavGume->click(DBNavigator::Insert);
        QAbstractItemModel* model = window.ui.GridGume->model();
        // Columns 0, 3 and 5 take the type, the fitting km and the second reading; column 8 is the
        // read-only total, 4500 - 1000 = 3500.
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("Winter")));
        QVERIFY(model->setData(model->index(0, 3), QStringLiteral("1000")));
        QVERIFY(model->setData(model->index(0, 5), QStringLiteral("4500")));
        window.ui.NavGume->click(DBNavigator::Post);
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("3500"));

        // A second TDM1 with its own ports stands for another workstation; it opens the same data
        // and must see the row already posted, attached to Audi, the vehicle current when Insert
        // was clicked.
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
        // The first question is answered Cancel (++asked is 1, not > 1) and the second OK, so the
        // first Delete keeps the row and the second removes it from the file.
        window.askDeleteRecord = [&] { return ++asked > 1; };
        window.ui.NavGume->click(DBNavigator::Delete);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume")), QStringLiteral("1"));
        window.ui.NavGume->click(DBNavigator::Delete);
        QCOMPARE(asked, 2);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Gume")), QStringLiteral("0"));
    }

    void pagesAndPopupsReadAsTheUserSeesThem()
    {
        TFDetaljno window(*m_dm);
        QStringList tabs;
        for (int i = 0; i < window.ui.Pages->count(); ++i)
            tabs << window.ui.Pages->tabText(i);
        // In Qt tab text "&&" shows a single "&", and the last title keeps its trailing blank.
        QCOMPARE(tabs,
                 QStringList({QStringLiteral("Tire fitting"), QStringLiteral("Regular maintenance"),
                              QStringLiteral("Additional repairs"), QStringLiteral("MOT test, insurance  && leasing"),
                              QStringLiteral("Other expenses, milage && fuel ")}));
        QCOMPARE(window.ui.GridGume->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tire type"));
        QVERIFY(!(window.ui.GridGume->model()->flags(window.ui.GridGume->model()->index(0, 8)) & Qt::ItemIsEditable));
        // Audi has no tyre rows, so the last-change label shows an empty user and time and is
        // disabled.
        window.POPGumePopup(); // no tyres for this vehicle
        QCOMPARE(window.ui.AutorGume->text(), QStringLiteral("Last change: , "));
        QVERIFY(!window.ui.AutorGume->isEnabled());
        m_db->exec(QStringLiteral("UPDATE Odrzavanje SET Korisnik='marko', Vrijeme='2024-06-01 08:30:00.000'"));
        // Reopening TOdrz loads the new Korisnik and Vrijeme, which the popup shows through
        // DateTimes::toDisplayText.
        m_dm->open(m_dm->TOdrz);
        window.POPOdrzPopup();
        QCOMPARE(window.ui.AutorOdrz->text(),
                 QStringLiteral("Last change: marko, ")
                     + DateTimes::toDisplayText(DateTime::fromDate(QDate(2024, 6, 1), QTime(8, 30))));
    }

    // A row that cannot be posted keeps the whole window on its vehicle: the
    // header's Next is refused with one message, and a row added in another
    // grid still belongs to the vehicle the header shows.
    void refusedPostKeepsEveryTableOnTheVehicle()
    {
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(4);
        window.ui.NavKilo->click(DBNavigator::Insert);
        QAbstractItemModel* mileage = window.ui.GridKilo->model();
        // "01/26" in column 0 of the mileage grid makes the post fail with the message checked
        // below.
        QVERIFY(mileage->setData(mileage->index(0, 0), QStringLiteral("01/26")));
        window.ui.NavKilo->click(DBNavigator::Post);
        QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("Invalid floating point operation")});
        // Next on the vehicle navigator first tries to post the open row again, fails with the
        // same message a second time, and stays on Audi together with Audi's maintenance rows and
        // the still-open mileage row.
        window.ui.NavVozilo->click(DBNavigator::Next);
        QCOMPARE(m_ports->messages.texts(), QStringList(2, QStringLiteral("Invalid floating point operation")));
        m_ports->messages.markExamined();
        QCOMPARE(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID")), m_audi);
        QCOMPARE(window.ui.Marka->text(), QStringLiteral("Audi"));
        QCOMPARE(m_dm->TOdrz.text(QStringLiteral("Broj_Narudzbe")), QStringLiteral("N-7")); // Audi's maintenance
        QCOMPARE(m_dm->TKilometri.state(), Dataset::State::Insert);

        window.ui.NavKilo->click(DBNavigator::Cancel);
        // Once the mileage row is cancelled, a new row in another grid posts normally and takes
        // Audi's ID.
        window.ui.NavOst->click(DBNavigator::Insert);
        QAbstractItemModel* other = window.ui.GridOst->model();
        QVERIFY(other->setData(other->index(0, 0), QStringLiteral("Car wash")));
        window.ui.NavOst->click(DBNavigator::Post);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT IDVozilo FROM OstaliTroskovi WHERE Opis_Troska = 'Car wash'")),
                 QString::number(m_audi));
        window.ui.NavVozilo->click(DBNavigator::Next);
        QCOMPARE(window.ui.Marka->text(), QStringLiteral("Fiat"));
        QCOMPARE(m_dm->TOdrz.recordCount(), 2);
        // markExamined keeps the messages in the list, so a count of 2 means the move to Fiat
        // added no new message.
        QCOMPARE(m_ports->messages.texts().size(), 2);
    }

    // With no vehicle in the list, no grid offers a new row, and no row can be saved without one.
    void noVehicleNoDetailRow()
    {
        Dataset& vehicles = m_dm->TVozilo_Osnovno;
        // A filter that rejects every record leaves the list empty, so there is no current
        // vehicle.
        vehicles.filterRecord = [](const Record&) { return false; };
        vehicles.setFiltered(true);
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(1);
        QVERIFY(!window.ui.NavOdrz->button(DBNavigator::Insert)->isEnabled());
        window.ui.GridOdrz->setFocus();
        // Both the Insert key on the grid and the navigator button are tried; neither opens a row.
        QTest::keyClick(window.ui.GridOdrz, Qt::Key_Insert);
        window.ui.NavOdrz->click(DBNavigator::Insert);
        QCOMPARE(m_dm->TOdrz.state(), Dataset::State::Browse);
        vehicles.setFiltered(false);
        // Removing the filter makes a vehicle current again and enables Insert.
        QVERIFY(window.ui.NavOdrz->button(DBNavigator::Insert)->isEnabled());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Odrzavanje WHERE IDVozilo IS NULL")),
                 QStringLiteral("0"));
    }

    // After "+" on the leasing navigator the keys go to the new leasing row,
    // not to the MOT grid clicked before; only the grid with the focus shows
    // its current cell highlighted.
    void navigatorHandsTheKeysToItsGrid()
    {
        // Gives Audi one MOT and insurance row so that GridPregl has a cell to click.
        m_db->exec(QStringLiteral("INSERT INTO OsigPreg (IDVozilo, Datum, Teh_preg, Osiguranje, Ukupno) "
                                  "VALUES (%1, '2024-02-01 00:00:00.000', 1000000, 2000000, 3000000)")
                       .arg(m_audi));
        m_dm->open(m_dm->TOsigPreg);
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(3);
        const QModelIndex fee = window.ui.GridPregl->model()->index(0, 1);
        // Clicking a cell of the MOT grid gives it focus before the leasing navigator's Insert is
        // clicked.
        QTest::mouseClick(window.ui.GridPregl->viewport(), Qt::LeftButton, {},
                          window.ui.GridPregl->visualRect(fee).center());
        QTRY_VERIFY(window.ui.GridPregl->holdsFocus());
        QTest::mouseClick(window.ui.NavLeas->button(DBNavigator::Insert), Qt::LeftButton);
        QVERIFY(window.ui.GridLeas->holdsFocus());
        QVERIFY(!window.ui.GridPregl->holdsFocus());

        const QColor highlight = window.palette().color(QPalette::Highlight);
        // Samples a pixel 2 px inside the left edge of the current cell and counts it as
        // highlighted when the red, green and blue differences from the palette highlight add up
        // to less than 24.
        auto highlighted = [&highlight](DataGrid* grid) {
            const QRect cell = grid->visualRect(grid->currentIndex());
            const QColor drawn = grid->viewport()->grab().toImage().pixel(cell.left() + 2, cell.center().y());
            return qAbs(drawn.red() - highlight.red()) + qAbs(drawn.green() - highlight.green())
                + qAbs(drawn.blue() - highlight.blue())
                < 24;
        };
        QVERIFY(highlighted(window.ui.GridLeas));
        QVERIFY(!highlighted(window.ui.GridPregl));

        // Fills three cells of the new leasing row: each value is typed into the focused grid, Tab
        // moves to the next cell, and Return ends the last one.
        for (const QString& text : {QStringLiteral("4"), QStringLiteral("LS-23-04"), QStringLiteral("350")}) {
            typeIntoGrid(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), text == QLatin1String("350") ? Qt::Key_Return : Qt::Key_Tab);
        }
        QTRY_VERIFY(QApplication::focusWidget() == window.ui.GridLeas);
        // Return on the grid itself posts the row: Cijena 350 is stored as 3500000, scaled by
        // 10000, under Audi's ID.
        QTest::keyClick(window.ui.GridLeas, Qt::Key_Return);
        QVERIFY(m_ports->messages.shown.isEmpty());
        QCOMPARE(m_db->scalar(QStringLiteral(
                     "SELECT Br_Rate || ' ' || Br_Racuna || ' ' || Cijena || ' ' || IDVozilo FROM Leasing")),
                 QStringLiteral("4 LS-23-04 3500000 %1").arg(m_audi));
        // The MOT row clicked earlier keeps its value and was never put into edit.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Teh_preg FROM OsigPreg")), QStringLiteral("1000000"));
        QCOMPARE(m_dm->TOsigPreg.state(), Dataset::State::Browse);
    }

    // Tab goes from cell to cell over the editable columns only; after the last
    // cell of the last row it leaves the grid, so the next key cannot replace a cell.
    void tabSkipsTotalsAndLeavesAfterTheLastCell()
    {
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(4);
        window.ui.NavKilo->click(DBNavigator::Insert);
        QAbstractItemModel* model = window.ui.GridKilo->model();
        // Starts at column 2, which takes Zavrsno_Stanje; column 3 is the read-only total that Tab
        // skips.
        window.ui.GridKilo->setCurrentIndex(model->index(0, 2));
        typeIntoGrid(window.ui.GridKilo, QStringLiteral("1500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(window.ui.GridKilo->currentIndex().column(), 4); // past the read-only total
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(window.ui.GridKilo->currentIndex().column(), 5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The third Tab, from column 5 of the only row, moves focus out of the grid, so the Z
        // below cannot land in column 0.
        QVERIFY(!window.ui.GridKilo->holdsFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        QCOMPARE(m_dm->TKilometri.integer(QStringLiteral("Zavrsno_Stanje")), 1500);
        // The typed values reached their fields: 1500 in Zavrsno_Stanje and 90 in Lit.
        QCOMPARE(m_dm->TKilometri.real(QStringLiteral("Lit")), 90.0);
        QCOMPARE(model->index(0, 0).data().toString(), QString());

        // Backwards over the first cell of the first row the keys leave the grid the other way.
        window.ui.NavOst->click(DBNavigator::Insert);
        typeIntoGrid(window.ui.GridOst, QStringLiteral("Toll"));
        // Backtab from the first cell of the first row leaves the grid and keeps the typed "Toll".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(!window.ui.GridOst->holdsFocus());
        QCOMPARE(m_dm->TOstali.text(QStringLiteral("Opis_Troska")), QStringLiteral("Toll"));
    }

    // Esc cancels the cell, then the row, and never closes the window; closing
    // it posts the open row, or keeps it open with the message when the row is refused.
    void escapeNeverClosesAndClosingPostsTheOpenRow()
    {
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(1);
        window.ui.NavOdrz->click(DBNavigator::Insert);
        typeIntoGrid(window.ui.GridOdrz, QStringLiteral("120"));
        // The first Esc drops the cell text, the second cancels the row, and the third has nothing
        // left to undo; none of them closes the window.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QCOMPARE(m_dm->TOdrz.state(), Dataset::State::Browse);

        window.ui.NavOdrz->click(DBNavigator::Insert);
        typeIntoGrid(window.ui.GridOdrz, QStringLiteral("130000"));
        // Return only ends the cell edit and gives focus back to the grid; the row is still open
        // when the window is closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() == window.ui.GridOdrz);
        // Closing posts the open row, here with Servis_Na 130000 and Audi's ID.
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT IDVozilo FROM Odrzavanje WHERE Servis_Na = 130000")),
                 QString::number(m_audi));

        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(4);
        window.ui.NavKilo->click(DBNavigator::Insert);
        QAbstractItemModel* mileage = window.ui.GridKilo->model();
        QVERIFY(mileage->setData(mileage->index(0, 0), QStringLiteral("02/26")));
        // This row cannot be posted, so close is refused: the window stays open and shows the
        // message once.
        window.close();
        QVERIFY(window.isVisible());
        QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("Invalid floating point operation")});
        m_ports->messages.markExamined();
        // After Cancel nothing is open, the window closes, and no mileage row reaches the file.
        window.ui.NavKilo->click(DBNavigator::Cancel);
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Kilometri")), QStringLiteral("0"));
    }

    // Text a cell cannot take is refused with a message that names the column
    // and shows an accepted form; the cell keeps the text until it is corrected.
    void refusedCellKeepsWhatWasTyped_data()
    {
        // Page index, table name (which is both the grid's name suffix and the dataset's name),
        // column, refused text, the column title and accepted form the message must contain, and
        // the text that replaces the refused one.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("corrected");
        // clang-format off
        QTest::newRow("date") << 1 << "Odrzavanje" << 1 << "31.02.2026" << "\"Service (date)\"" << "2026-12-31" << "28.02.2026";
        QTest::newRow("km") << 0 << "Gume" << 3 << "12abc" << "\"Fitting (km/mil)\"" << "125000" << "12000";
        QTest::newRow("instalment") << 3 << "Leasing" << 0 << "abc" << "\"Installment\"" << "125000" << "3";
        QTest::newRow("fuel") << 4 << "Kilometri" << 4 << "nan" << "\"Fuel (lit/gal)\"" << "12,5" << "12,5";
        QTest::newRow("cost") << 2 << "Popravci" << 4 << "1.23,5" << "\"Cost ($, \u20AC...)\"" << "1.234,50" << "1.234,50";
        // clang-format on
    }
    void refusedCellKeepsWhatWasTyped()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(QString, example);
        QFETCH(QString, corrected);
        TFDetaljno window(*m_dm);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ui.Pages->setCurrentIndex(page);
        // The grid is found by object name on the current page, and its navigator by the dataset
        // it drives.
        DataGrid* grid = window.ui.Pages->currentWidget()->findChild<DataGrid*>(QStringLiteral("Grid") + table);
        QVERIFY(grid);
        Dataset& data = m_dm->table(table);
        DBNavigator* nav = nullptr;
        for (DBNavigator* n : window.findChildren<DBNavigator*>())
            if (&n->dataset() == &data)
                nav = n;
        nav->click(DBNavigator::Insert);
        // Moves to the chosen column of the new row before typing, since Insert leaves the cursor
        // in another column.
        grid->setCurrentIndex(grid->model()->index(data.recNo(), column));
        typeIntoGrid(grid, typed);
        // Tab and then Return each try to leave the cell; qWait(1) lets queued events run between
        // them, and the check below wants only one message.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QTest::qWait(1);
        }
        QCOMPARE(m_ports->messages.shown.size(), 1); // once, though Tab and Enter both tried
        const QString message = m_ports->messages.shown.first().text;
        QVERIFY2(message.contains(named) && message.contains(example), qPrintable(message));
        m_ports->messages.markExamined();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);
        // The refused text stays in the focused editor and does not reach the field, which is
        // still null.
        QVERIFY(data.isNull(qobject_cast<DatasetTableModel*>(grid->model())->fieldOf(column).name));
        // Leaving for another row is refused too: the cursor stays with the text.
        window.ui.NavVozilo->click(DBNavigator::Next);
        QCOMPARE(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID")), m_audi);

        // Selecting all first makes the corrected text replace the refused one; Return then
        // commits it without another message.
        editor->selectAll();
        QTest::keyClicks(editor, corrected);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() == grid);
        QVERIFY(!grid->model()->index(data.recNo(), column).data().toString().isEmpty());
        QCOMPARE(m_ports->messages.shown.size(), 1);
    }

    // "Delete record?" is an OK/Cancel question whose default is to keep the row.
    void deleteQuestionIsOkCancelWithCancelFirst()
    {
        TFDetaljno window(*m_dm);
        // m_ports answers the question without a user, and false here is the default, Cancel; the
        // list is emptied directly afterwards.
        QVERIFY(!window.askDeleteRecord());
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().kind, ShownMessage::Kind::Question);
        QCOMPARE(m_ports->messages.shown.first().text, QStringLiteral("Delete record?"));
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Confirm"));
        m_ports->messages.shown.clear();
    }

    // A long brand is elided in the header and shown whole in its tooltip; a grid column fits the rows in view.
    void longTextsNeitherCutNorWiden()
    {
        const QString brand = QStringLiteral("Audi Mercedes-Benz Nutzfahrzeuge Sonderausst.");
        m_db->exec(
            QStringLiteral("UPDATE Vozilo_Osnovno SET Marka_Vozila = '%1' WHERE ID = %2").arg(brand).arg(m_audi));
        // Audi's long order number makes column 2 of GridOdrz wide while Audi is shown.
        m_db->exec(QStringLiteral("UPDATE Odrzavanje SET Broj_Narudzbe = 'N-7-WWWWWWWWWWWWWWWW' WHERE IDVozilo = %1")
                       .arg(m_audi));
        m_dm->openAllTables();
        TFDetaljno window(*m_dm);
        window.show();
        window.ui.Pages->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The header shows the brand cut with an ellipsis (U+2026) and stays left of Slika1
        // instead of pushing it aside; the tooltip holds the whole brand.
        QVERIFY(window.ui.Marka->shownText().endsWith(QChar(0x2026)));
        QVERIFY(window.ui.Marka->x() + window.ui.Marka->width() <= window.ui.Slika1->x());
        QCOMPARE(window.ui.Marka->toolTip(), brand);
        const int wide = window.ui.GridOdrz->columnWidth(2);
        // Fiat's short order numbers make the column narrower, so the width follows the rows in
        // view.
        window.ui.NavVozilo->click(DBNavigator::Next);
        QVERIFY(window.ui.GridOdrz->columnWidth(2) < wide);
    }

private:
    // IDs of the vehicles added in init, kept for checks on IDVozilo and the current vehicle.
    int m_audi = 0;
    int m_fiat = 0;
    int m_zastava = 0;
};

// QTEST_MAIN creates the application and runs the private slots; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_DetailInfo)
#include "tst_DetailInfo.moc"
