/*
 * Drives the vehicle and fleet cost windows against the fixture's fleet and checks what they show:
 * yearly bars and totals, monthly lines, fleet sorting and sector grouping, opening a vehicle by
 * double click, reporting sums that overflow, and CSV export. Before each test, init fixes the
 * default locale to US English and builds and opens the fleet's tables; afterwards, cleanup
 * destroys the data module and restores the C locale. The vehicle window reads the data module's
 * current vehicle record, so a test locates a vehicle before showing it. The showModal and
 * chooseFile hooks take the place of dialogs, and messages collect in m_ports, where the tests
 * read them.
 */
#include "CostsFixture.h"
#include "costs/CostCharts.h"
#include "costs/CostTables.h"
#include "costs/CostsCommands.h"
#include "costs/FleetCostsWindow.h"
#include "costs/VehicleCostsWindow.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// "category: value of each set" for every category of a bar chart, the sets in their order.
QStringList barsOf(QChart* chart)
{
    // Only the first series is read; anything that is not a bar series yields a single marker
    // line, so the comparison fails visibly instead of crashing.
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!series)
        return {QStringLiteral("<no bar series>")};
    // If the first attached axis is not a category axis, the loop below runs zero times and only
    // the line of set labels comes back.
    const auto* categories = qobject_cast<QBarCategoryAxis*>(series->attachedAxes().value(0));
    QStringList out;
    QStringList sets;
    for (const QBarSet* set : series->barSets())
        sets << set->label();
    // The first line lists the set labels joined by "|"; each following line is one category.
    out << sets.join(u'|');
    for (int i = 0; categories && i < categories->count(); ++i) {
        QStringList values;
        for (const QBarSet* set : series->barSets())
            values << QString::number(set->at(i), 'f', 4);
        out << categories->at(i) + QStringLiteral(": ") + values.join(u'|');
    }
    return out;
}

// Reads the display text of every row in one column, including a totals row if the model has one.
QStringList column(const QAbstractItemModel* model, int column)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, column).data().toString();
    return out;
}

// Returns -1 when no heading matches, so a renamed heading makes the comparison fail.
int columnNamed(const QAbstractItemModel* model, const QString& heading)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == heading)
            return c;
    return -1;
}

} // namespace

class tst_CostsWindows : public QObject, protected CostsFixture {
    Q_OBJECT

private slots:
    void init()
    {
        // Amounts are formatted with the default locale, so it is pinned to US English here to get
        // "1,047.84" with a comma for thousands and a point for decimals.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        createDataModule();
        buildCostsFleet();
        // Tables are opened after the fleet is built, so they load its rows.
        m_dm->openAllTables();
    }
    void cleanup()
    {
        destroyDataModule();
        QLocale::setDefault(QLocale::c());
    }

    void vehicleWindowShowsTheFigures()
    {
        // The window shows whichever vehicle is current in TVozilo_Osnovno, so vehicle 1 is
        // located first.
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 1));
        VehicleCostsWindow window(*m_dm);
        window.showCurrentVehicle();
        QCOMPARE(window.ui.Vehicle->text(), QStringLiteral("Audi A4, Avant (ZG-100-A)"));
        QCOMPARE(barsOf(window.ui.YearChart->chart()),
                 (QStringList{QStringLiteral("Maintenance|Repairs|MOT test and insurance|Other expenses|Fuel|Leasing"),
                              QStringLiteral("2023: 100.0000|0.0000|0.0000|0.0000|0.0000|0.0000"),
                              QStringLiteral("2024: 200.5001|249.7500|450.0000|12.3456|135.2485|0.0000"),
                              QStringLiteral("2025: 1000.0000|0.0000|0.0000|0.0000|20.0000|0.0000"),
                              QStringLiteral("Undated: 0.0000|0.0000|0.0000|0.0000|15.5000|3000.0000")}));

        // The table below holds the same figures with their totals, as the locale writes amounts.
        const QAbstractItemModel* table = window.ui.YearTable->model();
        // A Total row follows the year rows, and rows without a date are grouped under "Undated".
        QCOMPARE(column(table, 0),
                 (QStringList{QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2025"),
                              QStringLiteral("Undated"), QStringLiteral("Total")}));
        // Each row adds up its kinds; for example, 2024 is 200.5001 + 249.75 + 450 + 12.3456 +
        // 135.2485 = 1,047.8442, shown as 1,047.84, and the Total row is 100 + 1,047.84 + 1,020 +
        // 3,015.50 = 5,183.34.
        QCOMPARE(column(table, columnNamed(table, QStringLiteral("Total"))),
                 (QStringList{QStringLiteral("100.00"), QStringLiteral("1,047.84"), QStringLiteral("1,020.00"),
                              QStringLiteral("3,015.50"), QStringLiteral("5,183.34")}));
        // 2023 has no figure here. The Total row's 287.96 is not the mean of the yearly values, so
        // it comes from the overall amounts.
        QCOMPARE(column(table, columnNamed(table, QStringLiteral("Cost per 100 km"))),
                 (QStringList{QString(), QStringLiteral("69.86"), QStringLiteral("510.00"), QStringLiteral("3,015.50"),
                              QStringLiteral("287.96")}));

        // Months with a distance give a point on each line: 01/24, 12/24, 01/25.
        const QList<QAbstractSeries*> lines = window.ui.MonthChart->chart()->series();
        // One line for cost per 100 km and one for fuel per 100 km.
        QCOMPARE(lines.size(), 2);
        QStringList points;
        for (QAbstractSeries* s : lines) {
            QStringList ys;
            // The x value encodes year * 12 + month - 1 and is decoded back: 01/24 is 2024 * 12 +
            // 0 = 24288.
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
                ys << QDate(int(p.x()) / 12, int(p.x()) % 12 + 1, 1).toString(QStringLiteral("MM/yy")) + u'='
                        + QString::number(p.y());
            points << s->name() + QStringLiteral(": ") + ys.join(u' ');
        }
        QCOMPARE(points,
                 (QStringList{QStringLiteral("Cost per 100 km: 01/24=29.06 12/24=9.02 01/25=510"),
                              QStringLiteral("Fuel per 100 km: 01/24=6 12/24=6 01/25=6")}));

        // In another locale the same figures are written its way.
        QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
        // Showing the vehicle again formats the figures with the new default locale, so formatting
        // happens at show time.
        window.showCurrentVehicle();
        // Column 7 is Total: the year column, then the six kinds, then the total.
        QCOMPARE(column(window.ui.YearTable->model(), 7).last(), QStringLiteral("5.183,34"));
    }

    void vehicleWithoutRows()
    {
        // Vehicle 3 has no cost rows.
        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 3));
        VehicleCostsWindow window(*m_dm);
        window.showCurrentVehicle();
        // Only the line of set labels, with no categories.
        QCOMPARE(barsOf(window.ui.YearChart->chart()).size(), 1); // the legend of kinds, no category
        // Even with no rows, the Total row is present and shows zero.
        QCOMPARE(column(window.ui.YearTable->model(), 0), QStringList{QStringLiteral("Total")});
        QCOMPARE(column(window.ui.YearTable->model(), 7), QStringList{QStringLiteral("0.00")});
    }

    void fleetWindowSortsChartsAndGroups()
    {
        FleetCostsWindow window(*m_dm);
        // Clicking AllDates chooses the whole period and fills the table.
        window.ui.AllDates->click();
        QTableView* table = window.ui.VehicleTable;
        const QAbstractItemModel* model = table->model();
        const int plates = columnNamed(model, QStringLiteral("License plates"));
        const int total = columnNamed(model, QStringLiteral("Total"));
        // Plates are shown as stored, in the model's order before any sort.
        QCOMPARE(column(model, plates),
                 (QStringList{QStringLiteral("ZG-100-A"), QStringLiteral("=HYPERLINK(\"x\")"),
                              QStringLiteral("ZG-300-C"), QStringLiteral("ZG-400-D")}));
        // Sorting by a column sorts by the figure, not by its text ("70.00" after "1,009.99" as text).
        table->sortByColumn(total, Qt::AscendingOrder);
        // 1,009.99 is 999.99 of maintenance plus 10 of fuel, and 2,167.84 is the sum of ZG-100-A's
        // kinds over all dates.
        QCOMPARE(column(model, total),
                 (QStringList{QStringLiteral("0.00"), QStringLiteral("70.00"), QStringLiteral("1,009.99"),
                              QStringLiteral("2,167.84")}));
        // A descending sort by cost per 100 km puts ZG-100-A first.
        table->sortByColumn(columnNamed(model, QStringLiteral("Cost per 100 km")), Qt::DescendingOrder);
        QCOMPARE(column(model, plates).first(), QStringLiteral("ZG-100-A"));

        // The most expensive at the top of the bars (categories run from the bottom up).
        const QStringList bars = barsOf(window.ui.TopChart->chart());
        QCOMPARE(bars.first(), QStringLiteral("Maintenance|Repairs|MOT test and insurance|Other expenses|Fuel"));
        // Categories ascend by total, so the last one, ZG-100-A at 2,167.84, is drawn at the top.
        QCOMPARE(bars.mid(1),
                 (QStringList{QStringLiteral("ZG-300-C: 0.0000|0.0000|0.0000|0.0000|0.0000"),
                              QStringLiteral("ZG-400-D: 70.0000|0.0000|0.0000|0.0000|0.0000"),
                              QStringLiteral("=HYPERLINK(\"x\"): 999.9900|0.0000|0.0000|0.0000|10.0000"),
                              QStringLiteral("ZG-100-A: 1300.5001|249.7500|450.0000|12.3456|155.2485")}));

        // A year: the rows and the sectors follow the period.
        window.ui.Year->setValue(2024);
        // The year is set before clicking OneYear, so the period starts on 1 January 2024.
        window.ui.OneYear->click();
        QCOMPARE(window.period().from, QDate(2024, 1, 1));
        // Vehicles without a sector are grouped under "(no sector)", and sector names are shown as
        // stored, quotes and semicolon included.
        QCOMPARE(column(window.ui.SectorTable->model(), 0),
                 (QStringList{QStringLiteral("(no sector)"), QStringLiteral("Sales"),
                              QStringLiteral("Service \"East\"; yard")}));
        QCOMPARE(column(window.ui.SectorTable->model(),
                        columnNamed(window.ui.SectorTable->model(), QStringLiteral("Total"))),
                 (QStringList{QStringLiteral("0.00"), QStringLiteral("1,047.84"), QStringLiteral("1,009.99")}));
        // Drawn from the bottom up, so that they read from the top in the table's order.
        QCOMPARE(barsOf(window.ui.SectorChart->chart()).mid(1),
                 (QStringList{QStringLiteral("Service \"East\"; yard: 999.9900|0.0000|0.0000|0.0000|10.0000"),
                              QStringLiteral("Sales: 200.5001|249.7500|450.0000|12.3456|135.2485"),
                              QStringLiteral("(no sector): 0.0000|0.0000|0.0000|0.0000|0.0000")}));
    }

    void doubleClickOpensTheVehicle()
    {
        // A commands object that opens the fleet and vehicle windows through its showModal hook.
        CostsCommands commands(*m_dm, nullptr);
        commands.fleetWindow().ui.AllDates->setChecked(true);
        QStringList opened;
        // The hook runs instead of each modal display, first for the fleet window and then,
        // re-entered from inside it, for the vehicle window it opens.
        commands.showModal = [&](QDialog& dialog) {
            opened << dialog.windowTitle();
            if (auto* vehicle = qobject_cast<VehicleCostsWindow*>(&dialog))
                opened << vehicle->ui.Vehicle->text();
            if (&dialog == &commands.fleetWindow()) {
                QTableView* table = commands.fleetWindow().ui.VehicleTable;
                // Sorted by Total descending, row 1 is the vehicle at 1,009.99; column 2 of that
                // row is double-clicked.
                table->sortByColumn(columnNamed(table->model(), QStringLiteral("Total")), Qt::DescendingOrder);
                commands.fleetWindow().VehicleTableDblClick(table->model()->index(1, 2));
            }
        };
        commands.MFleetCostsClick();
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("Fleet costs"), QStringLiteral("Vehicle costs"),
                              QStringLiteral("BMW 320d, Touring (=HYPERLINK(\"x\"))")}));
        // After the vehicle window closes, the double-clicked vehicle (ID 2) stays current.
        QCOMPARE(m_dm->TVozilo_Osnovno.integer(QStringLiteral("ID")), 2);
        QVERIFY(m_ports->messages.shown.isEmpty());

        // An empty fleet list: nothing to show, and the user is told so.
        m_dm->TVozilo_Osnovno.filterRecord = [](const Record&) { return false; };
        m_dm->TVozilo_Osnovno.setFiltered(true);
        opened.clear();
        commands.MVehicleCostsClick();
        QVERIFY(opened.isEmpty());
        // With no current vehicle, no window opens and exactly one message is shown.
        QCOMPARE(m_ports->messages.texts(), QStringList{QStringLiteral("No vehicle is selected.")});
    }

    void costsThatCannotBeAddedUpAreReported()
    {
        // 9223372036854775807 is the largest signed 64-bit integer, so adding any other cost of
        // vehicle 2 overflows.
        m_db->exec(QStringLiteral("INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES"
                                  " (2, '2024-01-01 00:00:00.000', 9223372036854775807)"));
        // The tables are reopened so the inserted row is loaded.
        m_dm->openAllTables();
        CostsCommands commands(*m_dm, nullptr);
        int shown = 0;
        commands.showModal = [&](QDialog&) { ++shown; };
        commands.fleetWindow().ui.AllDates->setChecked(true);
        commands.MFleetCostsClick();
        // The overflow stops the fleet window from opening at all, and a message names the
        // vehicle.
        QCOMPARE(shown, 0);
        QCOMPARE(m_ports->messages.texts(),
                 QStringList{QStringLiteral(
                     "The costs of the vehicle =HYPERLINK(\"x\") exceed the largest amount that can be added up.")});
        m_ports->messages.markExamined();
    }

    void exportWritesTheTableAndNeverThroughALink()
    {
        FleetCostsWindow fleet(*m_dm);
        fleet.ui.AllDates->click();
        QString suggested;
        QString chosen = QDir(m_db->dir()).filePath(QStringLiteral("fleet.csv"));
        // The hook records the suggested path and returns the path chosen in the test, in place of
        // a file dialog.
        fleet.chooseFile = [&](QWidget*, const QString& name) {
            suggested = name;
            return chosen;
        };
        fleet.ExportClick();
        // Without a start directory, the suggestion is fleet-costs.csv in the working directory.
        QCOMPARE(suggested, QDir(m_db->dir()).filePath(QStringLiteral("fleet-costs.csv"))); // the working directory
        QFile written(chosen);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        // One header line, four vehicle lines, and an empty piece after the final newline.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).startsWith("ID,License plates,Brand name,Series,Model,Sector,Maintenance,"));
        // Lines end in "\r\n", and amounts are written with two decimals and no thousands
        // separator.
        QCOMPARE(lines.at(4),
                 QByteArray("4,ZG-400-D,Dacia,Logan,MCV,Sales,70.00,0.00,0.00,0.00,0.00,70.00,0,,0.00,0.00\r"));

        QVERIFY(m_dm->TVozilo_Osnovno.locate(QStringLiteral("ID"), 1));
        VehicleCostsWindow vehicle(*m_dm);
        vehicle.showCurrentVehicle();
        const QString target = QDir(m_db->dir()).filePath(QStringLiteral("someone-elses.txt"));
        QFile other(target);
        // A file with known contents becomes the target that the chosen path links to.
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("theirs") == 6);
        other.close();
        chosen = QDir(m_db->dir()).filePath(QStringLiteral("costs.csv"));
        QVERIFY(QFile::link(target, chosen));
        vehicle.chooseFile = fleet.chooseFile;
        m_dm->StartDirectory = QStringLiteral("/where/it/started"); // once set, the folder the program started in
        vehicle.ExportClick();
        // Once StartDirectory is set, it replaces the working directory, and the name carries the
        // vehicle's plate.
        QCOMPARE(suggested, QStringLiteral("/where/it/started/costs-ZG-100-A.csv"));
        QCOMPARE(m_ports->messages.shown.size(), 1);
        QCOMPARE(m_ports->messages.shown.first().title, QStringLiteral("Export CSV"));
        // The export is refused with one message; the link is left in place and its target's
        // contents are unchanged.
        QVERIFY(m_ports->messages.shown.first().text.contains(QStringLiteral("is a link")));
        QVERIFY(QFileInfo(chosen).isSymLink());
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("theirs"));

        // Cancelling the dialog writes nothing.
        chosen.clear();
        m_ports->messages.shown.clear();
        // An empty path from the hook means the dialog was cancelled: nothing is written and no
        // message is shown.
        vehicle.ExportClick();
        QVERIFY(m_ports->messages.shown.isEmpty());
    }
};

QTEST_MAIN(tst_CostsWindows)
#include "tst_CostsWindows.moc"
