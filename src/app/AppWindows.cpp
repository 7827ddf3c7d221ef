#include "AppWindows.h"

#include "CostsCommands.h"
#include "TDM1.h"
#include "TFGlavni.h"
#include "TFLogIn.h"
#include "HelpCommands.h"
#include "UserCommands.h"
#include "DossierExport.h"
#include "SearchCommands.h"
#include "VehicleCommands.h"

#include <QAction>
#include <QPushButton>

AppWindows::AppWindows(TDM1& dm)
    : m_dm(dm)
{
    m_login = std::make_unique<TFLogIn>(dm);
    m_main = std::make_unique<TFGlavni>(dm);
    m_login->setMainWindow(m_main.get());
    m_userCommands = new UserCommands(dm, m_main.get());
    m_helpCommands = new HelpCommands(dm.ports(), m_main.get());
    m_vehicleCommands = new VehicleCommands(dm, m_main.get());
    m_searchCommands = std::make_unique<SearchCommands>(dm, m_main.get());
    m_dossierExport = std::make_unique<DossierExport>(dm);
    m_costsCommands = new CostsCommands(dm, m_main.get());
    // Every press of "OK" in the login window sets the expiry interval to today.
    m_login->IntervalDatesHook = [this](const QDate& day) { m_searchCommands->setIntervalDates(day); };
    connectCommands();
}

AppWindows::~AppWindows() = default;

void AppWindows::connectCommands()
{
    TFGlavni& m = *m_main;
    connect(m.MVozniAdmin, &QAction::triggered, m_userCommands, &UserCommands::MVozniAdminClick);
    connect(m.Promjenalozinke1, &QAction::triggered, m_userCommands, &UserCommands::Promjenalozinke1Click);
    connect(m.EULA1, &QAction::triggered, m_helpCommands, &HelpCommands::EULA1Click);
    connect(m.Oprogramu2, &QAction::triggered, m_helpCommands, &HelpCommands::Oprogramu2Click);

    VehicleCommands* v = m_vehicleCommands;
    connect(m.GNovi, &QPushButton::clicked, v, &VehicleCommands::GNoviClick);
    connect(m.MVoziloNovo, &QAction::triggered, v, &VehicleCommands::GNoviClick);
    for (QAction* a : {m.MVoziloBrisi, m.PVoziloBrisi})
        connect(a, &QAction::triggered, v, &VehicleCommands::MVoziloBrisiClick);
    for (QAction* a : {m.MVoziloOsnovne, m.PVoziloOsnovne})
        connect(a, &QAction::triggered, v, &VehicleCommands::Grid1DblClick);
    connect(&m, &TFGlavni::Grid1DblClick, v, &VehicleCommands::Grid1DblClick);
    for (QAction* a : {m.MVoziloDetaljne, m.PVoziloDetaljne})
        connect(a, &QAction::triggered, v, &VehicleCommands::DetaljnoClick);
    for (QAction* a : {m.MVoziloPrint, m.PVoziloPrint})
        connect(a, &QAction::triggered, this, [this] { m_dossierExport->IzvjestajClick(); });

    connect(m.MVehicleCosts, &QAction::triggered, m_costsCommands, &CostsCommands::MVehicleCostsClick);
    connect(m.MFleetCosts, &QAction::triggered, m_costsCommands, &CostsCommands::MFleetCostsClick);

    SearchCommands* s = m_searchCommands.get();
    const std::pair<QAction*, void (SearchCommands::*)()> searches[] = {
        {m.MPretKorisnik, &SearchCommands::MPretKorisnikClick},
        {m.MPretOsiguranje, &SearchCommands::MPretOsiguranjeClick},
        {m.MPretRegistracija, &SearchCommands::MPretRegistracijaClick},
        {m.MPretSasija, &SearchCommands::MPretSasijaClick},
        {m.MPretUgovor, &SearchCommands::MPretUgovorClick},
        {m.MUpozOsiguranje, &SearchCommands::MUpozOsiguranjeClick},
        {m.MUpozAparat, &SearchCommands::MUpozAparatClick},
        {m.MUpozRegistracija, &SearchCommands::MUpozRegistracijaClick},
        {m.MUpozServis, &SearchCommands::MUpozServisClick},
    };
    for (const auto& [action, command] : searches)
        connect(action, &QAction::triggered, this, [s, command = command] { (s->*command)(); });
}
