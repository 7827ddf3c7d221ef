/*
 * Shows one period's fleet costs in a modal dialog: a vehicle table above a chart of the most
 * expensive vehicles, and a sector table above its chart. Every change to the period controls goes
 * through periodChanged to refresh. Refresh clears everything, has FleetCosts compute the rows and
 * group them by sector, then puts new models behind the two sorting proxies and new charts into
 * the views. The constructor computes nothing, so refresh must run once before the window is
 * shown.
 */
#include "costs/FleetCostsWindow.h"

#include "costs/CostCharts.h"
#include "costs/CostTables.h"
#include "costs/CostsCsv.h"
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a read-only table with single-row selection that sorts through a proxy, handed back in
// sort. The table owns the proxy and the proxy owns its source model, so replaceSource can later
// swap that model.
QTableView* sortableTable(QWidget* parent, QSortFilterProxyModel*& sort, const QString& name)
{
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    sort = new QSortFilterProxyModel(table);
    // Columns sort by the values the tables store under CostTables::SortRole, not by the display
    // role.
    sort->setSortRole(CostTables::SortRole);
    sort->setSourceModel(new QStandardItemModel(sort));
    table->setModel(sort);
    // The fleet list's order until the user sorts by a column.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    return table;
}

// The new model is installed before the old one is deleted, so the proxy never refers to a freed
// model. The proxy takes ownership of the new model, so builders may create it without a parent.
void replaceSource(QSortFilterProxyModel* sort, QStandardItemModel* model)
{
    QAbstractItemModel* old = sort->sourceModel();
    model->setParent(sort);
    sort->setSourceModel(model);
    delete old;
}

QChartView* chartView(QWidget* parent, const QString& name)
{
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(180);
    return view;
}

} // namespace

FleetCostsWindow::FleetCostsWindow(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FleetCosts"));
    setWindowTitle(QStringLiteral("Fleet costs"));
    setModal(true);
    auto* column = new QVBoxLayout(this);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(QStringLiteral("Period:"), this));
    ui.AllDates = new QRadioButton(QStringLiteral("&All dates"), this);
    ui.AllDates->setObjectName(QStringLiteral("AllDates"));
    ui.OneYear = new QRadioButton(QStringLiteral("&Year"), this);
    ui.OneYear->setObjectName(QStringLiteral("OneYear"));
    ui.Year = new QSpinBox(this);
    ui.Year->setObjectName(QStringLiteral("Year"));
    ui.Year->setRange(1900, 2999);
    ui.Year->setGroupSeparatorShown(false);
    ui.Year->setValue(QDate::currentDate().year());
    ui.FromTo = new QRadioButton(QStringLiteral("&From"), this);
    ui.FromTo->setObjectName(QStringLiteral("FromTo"));
    // From starts on the first of January of this year and To on today.
    ui.From = new QDateEdit(QDate(QDate::currentDate().year(), 1, 1), this);
    ui.From->setObjectName(QStringLiteral("From"));
    ui.From->setCalendarPopup(true);
    ui.To = new QDateEdit(QDate::currentDate(), this);
    ui.To->setObjectName(QStringLiteral("To"));
    ui.To->setCalendarPopup(true);
    // The group makes the three radio buttons exclusive. Only a user's click emits buttonClicked,
    // so the setChecked below triggers no refresh.
    auto* choice = new QButtonGroup(this);
    for (QRadioButton* b : {ui.AllDates, ui.OneYear, ui.FromTo})
        choice->addButton(b);
    ui.OneYear->setChecked(true);
    periodRow->addWidget(ui.AllDates);
    periodRow->addSpacing(12);
    periodRow->addWidget(ui.OneYear);
    periodRow->addWidget(ui.Year);
    periodRow->addSpacing(12);
    periodRow->addWidget(ui.FromTo);
    periodRow->addWidget(ui.From);
    periodRow->addWidget(new QLabel(QStringLiteral("to"), this));
    periodRow->addWidget(ui.To);
    periodRow->addStretch(1);
    column->addLayout(periodRow);

    ui.Pages = new QTabWidget(this);
    ui.Pages->setObjectName(QStringLiteral("Pages"));
    auto* vehicles = new QSplitter(Qt::Vertical, ui.Pages);
    ui.VehicleTable = sortableTable(vehicles, m_vehicleSort, QStringLiteral("VehicleTable"));
    ui.TopChart = chartView(vehicles, QStringLiteral("TopChart"));
    vehicles->addWidget(ui.VehicleTable);
    vehicles->addWidget(ui.TopChart);
    vehicles->setSizes({290, 300});
    ui.Pages->addTab(vehicles, QStringLiteral("&Vehicles"));
    auto* sectors = new QSplitter(Qt::Vertical, ui.Pages);
    ui.SectorTable = sortableTable(sectors, m_sectorSort, QStringLiteral("SectorTable"));
    ui.SectorChart = chartView(sectors, QStringLiteral("SectorChart"));
    sectors->addWidget(ui.SectorTable);
    sectors->addWidget(ui.SectorChart);
    sectors->setSizes({200, 390});
    ui.Pages->addTab(sectors, QStringLiteral("By &sector"));
    column->addWidget(ui.Pages, 1);

    auto* buttons = new QHBoxLayout;
    ui.ExportCsv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    ui.ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
    // Neither button is an auto default, so Enter in the period fields neither exports nor closes
    // the dialog.
    ui.ExportCsv->setAutoDefault(false);
    ui.CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    ui.CloseButton->setObjectName(QStringLiteral("CloseButton"));
    ui.CloseButton->setAutoDefault(false);
    buttons->addWidget(ui.ExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(ui.CloseButton);
    column->addLayout(buttons);

    const Ports& ports = dm.ports();
    // Wraps a handler so it runs inside CostsWindowParts::guarded, with a copy of the data
    // module's ports. Every period control and the export go through it.
    auto run = [this, ports](auto work) { return [ports, work] { CostsWindowParts::guarded(ports, work); }; };
    connect(choice, &QButtonGroup::buttonClicked, this, run([this] { periodChanged(); }));
    // Each step of the spin box, and each edit of a date, recomputes everything.
    connect(ui.Year, &QSpinBox::valueChanged, this, run([this] { periodChanged(); }));
    connect(ui.From, &QDateEdit::dateChanged, this, run([this] { periodChanged(); }));
    connect(ui.To, &QDateEdit::dateChanged, this, run([this] { periodChanged(); }));
    connect(ui.ExportCsv, &QPushButton::clicked, this, run([this] { ExportClick(); }));
    // The double click carries an index, which the wrapper's handlers cannot take. That index
    // belongs to the proxy.
    connect(ui.VehicleTable, &QAbstractItemView::doubleClicked, this, [this, ports](const QModelIndex& index) {
        CostsWindowParts::guarded(ports, [this, index] { VehicleTableDblClick(index); });
    });
    connect(ui.CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Fits a 1024x768 desktop with its frame and the taskbar.
    resize(980, 680);
}

// The checked radio button picks the period: a calendar year, the two dates exactly as edited, or
// a default CostPeriod for All dates.
CostPeriod FleetCostsWindow::period() const
{
    if (ui.OneYear->isChecked())
        return CostPeriod::year(ui.Year->value());
    if (ui.FromTo->isChecked())
        return CostPeriod{ui.From->date(), ui.To->date()};
    return CostPeriod{};
}

void FleetCostsWindow::periodChanged()
{
    ui.Year->setEnabled(ui.OneYear->isChecked());
    ui.From->setEnabled(ui.FromTo->isChecked());
    ui.To->setEnabled(ui.FromTo->isChecked());
    refresh();
}

// Empties the rows and shows empty tables and charts, keeping the proxies and views in place.
void FleetCostsWindow::clear()
{
    m_rows.clear();
    m_sectors.clear();
    replaceSource(m_vehicleSort, new QStandardItemModel);
    replaceSource(m_sectorSort, new QStandardItemModel);
    CostsWindowParts::replaceChart(ui.TopChart, new QChart);
    CostsWindowParts::replaceChart(ui.SectorChart, new QChart);
}

void FleetCostsWindow::refresh()
{
    ui.Year->setEnabled(ui.OneYear->isChecked());
    ui.From->setEnabled(ui.FromTo->isChecked());
    ui.To->setEnabled(ui.FromTo->isChecked());
    // Clearing first means that when compute throws CostsError, the window shows nothing rather
    // than the previous period's figures.
    clear();
    m_rows = FleetCosts::compute(m_dm, period());
    // The sector rows are built from the vehicle rows just computed, not read again from the data
    // module.
    m_sectors = FleetCosts::bySector(m_rows);
    // The builders get no parent; replaceSource hands each model to its proxy, which owns it from
    // then on.
    replaceSource(m_vehicleSort, CostTables::fleet(m_rows, nullptr));
    replaceSource(m_sectorSort, CostTables::sectors(m_sectors, nullptr));
    ui.VehicleTable->hideColumn(0); // the key is for the export, not for reading
    ui.VehicleTable->resizeColumnsToContents();
    ui.SectorTable->resizeColumnsToContents();
    CostsWindowParts::replaceChart(ui.TopChart, CostCharts::topVehicles(m_rows));
    CostsWindowParts::replaceChart(ui.SectorChart, CostCharts::sectors(m_sectors));
}

void FleetCostsWindow::ExportClick()
{
    // An empty path means no file was chosen, and nothing is written.
    const QString path =
        chooseFile(this, CostsWindowParts::suggestedPath(m_dm.StartDirectory, QStringLiteral("fleet-costs.csv")));
    if (path.isEmpty())
        return;
    // Writes m_rows in the fleet list's order, whatever column the table is sorted by, with
    // numbers in the locale's form.
    CostsWindowParts::writeCsv(m_dm.ports(), path, CostsCsv::fleet(m_rows, QLocale(), CostsCsv::Numbers::Locale));
}

void FleetCostsWindow::VehicleTableDblClick(const QModelIndex& index)
{
    // The id is read through the proxy, so a sorted table still yields the clicked row's vehicle.
    // A row without that role, or no handler set, does nothing.
    const QVariant id = index.data(CostTables::VehicleIdRole);
    if (!id.isValid() || !openVehicleCosts)
        return;
    // The vehicle is made current in the fleet list first, because openVehicleCosts shows the
    // current vehicle. An id no longer in the list opens nothing.
    if (!m_dm.TVozilo_Osnovno.locate(Fields::Vozilo_Osnovno::ID, id))
        return;
    openVehicleCosts();
}
