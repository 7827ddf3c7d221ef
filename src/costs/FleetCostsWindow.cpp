#include "costs/FleetCostsWindow.h"

#include "costs/CostCharts.h"
#include "costs/CostTables.h"
#include "costs/CostsCsv.h"
#include "data/Dataset.h"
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
    sort->setSortRole(CostTables::SortRole);
    sort->setSourceModel(new QStandardItemModel(sort));
    table->setModel(sort);
    // The fleet list's order until the user sorts by a column.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    return table;
}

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
    AllDates = new QRadioButton(QStringLiteral("&All dates"), this);
    AllDates->setObjectName(QStringLiteral("AllDates"));
    OneYear = new QRadioButton(QStringLiteral("&Year"), this);
    OneYear->setObjectName(QStringLiteral("OneYear"));
    Year = new QSpinBox(this);
    Year->setObjectName(QStringLiteral("Year"));
    Year->setRange(1900, 2999);
    Year->setGroupSeparatorShown(false);
    Year->setValue(QDate::currentDate().year());
    FromTo = new QRadioButton(QStringLiteral("&From"), this);
    FromTo->setObjectName(QStringLiteral("FromTo"));
    From = new QDateEdit(QDate(QDate::currentDate().year(), 1, 1), this);
    From->setObjectName(QStringLiteral("From"));
    From->setCalendarPopup(true);
    To = new QDateEdit(QDate::currentDate(), this);
    To->setObjectName(QStringLiteral("To"));
    To->setCalendarPopup(true);
    auto* choice = new QButtonGroup(this);
    for (QRadioButton* b : {AllDates, OneYear, FromTo})
        choice->addButton(b);
    OneYear->setChecked(true);
    periodRow->addWidget(AllDates);
    periodRow->addSpacing(12);
    periodRow->addWidget(OneYear);
    periodRow->addWidget(Year);
    periodRow->addSpacing(12);
    periodRow->addWidget(FromTo);
    periodRow->addWidget(From);
    periodRow->addWidget(new QLabel(QStringLiteral("to"), this));
    periodRow->addWidget(To);
    periodRow->addStretch(1);
    column->addLayout(periodRow);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* vehicles = new QSplitter(Qt::Vertical, Pages);
    VehicleTable = sortableTable(vehicles, m_vehicleSort, QStringLiteral("VehicleTable"));
    TopChart = chartView(vehicles, QStringLiteral("TopChart"));
    vehicles->addWidget(VehicleTable);
    vehicles->addWidget(TopChart);
    vehicles->setSizes({290, 300});
    Pages->addTab(vehicles, QStringLiteral("&Vehicles"));
    auto* sectors = new QSplitter(Qt::Vertical, Pages);
    SectorTable = sortableTable(sectors, m_sectorSort, QStringLiteral("SectorTable"));
    SectorChart = chartView(sectors, QStringLiteral("SectorChart"));
    sectors->addWidget(SectorTable);
    sectors->addWidget(SectorChart);
    sectors->setSizes({200, 390});
    Pages->addTab(sectors, QStringLiteral("By &sector"));
    column->addWidget(Pages, 1);

    auto* buttons = new QHBoxLayout;
    ExportCsv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
    ExportCsv->setAutoDefault(false);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAutoDefault(false);
    buttons->addWidget(ExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    column->addLayout(buttons);

    const Ports& ports = dm.ports();
    auto run = [this, ports](auto work) { return [ports, work] { CostsWindowParts::guarded(ports, work); }; };
    connect(choice, &QButtonGroup::buttonClicked, this, run([this] { periodChanged(); }));
    connect(Year, &QSpinBox::valueChanged, this, run([this] { periodChanged(); }));
    connect(From, &QDateEdit::dateChanged, this, run([this] { periodChanged(); }));
    connect(To, &QDateEdit::dateChanged, this, run([this] { periodChanged(); }));
    connect(ExportCsv, &QPushButton::clicked, this, run([this] { ExportClick(); }));
    connect(VehicleTable, &QAbstractItemView::doubleClicked, this, [this, ports](const QModelIndex& index) {
        CostsWindowParts::guarded(ports, [this, index] { VehicleTableDblClick(index); });
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Fits a 1024x768 desktop with its frame and the taskbar.
    resize(980, 680);
}

CostPeriod FleetCostsWindow::period() const
{
    if (OneYear->isChecked())
        return CostPeriod::year(Year->value());
    if (FromTo->isChecked())
        return CostPeriod{From->date(), To->date()};
    return CostPeriod{};
}

void FleetCostsWindow::periodChanged()
{
    Year->setEnabled(OneYear->isChecked());
    From->setEnabled(FromTo->isChecked());
    To->setEnabled(FromTo->isChecked());
    refresh();
}

void FleetCostsWindow::clear()
{
    m_rows.clear();
    m_sectors.clear();
    replaceSource(m_vehicleSort, new QStandardItemModel);
    replaceSource(m_sectorSort, new QStandardItemModel);
    CostsWindowParts::replaceChart(TopChart, new QChart);
    CostsWindowParts::replaceChart(SectorChart, new QChart);
}

void FleetCostsWindow::refresh()
{
    Year->setEnabled(OneYear->isChecked());
    From->setEnabled(FromTo->isChecked());
    To->setEnabled(FromTo->isChecked());
    clear();
    m_rows = FleetCosts::compute(m_dm, period());
    m_sectors = FleetCosts::bySector(m_rows);
    replaceSource(m_vehicleSort, CostTables::fleet(m_rows, nullptr));
    replaceSource(m_sectorSort, CostTables::sectors(m_sectors, nullptr));
    VehicleTable->hideColumn(0); // the key is for the export, not for reading
    VehicleTable->resizeColumnsToContents();
    SectorTable->resizeColumnsToContents();
    CostsWindowParts::replaceChart(TopChart, CostCharts::topVehicles(m_rows));
    CostsWindowParts::replaceChart(SectorChart, CostCharts::sectors(m_sectors));
}

void FleetCostsWindow::ExportClick()
{
    const QString path =
        chooseFile(this, CostsWindowParts::suggestedPath(m_dm.StartDirectory, QStringLiteral("fleet-costs.csv")));
    if (path.isEmpty())
        return;
    CostsWindowParts::writeCsv(m_dm.ports(), path, CostsCsv::fleet(m_rows, QLocale(), CostsCsv::Numbers::Locale));
}

void FleetCostsWindow::VehicleTableDblClick(const QModelIndex& index)
{
    const QVariant id = index.data(CostTables::VehicleIdRole);
    if (!id.isValid() || !openVehicleCosts)
        return;
    if (!m_dm.TVozilo_Osnovno.locate(QStringLiteral("ID"), id))
        return;
    openVehicleCosts();
}
