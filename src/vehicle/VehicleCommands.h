#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TDM1;
class TFInfo;
class TFDetaljno;
class QDialog;
class QWidget;

// The commands on the vehicle selected in the fleet list: new, delete, basic
// info, detail info. The two vehicle windows are created once, here, and
// reused for every opening.
class VehicleCommands : public QObject {
    Q_OBJECT
public:
    VehicleCommands(TDM1& dm, QWidget* parentWindow);
    ~VehicleCommands() override;

    // "New vehicle": a new row in insert state, entered in the basic info window.
    void GNoviClick();
    // "Delete...": asks, then deletes the current vehicle; the database removes its sub-records.
    void MVoziloBrisiClick();
    // "Basic vehicle info...", and the double click on the fleet list.
    void Grid1DblClick();
    // "Detail vehicle info...".
    void DetaljnoClick();

    TFInfo& FInfo() const { return *m_info; }
    TFDetaljno& FDetaljno() const { return *m_detail; }

    // Whether the signed-in user's own account row, as the accounts table
    // holds it in memory now, holds the right. False when no such row exists.
    static bool ownAccountHolds(const TDM1& dm, const QString& right);

    // Shows a window modally and returns when it is closed; tests replace it.
    std::function<void(QDialog&)> showModal;

private:
    TDM1& m_dm;
    TFInfo* m_info;
    TFDetaljno* m_detail;
};
