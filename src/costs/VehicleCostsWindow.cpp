/*
 * Shows one vehicle's costs in a modal dialog: a yearly chart above a yearly table, and a monthly
 * chart on a second tab. showCurrentVehicle clears everything and reads VehicleCosts for the fleet
 * list's current vehicle. It then fills the label and builds both charts and the table from those
 * figures, and the export writes the same figures. The controls stay between openings; only their
 * contents change.
 */
#include "costs/VehicleCostsWindow.h"

#include "costs/CostCharts.h"
#include "costs/CostTables.h"
#include "costs/CostsCsv.h"
#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QChartView* chartView(QWidget* parent)
{
    // The view starts without a chart of its own; clear and showCurrentVehicle put one in through
    // replaceChart.
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    return view;
}

} // namespace

VehicleCostsWindow::VehicleCostsWindow(TDM1& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("VehicleCosts"));
    setWindowTitle(QStringLiteral("Vehicle costs"));
    setModal(true);
    auto* column = new QVBoxLayout(this);

    ui.Vehicle = new QLabel(this);
    ui.Vehicle->setObjectName(QStringLiteral("Vehicle"));
    // Plain text, so brand, model and plates are shown as typed and never read as markup.
    ui.Vehicle->setTextFormat(Qt::PlainText);
    QFont bold = ui.Vehicle->font();
    bold.setBold(true);
    ui.Vehicle->setFont(bold);
    column->addWidget(ui.Vehicle);

    ui.Pages = new QTabWidget(this);
    ui.Pages->setObjectName(QStringLiteral("Pages"));
    auto* years = new QSplitter(Qt::Vertical, ui.Pages);
    ui.YearChart = chartView(years);
    ui.YearChart->setObjectName(QStringLiteral("YearChart"));
    ui.YearTable = new QTableView(years);
    ui.YearTable->setObjectName(QStringLiteral("YearTable"));
    ui.YearTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.YearTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui.YearTable->verticalHeader()->hide();
    ui.YearTable->verticalHeader()->setDefaultSectionSize(ui.YearTable->fontMetrics().height() + 6);
    ui.YearTable->horizontalHeader()->setStretchLastSection(true);
    // The table owns its model. clear and showCurrentVehicle set a new model before deleting the
    // old one, so the view never holds a freed model.
    ui.YearTable->setModel(new QStandardItemModel(ui.YearTable));
    years->addWidget(ui.YearChart);
    years->addWidget(ui.YearTable);
    years->setSizes({370, 210});
    ui.Pages->addTab(years, QStringLiteral("By &year"));
    ui.MonthChart = chartView(ui.Pages);
    ui.MonthChart->setObjectName(QStringLiteral("MonthChart"));
    ui.Pages->addTab(ui.MonthChart, QStringLiteral("By &month"));
    column->addWidget(ui.Pages, 1);

    auto* buttons = new QHBoxLayout;
    ui.ExportCsv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    ui.ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
    // Export is not an auto default, so focusing it does not make Enter export.
    ui.ExportCsv->setAutoDefault(false);
    ui.CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    ui.CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(ui.ExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(ui.CloseButton);
    column->addLayout(buttons);

    connect(ui.ExportCsv, &QPushButton::clicked, this,
            [this] { CostsWindowParts::guarded(m_dm.ports(), [this] { ExportClick(); }); });
    connect(ui.CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Fits a 1024x768 desktop with its frame and the taskbar.
    resize(960, 660);
}

void VehicleCostsWindow::clear()
{
    // The figures and plates are reset too, so an export after a failed read writes nothing of the
    // previous vehicle.
    m_costs = VehicleCosts();
    m_plates.clear();
    ui.Vehicle->clear();
    CostsWindowParts::replaceChart(ui.YearChart, new QChart);
    CostsWindowParts::replaceChart(ui.MonthChart, new QChart);
    QAbstractItemModel* old = ui.YearTable->model();
    ui.YearTable->setModel(new QStandardItemModel(ui.YearTable));
    delete old;
}

void VehicleCostsWindow::showCurrentVehicle()
{
    clear();
    const Dataset& vehicles = m_dm.TVozilo_Osnovno;
    // Read before anything is shown: when it throws CostsError, the cleared window stays empty.
    m_costs = VehicleCosts::ofCurrentVehicle(m_dm);
    // With an empty fleet list, the label stays blank and the charts and table are built from
    // empty figures.
    if (!vehicles.isEmpty()) {
        m_plates = vehicles.text(Fields::Vozilo_Osnovno::Registracija);
        // Gives "brand series, model (plates)", with the four fields in that order.
        ui.Vehicle->setText(QStringLiteral("%1 %2, %3 (%4)")
                                .arg(vehicles.text(Fields::Vozilo_Osnovno::Marka_Vozila),
                                     vehicles.text(Fields::Vozilo_Osnovno::Tip_Vozila),
                                     vehicles.text(Fields::Vozilo_Osnovno::Model_Vozila), m_plates));
    }
    CostsWindowParts::replaceChart(ui.YearChart, CostCharts::yearly(m_costs));
    CostsWindowParts::replaceChart(ui.MonthChart, CostCharts::monthly(m_costs));
    QAbstractItemModel* old = ui.YearTable->model();
    ui.YearTable->setModel(CostTables::yearly(m_costs, ui.YearTable));
    delete old;
    ui.YearTable->resizeColumnsToContents();
}

void VehicleCostsWindow::ExportClick()
{
    // The plates go through fileNamePart into the suggested file name.
    const QString name = QStringLiteral("costs-%1.csv").arg(CostsWindowParts::fileNamePart(m_plates));
    const QString path = chooseFile(this, CostsWindowParts::suggestedPath(m_dm.StartDirectory, name));
    if (path.isEmpty())
        return;
    CostsWindowParts::writeCsv(m_dm.ports(), path, CostsCsv::vehicle(m_costs, QLocale()));
}
