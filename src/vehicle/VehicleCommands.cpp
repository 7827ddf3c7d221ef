#include "vehicle/VehicleCommands.h"

#include "data/Dataset.h"
#include "data/Fields.h"
#include "data/TDM1.h"
#include "ports/Messages.h"
#include "vehicle/TFDetaljno.h"
#include "vehicle/TFInfo.h"

#include <QDir>

VehicleCommands::VehicleCommands(TDM1& dm, QWidget* parentWindow)
    : QObject(parentWindow)
    , m_dm(dm)
    , m_info(new TFInfo(dm, parentWindow))
    , m_detail(new TFDetaljno(dm, parentWindow))
{
    showModal = [](QDialog& dialog) { dialog.exec(); };
}

VehicleCommands::~VehicleCommands()
{
    // Without a parent window nothing else owns the windows.
    if (!m_info->parent())
        delete m_info;
    if (!m_detail->parent())
        delete m_detail;
}

void VehicleCommands::GNoviClick()
{
    m_dm.TVozilo_Osnovno.append();
    m_info->setWindowTitle(QStringLiteral("New vehicle"));
    m_info->setCancelVisible(true);
    showModal(*m_info);
}

void VehicleCommands::MVoziloBrisiClick()
{
    if (!m_dm.ports().messages->confirm(
            QStringLiteral("Are you sure you want to delete this vehicle and all its data!?"),
            QStringLiteral("Delete vehicle")))
        return;
    // The database file is named relative to the directory the program started in.
    if (!m_dm.StartDirectory.isEmpty())
        QDir::setCurrent(m_dm.StartDirectory);
    // The table's after-delete event writes the deletion; the database removes the sub-records.
    m_dm.TVozilo_Osnovno.remove();
}

void VehicleCommands::Grid1DblClick()
{
    if (!ownAccountHolds(m_dm, Fields::Administracija::VoziloOsnovno))
        return;
    if (m_dm.TVozilo_Osnovno.isEmpty())
        return; // no vehicle to show
    m_info->setCancelVisible(false);
    m_info->setWindowTitle(QStringLiteral("Basic vehicle info"));
    showModal(*m_info);
}

void VehicleCommands::DetaljnoClick() { showModal(*m_detail); }

bool VehicleCommands::ownAccountHolds(const TDM1& dm, const QString& right)
{
    const Dataset& accounts = dm.TAdmin;
    if (!accounts.isActive() || dm.SignedInUser.isEmpty())
        return false;
    // Read without moving the accounts table: user administration may stand on another account.
    const int count = accounts.visibleRowCount();
    for (int i = 0; i < count; ++i) {
        const Record account = accounts.visibleRecord(i);
        if (account.text(Fields::Administracija::KorisnikX) == dm.SignedInUser) // user names compare exactly
            return account.boolean(right);
    }
    return false;
}
