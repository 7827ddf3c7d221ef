#pragma once

#include <QObject>

#include <functional>

class FleetCostsWindow;
class QDialog;
class QWidget;
class TDM1;
class VehicleCostsWindow;

// The commands of the "&Costs" menu. Both windows are created once, here,
// and filled anew at every opening.
class CostsCommands : public QObject {
    Q_OBJECT
public:
    CostsCommands(TDM1& dm, QWidget* parentWindow);
    ~CostsCommands() override;

    // "&Vehicle costs...": the costs of the vehicle selected in the fleet list.
    void MVehicleCostsClick();
    // "&Fleet costs...": the costs of every vehicle the fleet list shows.
    void MFleetCostsClick();

    VehicleCostsWindow& vehicleWindow() const { return *m_vehicle; }
    FleetCostsWindow& fleetWindow() const { return *m_fleet; }

    // Shows a window modally and returns when it is closed; tests replace it.
    std::function<void(QDialog&)> showModal;

private:
    TDM1& m_dm;
    FleetCostsWindow* m_fleet;
    VehicleCostsWindow* m_vehicle;
};
