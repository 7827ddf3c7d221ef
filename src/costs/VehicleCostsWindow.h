#pragma once

#include "costs/CostsWindowParts.h"
#include "costs/VehicleCosts.h"

#include <QDialog>

class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDM1;

// "Vehicle costs": the costs of the vehicle selected in the fleet list, by
// year as stacked bars above a table of the same figures, and per 100 km by
// month as lines. Created once and filled anew at every opening.
class VehicleCostsWindow : public QDialog {
    Q_OBJECT
public:
    explicit VehicleCostsWindow(TDM1& dm, QWidget* parent = nullptr);

    // Reads the current vehicle's costs and shows them. Throws CostsError
    // when they cannot be added up; the window then shows nothing.
    void showCurrentVehicle();
    const VehicleCosts& costs() const { return m_costs; }

    // "Export CSV...": the yearly table as a CSV file, in the locale's form.
    void ExportClick();
    CostsWindowParts::ChooseFile chooseFile = CostsWindowParts::saveDialog;

    // The window's controls, each named like its object name.
    struct Ui {
        QLabel* Vehicle = nullptr; // brand, series, model and plates
        QTabWidget* Pages = nullptr; // "By year", "By month"
        QChartView* YearChart = nullptr; // stacked bars per year
        QTableView* YearTable = nullptr; // the same figures with totals
        QChartView* MonthChart = nullptr; // cost and fuel per 100 km
        QPushButton* ExportCsv = nullptr; // "Export CSV..."
        QPushButton* CloseButton = nullptr;
    };
    Ui ui;

private:
    void clear();

    TDM1& m_dm;
    VehicleCosts m_costs;
    QString m_plates;
};
