/*
 * Exercises the main fleet window over FleetFixture's five vehicles. It covers the fixed geometry
 * and menus, the two status-bar panes, the five filter check-and-text pairs, the reload shortcut,
 * the popup's last-change entry, and quitting from the login path. Each test builds its own
 * fixture, so no table position or filter carries between tests.
 */
#include "FleetFixture.h"
#include "controls/DataGrid.h"
#include "controls/ErrorGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void windowAndMenus();
    void statusBarOnEmptyFleet();
    void statusBarFollowsSelection();
    void refusedDetailRowKeepsListAndStatusTogether();
    void filters_data();
    void filters();
    void filterOffShowsEveryVehicle();
    void databaseUpdateSeesOtherWorkstation();
    void popupShowsLastChange();
    void quitClosesBothWindows();
};

void tst_MainWindow::windowAndMenus()
{
    FleetFixture f;
    TFGlavni& m = f.main();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QCOMPARE(m.windowTitle(), QStringLiteral("Motrino 4.3"));
    // The client area plus status bar and the width are fixed numbers. Equal minimum and maximum
    // sizes make the window non-resizable, and its centre may sit at most 4 pixels from the
    // screen's.
    QCOMPARE(m.centralWidget()->height() + m.statusBar()->height(), 519);
    QCOMPARE(m.width(), 839);
    QCOMPARE(m.minimumSize(), m.maximumSize());
    QVERIFY((m.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength()
            <= 4);
    QCOMPARE(m.ui.Grid1->height(), 444);
    QVERIFY(m.ui.Grid1->isReadOnly());
    QCOMPARE(m.ui.Grid1->selectionBehavior(), QAbstractItemView::SelectRows);

    QStringList menus;
    for (QAction* menu : m.menuBar()->actions()) {
        QStringList items;
        for (QAction* a : menu->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
        menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    QCOMPARE(
        menus,
        (QStringList{
            QStringLiteral(
                "Motrino: User administration...|, Change password...|, -, Database update|Ctrl+R, -, &Quit|Alt+F4"),
            QStringLiteral(
                "&Vehicle: New...|Ctrl+N, Delete...|Ctrl+B, -, &Basic vehicle info...|Ctrl+O, &Detail vehicle info...|Ctrl+D, -, Export to PDF|Ctrl+P"),
            QStringLiteral(
                "&Search: &Vehicle user...|, Insurance policy...|, &License plates...|, VIN...|, Contract...|"),
            QStringLiteral(
                "&Warnings: &Insurance policy expiration...|, &Fire extinguisher expiration...|, MOT test expiration...|, Annual maintenance...|"),
            QStringLiteral("&Costs: &Vehicle costs...|Ctrl+T, &Fleet costs...|Ctrl+Shift+T"),
            QStringLiteral("Help: Manual|, About|"),
        }));
    QStringList popup;
    for (QAction* a : m.ui.PopupMenu1->actions())
        popup << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    QCOMPARE(popup,
             (QStringList{QStringLiteral("Delete...|Ctrl+B"), QStringLiteral("-"),
                          QStringLiteral("&Basic vehice info...|Ctrl+O"),
                          QStringLiteral("&Detail vehicle info...|Ctrl+D"), QStringLiteral("-"),
                          QStringLiteral("Export to PDF|Ctrl+P"), QStringLiteral("-"), QStringLiteral("Author|")}));
    QVERIFY(!m.ui.Autor1->isEnabled());
}

void tst_MainWindow::statusBarOnEmptyFleet()
{
    FleetFixture f(false);
    // With no vehicles the second pane holds only the separator text.
    QCOMPARE(f.main().ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 0#"));
    QCOMPARE(f.main().ui.ST1[1]->text(), QStringLiteral(" , "));
}

void tst_MainWindow::statusBarFollowsSelection()
{
    FleetFixture f;
    TFGlavni& m = f.main();
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 5#"));
    // In brand, series, model order the list runs Ford Fiesta, Ford Focus, Opel Astra, Škoda,
    // Volkswagen, so row 0 is Fiesta and row 2 is Opel.
    QCOMPARE(m.ui.ST1[1]->text(), QStringLiteral("Ford Fiesta, 1.25")); // sorted by brand, series, model
    m.ui.Grid1->selectRow(2);
    QCOMPARE(f.dm->TVozilo_Osnovno.text(QStringLiteral("Marka_Vozila")), QStringLiteral("Opel"));
    QCOMPARE(m.ui.ST1[1]->text(), QStringLiteral("Opel Astra, 1.7 CDTI"));
}

// A detail row that cannot be posted keeps the fleet list, the status bar and
// the detail tables on the same vehicle when another vehicle is clicked.
void tst_MainWindow::refusedDetailRowKeepsListAndStatusTogether()
{
    FleetFixture f;
    // The guard reports into the fixture's recorder, so the refused post's message can be checked.
    const ErrorGuard::Installed guard(&f.ports.messages);
    TFGlavni& m = f.main();
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    Dataset& mileage = f.dm->TKilometri;
    mileage.append();
    // This leaves a mileage row pending whose text makes posting fail when the list tries to move.
    mileage.setText(QStringLiteral("MjsGod"), QStringLiteral("01/26"));
    const QModelIndex opel = m.ui.Grid1->model()->index(2, 0);
    QTest::mouseClick(m.ui.Grid1->viewport(), Qt::LeftButton, {}, m.ui.Grid1->visualRect(opel).center());
    QCOMPARE(f.ports.messages.texts(), QStringList{QStringLiteral("Invalid floating point operation")});
    f.ports.messages.markExamined();
    // QTRY waits until the list's current row settles back on row 0, Fiesta.
    QTRY_COMPARE(m.ui.Grid1->currentIndex().row(), 0);
    QCOMPARE(m.ui.ST1[1]->text(), QStringLiteral("Ford Fiesta, 1.25"));
    // The pending row still belongs to the vehicle the list shows.
    QCOMPARE(mileage.integer(QStringLiteral("IDVozilo")), f.dm->TVozilo_Osnovno.integer(QStringLiteral("ID")));
    // Once the pending row is dropped, the same click moves to Opel with no new message.
    mileage.cancel();
    QTest::mouseClick(m.ui.Grid1->viewport(), Qt::LeftButton, {}, m.ui.Grid1->visualRect(opel).center());
    QCOMPARE(m.ui.ST1[1]->text(), QStringLiteral("Opel Astra, 1.7 CDTI"));
    QCOMPARE(f.ports.messages.shown.size(), 1);
}

// Each filter column: a null text leaves the box clear; any other text ticks it.
void tst_MainWindow::filters_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("tires");
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QStringList>("shown");
    const QString off;
    // This is empty but not null, so the box is ticked with nothing typed, which shows no vehicle.
    const QString empty = QLatin1String("");
    // clang-format off
    QTest::newRow("ticked and empty") << empty << off << off << off << off << QStringList{};
    QTest::newRow("one letter, any case") << QStringLiteral("o") << off << off << off << off
                                          << QStringList{"Ford", "Ford", "Opel", "\u0160koda", "Volkswagen"};
    QTest::newRow("inside the word") << QStringLiteral("pel") << off << off << off << off << QStringList{"Opel"};
    QTest::newRow("letter outside ASCII") << QStringLiteral("\u0161") << off << off << off << off << QStringList{"\u0160koda"};
    // "19" is found in 2019 and 1995 but not in 2005 or 2010, so only Opel and the Focus stay.
    QTest::newRow("year digits") << off << QStringLiteral("19") << off << off << off << QStringList{"Ford", "Opel"};
    // Fiesta 2005, Opel 2019, Golf 2010 and Škoda's missing year (read as 0) contain "0"; the
    // Focus, 1995, does not.
    QTest::newRow("no year counts as 0") << off << QStringLiteral("0") << off << off << off
                                         << QStringList{"Ford", "Opel", "\u0160koda", "Volkswagen"};
    QTest::newRow("engine and tires") << off << off << QStringLiteral("dies") << QStringLiteral("r16") << off
                                      << QStringList{"Opel", "\u0160koda"};
    QTest::newRow("brand and sector") << QStringLiteral("ford") << off << off << off << QStringLiteral("sales") << QStringList{"Ford"};
    // "a" is found in "Sales", "Sales North", "Prodaja" and "Uprava", while Škoda has no sector.
    QTest::newRow("empty sector never matches") << off << off << off << off << QStringLiteral("a")
                                                << QStringList{"Ford", "Ford", "Opel", "Volkswagen"};
    // clang-format on
}

void tst_MainWindow::filters()
{
    QFETCH(QString, brand);
    QFETCH(QString, year);
    QFETCH(QString, engine);
    QFETCH(QString, tires);
    QFETCH(QString, sector);
    QFETCH(QStringList, shown);
    FleetFixture f;
    TFGlavni& m = f.main();
    const QList<std::tuple<QCheckBox*, QLineEdit*, QString>> filters = {{m.ui.CMarka, m.ui.EMarka, brand},
                                                                        {m.ui.CGod, m.ui.EGod, year},
                                                                        {m.ui.CVrsta, m.ui.EVrsta, engine},
                                                                        {m.ui.CVel, m.ui.EVel, tires},
                                                                        {m.ui.CSektor, m.ui.ESektor, sector}};
    for (const auto& [check, input, text] : filters) {
        if (text.isNull())
            continue;
        // The click lands near the left edge, on the check indicator, at half height.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QVERIFY(check->isChecked());
        input->insert(text); // typed: every change re-filters
    }
    Dataset& vehicles = f.dm->TVozilo_Osnovno;
    QStringList brands;
    // The dataset holds only the rows that pass the filter, so walking it lists what is shown.
    for (vehicles.first(); !vehicles.eof(); vehicles.next())
        brands << vehicles.text(QStringLiteral("Marka_Vozila"));
    brands.sort(); // where a letter outside ASCII sorts depends on the locale
    shown.sort();
    QCOMPARE(brands, shown);
    // The status count, the dataset and the grid model must all agree on the filtered size.
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: %1#").arg(shown.size()));
    QCOMPARE(m.ui.Grid1->model()->rowCount(), shown.size());
}

void tst_MainWindow::filterOffShowsEveryVehicle()
{
    FleetFixture f;
    TFGlavni& m = f.main();
    // The text is stored but ignored until its box is ticked.
    m.ui.EMarka->setText(QStringLiteral("zzz")); // text without its box ticked has no effect
    QCOMPARE(f.dm->TVozilo_Osnovno.recordCount(), 5);
    // Ticking applies the stored "zzz", which matches no brand; unticking restores all five.
    m.ui.CMarka->click();
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 0#"));
    m.ui.CMarka->click();
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 5#"));
}

void tst_MainWindow::databaseUpdateSeesOtherWorkstation()
{
    FleetFixture f;
    TFGlavni& m = f.main();
    m.ui.CMarka->click();
    m.ui.EMarka->setText(QStringLiteral("ford"));
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 2#"));
    // The insert goes straight to the database, as another workstation's would, so the window
    // still counts 2 until reloaded.
    f.db.exec(QStringLiteral(
        "INSERT INTO Vozilo_Osnovno (Marka_Vozila, Tip_Vozila, Model_Vozila) VALUES ('Ford', 'Kuga', '2.0')"));
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // Ctrl+R is "Database update"; the reload keeps the "ford" filter, giving 3, and unticking
    // then shows all 6.
    QTest::keyClick(&m, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 3#"));
    m.ui.CMarka->click();
    QCOMPARE(m.ui.ST1[0]->text(), QStringLiteral("Number of vehicles: 6#"));
}

void tst_MainWindow::popupShowsLastChange()
{
    FleetFixture f;
    TFGlavni& m = f.main();
    // The first row, Fiesta, has no user or time stored, so both parts of the text are empty.
    m.PopupMenu1Popup();
    QCOMPARE(m.ui.Autor1->text(), QStringLiteral("Last change: , "));
    // Opel is the only vehicle whose last change names a user, "Ana".
    QVERIFY(f.dm->TVozilo_Osnovno.locate(QStringLiteral("Marka_Vozila"), QStringLiteral("Opel")));
    m.PopupMenu1Popup();
    QVERIFY(m.ui.Autor1->text().startsWith(QStringLiteral("Last change: Ana, ")));
    QVERIFY(!m.ui.Autor1->isEnabled());
}

void tst_MainWindow::quitClosesBothWindows()
{
    FleetFixture f;
    f.login().show();
    // The fixture's accounts let "OK" sign in and open the main window; quitting must then hide
    // both windows.
    f.login().ui.BOK->click();
    QVERIFY(f.main().isVisible());
    f.main().ui.Izlaz2->trigger();
    QVERIFY(!f.main().isVisible());
    QVERIFY(!f.login().isVisible());
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
