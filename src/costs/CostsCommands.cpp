/*
 * Connects the Costs menu commands to the two cost windows. Both windows are built once, with the
 * main window as parent, and are refilled before each modal showing. Each command runs through
 * CostsWindowParts::guarded, so its errors reach the user as messages.
 */
#include "costs/CostsCommands.h"

#include "costs/CostsWindowParts.h"
#include "costs/FleetCostsWindow.h"
#include "costs/VehicleCostsWindow.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "ports/Messages.h"

CostsCommands::CostsCommands(TDM1& dm, QWidget* parentWindow)
    : QObject(parentWindow)
    , m_dm(dm)
    , m_fleet(new FleetCostsWindow(dm, parentWindow))
    , m_vehicle(new VehicleCostsWindow(dm, parentWindow))
{
    setObjectName(QStringLiteral("CostsCommands"));
    showModal = [](QDialog& dialog) { dialog.exec(); };
    // Lets the fleet window open the vehicle window through this same command, with its checks and
    // guard.
    m_fleet->openVehicleCosts = [this] { MVehicleCostsClick(); };
}

CostsCommands::~CostsCommands() = default;

void CostsCommands::MVehicleCostsClick()
{
    CostsWindowParts::guarded(m_dm.ports(), [this] {
        // With no vehicle to show, the user is told so and nothing opens.
        if (m_dm.TVozilo_Osnovno.isEmpty()) {
            m_dm.ports().messages->information(QStringLiteral("No vehicle is selected."),
                                               QStringLiteral("Vehicle costs"));
            return;
        }
        m_vehicle->showCurrentVehicle();
        showModal(*m_vehicle);
    });
}

void CostsCommands::MFleetCostsClick()
{
    CostsWindowParts::guarded(m_dm.ports(), [this] {
        m_fleet->refresh();
        showModal(*m_fleet);
    });
}
