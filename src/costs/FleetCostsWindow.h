#pragma once

#include "costs/CostPeriod.h"
#include "costs/CostsWindowParts.h"
#include "costs/FleetCosts.h"

#include <QDialog>

#include <functional>

class QChartView;
class QDateEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTabWidget;
class QTableView;
class TDM1;

// "Fleet costs": for a period, one row per vehicle the fleet list shows, with
// its costs by kind, total, distance and cost per 100 km; sortable by any
// column, with the most expensive vehicles as bars, and the same figures
// grouped by sector. A double click on a vehicle opens its vehicle costs.
class FleetCostsWindow : public QDialog {
    Q_OBJECT
public:
    explicit FleetCostsWindow(TDM1& dm, QWidget* parent = nullptr);

    // Computes the figures for the period chosen now and shows them. Throws
    // CostsError when they cannot be added up; the window then shows nothing.
    void refresh();
    CostPeriod period() const;
    const std::vector<FleetCostRow>& rows() const { return m_rows; }
    const std::vector<SectorCostRow>& sectorRows() const { return m_sectors; }

    // "Export CSV...": the vehicles' rows in the fleet list's order, in the locale's form.
    void ExportClick();
    // A double click on a row of the vehicle table (an index of VehicleTable's model).
    void VehicleTableDblClick(const QModelIndex& index);

    CostsWindowParts::ChooseFile chooseFile = CostsWindowParts::saveDialog;
    // Opens the vehicle costs of the fleet list's current vehicle; set by the commands.
    std::function<void()> openVehicleCosts;

    // The window's controls, each named like its object name.
    struct Ui {
        // The period: all dates, one year (the default) or from one day to another.
        QRadioButton* AllDates = nullptr;
        QRadioButton* OneYear = nullptr;
        QSpinBox* Year = nullptr;
        QRadioButton* FromTo = nullptr;
        QDateEdit* From = nullptr;
        QDateEdit* To = nullptr;
        QTabWidget* Pages = nullptr; // "Vehicles", "By sector"
        QTableView* VehicleTable = nullptr; // sortable, through a proxy
        QChartView* TopChart = nullptr; // the most expensive vehicles
        QTableView* SectorTable = nullptr;
        QChartView* SectorChart = nullptr;
        QPushButton* ExportCsv = nullptr; // "Export CSV..."
        QPushButton* CloseButton = nullptr;
    };
    Ui ui;

private:
    void periodChanged();
    void clear();

    TDM1& m_dm;
    std::vector<FleetCostRow> m_rows;
    std::vector<SectorCostRow> m_sectors;
    QSortFilterProxyModel* m_vehicleSort;
    QSortFilterProxyModel* m_sectorSort;
};
