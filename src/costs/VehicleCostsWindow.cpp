#include "costs/VehicleCostsWindow.h"

#include "costs/CostCharts.h"
#include "costs/CostTables.h"
#include "costs/CostsCsv.h"
#include "data/Dataset.h"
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

    Vehicle = new QLabel(this);
    Vehicle->setObjectName(QStringLiteral("Vehicle"));
    Vehicle->setTextFormat(Qt::PlainText);
    QFont bold = Vehicle->font();
    bold.setBold(true);
    Vehicle->setFont(bold);
    column->addWidget(Vehicle);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* years = new QSplitter(Qt::Vertical, Pages);
    YearChart = chartView(years);
    YearChart->setObjectName(QStringLiteral("YearChart"));
    YearTable = new QTableView(years);
    YearTable->setObjectName(QStringLiteral("YearTable"));
    YearTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    YearTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    YearTable->verticalHeader()->hide();
    YearTable->verticalHeader()->setDefaultSectionSize(YearTable->fontMetrics().height() + 6);
    YearTable->horizontalHeader()->setStretchLastSection(true);
    YearTable->setModel(new QStandardItemModel(YearTable));
    years->addWidget(YearChart);
    years->addWidget(YearTable);
    years->setSizes({370, 210});
    Pages->addTab(years, QStringLiteral("By &year"));
    MonthChart = chartView(Pages);
    MonthChart->setObjectName(QStringLiteral("MonthChart"));
    Pages->addTab(MonthChart, QStringLiteral("By &month"));
    column->addWidget(Pages, 1);

    auto* buttons = new QHBoxLayout;
    ExportCsv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
    ExportCsv->setAutoDefault(false);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(ExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    column->addLayout(buttons);

    connect(ExportCsv, &QPushButton::clicked, this, [this] {
        CostsWindowParts::guarded(m_dm.ports(), [this] { ExportClick(); });
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    YearChart->setChart(new QChart);
    MonthChart->setChart(new QChart);
    // Fits a 1024x768 desktop with its frame and the taskbar.
    resize(960, 660);
}

void VehicleCostsWindow::clear()
{
    m_costs = VehicleCosts();
    m_plates.clear();
    Vehicle->clear();
    CostsWindowParts::replaceChart(YearChart, new QChart);
    CostsWindowParts::replaceChart(MonthChart, new QChart);
    QAbstractItemModel* old = YearTable->model();
    YearTable->setModel(new QStandardItemModel(YearTable));
    delete old;
}

void VehicleCostsWindow::showCurrentVehicle()
{
    clear();
    const Dataset& vehicles = m_dm.TVozilo_Osnovno;
    m_costs = VehicleCosts::ofCurrentVehicle(m_dm);
    if (!vehicles.isEmpty()) {
        m_plates = vehicles.text(QStringLiteral("Registracija"));
        Vehicle->setText(QStringLiteral("%1 %2, %3 (%4)")
                             .arg(vehicles.text(QStringLiteral("Marka_Vozila")), vehicles.text(QStringLiteral("Tip_Vozila")),
                                  vehicles.text(QStringLiteral("Model_Vozila")), m_plates));
    }
    CostsWindowParts::replaceChart(YearChart, CostCharts::yearly(m_costs));
    CostsWindowParts::replaceChart(MonthChart, CostCharts::monthly(m_costs));
    QAbstractItemModel* old = YearTable->model();
    YearTable->setModel(CostTables::yearly(m_costs, YearTable));
    delete old;
    YearTable->resizeColumnsToContents();
}

void VehicleCostsWindow::ExportClick()
{
    const QString name = QStringLiteral("costs-%1.csv").arg(CostsWindowParts::fileNamePart(m_plates));
    const QString path = chooseFile(this, CostsWindowParts::suggestedPath(m_dm.StartDirectory, name));
    if (path.isEmpty())
        return;
    CostsWindowParts::writeCsv(m_dm.ports(), path, CostsCsv::vehicle(m_costs, QLocale()));
}
